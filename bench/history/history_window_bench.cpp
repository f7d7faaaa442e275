// The Qt History window on a 100,000-spin history: built, filled from the
// database (Reload) and drawn (grab), timed over several openings; the best
// and the median are printed. --shot FILE saves the picture, --db FILE opens
// another history (a soak's, say) instead.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/history/history_fill.h"
#include "frontend/qt/history_dlg.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string shot, db;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--shot") == 0) shot = argv[i + 1];
    else if (std::strcmp(argv[i], "--db") == 0) db = argv[i + 1];
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (db.empty()) {
    db = std::string(TRUFFLO_BENCH_DIR) + "/history_100k_20.sqlite";
    std::string error;
    if (!trufflo::bench::FillHistory(db, 20, 100000, 50000, error)) {
      std::fprintf(stderr, "bench_history_window: %s\n", error.c_str());
      return 1;
    }
  }
  std::vector<double> ms;
  QImage picture;
  std::size_t columns = 0;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    trufflo::qt::CHistoryDlg dlg(db);
    dlg.resize(760, 640);
    dlg.Reload();
    picture = dlg.grab().toImage();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    columns = dlg.Curve().buckets.size();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("History window on %s: opened and drawn in %.1f ms best, %.1f ms median (%zu curve columns)\n",
              db.c_str(), ms.front(), ms[ms.size() / 2], columns);
  if (!shot.empty() && !picture.save(QString::fromStdString(shot))) {
    std::fprintf(stderr, "bench_history_window: cannot write %s\n", shot.c_str());
    return 1;
  }
  return 0;
}
