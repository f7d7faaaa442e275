// The Qt History window: the sessions of a simulated run and an earlier day,
// the curve sampled down to the chart's columns with the best win marked,
// the days, the CSV export of the selected sessions, and how it is opened
// from the main window (Options menu, STATS strip).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/core/commands.h"
#include "app/history/history_store.h"
#include "frontend/qt/history_dlg.h"
#include "frontend/qt/main_window.h"
#include "platform/sim/sim_platform.h"
#include "standin/simrun/sim_session.h"

namespace trufflo::qt {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    dir = fs::temp_directory_path() /
          ("trufflo_qt_history_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

/// A history of an earlier day's short session, then a simulated run of `spins` spins.
std::string MakeHistory(const Folder& f, int spins) {
  const std::string path = (f.dir / "history.sqlite").string();
  {
    HistoryStore::Opened h = HistoryStore::Open(path);
    EXPECT_NE(h.store, nullptr) << h.notice;
    // 2026-01-04 20:00, the evening before the simulated desktop's morning.
    const std::int64_t evening = 20457LL * 86400000 + 20 * 3600000;
    h.store->BeginSession(evening, SessionSettings{6, 0, 0, true});
    for (int n = 1; n <= 30; ++n)
      h.store->RecordSpin(SpinEntry{evening + n * 2000, n, 900 - n * 3, n == 12 ? 40 : 0, n >= 12 ? 40 : 0, -n * 3, 1},
                          SessionSettings{6, 0, 0, true});
  }
  simrun::SessionOptions o;
  o.seed = 5;
  o.keepPlays = false;
  o.historyPath = path;
  simrun::SimSession s(o);
  s.Start();
  s.RunFor(1000);
  s.PressAutoPlay();
  EXPECT_TRUE(s.RunUntil([&] { return s.Core().GetStatistics().Spins() >= spins; }, 3600000, 1000));
  return path;
}

TEST(HistoryWindow, ShowsTheSessionsTheCurveAndTheDaysAndExportsTheSelection) {
  if (!HistoryBuiltIn()) GTEST_SKIP() << "this build keeps no history";
  Folder f;
  const int spins = 10;  // few: the sanitizer stages run this too
  const std::string path = MakeHistory(f, spins);
  CHistoryDlg dlg(path);
  dlg.Reload();
  EXPECT_EQ(dlg.windowTitle().toStdString(), kHistoryTitle);
  EXPECT_TRUE(dlg.Note().isEmpty()) << dlg.Note().toStdString();
  QTreeWidget* list = dlg.SessionList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "2026-01-05 09:00") << "the newest first";
  EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "2026-01-04 20:00");
  EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "30");
  EXPECT_EQ(list->topLevelItem(1)->text(3).toStdString(), "40");
  EXPECT_EQ(list->topLevelItem(1)->text(4).toStdString(), "-90");
  EXPECT_GE(list->topLevelItem(0)->text(2).toInt(), spins);

  // The newest session is shown: one column per spin at this size.
  EXPECT_EQ(dlg.ShownSession(), list->topLevelItem(0)->data(0, Qt::UserRole).toLongLong());
  const int shownSpins = list->topLevelItem(0)->text(2).toInt();
  ASSERT_EQ(dlg.Curve().buckets.size(), static_cast<std::size_t>(shownSpins));
  EXPECT_EQ(dlg.Curve().buckets.back().lastSpin, shownSpins);
  list->setCurrentItem(list->topLevelItem(1));
  EXPECT_EQ(dlg.Curve().bestSpin, 12);
  EXPECT_EQ(dlg.Curve().bestWin, 40);
  ASSERT_EQ(dlg.Days().size(), 2u);
  EXPECT_EQ(dlg.Days()[0].day, "2026-01-04");
  EXPECT_EQ(dlg.Days()[0].tokens, -90);

  dlg.resize(760, 640);
  const QImage picture = dlg.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* shot = std::getenv("TRUFFLO_HISTORY_SHOT")) picture.save(shot);

  list->clearSelection();
  list->topLevelItem(0)->setSelected(true);
  list->topLevelItem(1)->setSelected(true);
  const QString csv = QString::fromStdString((f.dir / "out.csv").string());
  QString error;
  ASSERT_TRUE(dlg.ExportSelected(csv, &error)) << error.toStdString();
  std::ifstream in(csv.toStdString(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 30 + shownSpins);
  EXPECT_EQ(text.find("\r\n1,2026-01-04 20:00:00,1,"), text.find('\n') - 1) << "the older session first";
}

TEST(HistoryWindow, SaysSoWhenThereIsNoHistoryYet) {
  Folder f;
  CHistoryDlg dlg((f.dir / "history.sqlite").string());
  dlg.Reload();
  EXPECT_EQ(dlg.SessionList()->topLevelItemCount(), 0);
  EXPECT_NE(dlg.Note().toStdString().find("No play history to show"), std::string::npos);
}

TEST(HistoryWindow, OpensFromTheOptionsMenuAndTheStatsStrip) {
  if (!HistoryBuiltIn()) GTEST_SKIP() << "this build keeps no history";
  Folder f;
  sim::SimPlatform platform{800, 600};
  Settings settings;
  CBaseTemplateDlg::Environment env{platform, settings, "/nonexistent/Zembrik.ini", "/nonexistent", SupportPages{},
                                    {}, {}};
  env.historyPath = (f.dir / "history.sqlite").string();
  CBaseTemplateDlg window(env);
  window.OnInitDialog();
  window.show();
  ASSERT_EQ(window.HistoryWindow(), nullptr);
  window.OnCommand(kHistory);
  ASSERT_NE(window.HistoryWindow(), nullptr);
  EXPECT_TRUE(window.HistoryWindow()->isVisible());
  window.HistoryWindow()->close();
  EXPECT_FALSE(window.HistoryWindow()->isVisible());
  QTest::mouseClick(window.Client(), Qt::LeftButton, {}, window.StatusRect(kTokensField).center());
  EXPECT_TRUE(window.HistoryWindow()->isVisible()) << "a click on the STATS strip";
  window.HistoryWindow()->close();
  QTest::mouseClick(window.Client(), Qt::LeftButton, {}, window.StatusRect(kStatusLineField).center());
  EXPECT_FALSE(window.HistoryWindow()->isVisible()) << "the status line opens nothing";
}

}  // namespace
}  // namespace trufflo::qt
