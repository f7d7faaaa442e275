// CBaseTemplateApp: Trufflo's start. The main window's whole life is the
// application's: when it closes, the program ends.
//
//   trufflo [--platform x11|sim|null] [--seed S] [--autoplay] [--snapshot FILE --after MS]
//           [--report FILE]
//
// --autoplay presses AutoPlay once the game is found; --snapshot saves a
// picture of the window after MS milliseconds and ends the program (for
// demos and checks without a person at the screen). --report keeps FILE
// up to date (every second and at the end) with the status fields and, on
// the simulated desktop, the stand-in game's own record of the play.
//
// The platform is the desktop the program looks at and plays on: by default
// the one it runs on (X11); "sim" is a simulated desktop with the stand-in
// game in a browser, for where no real game is at hand.
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/control/program_report.h"
#include "standin/bridge/sim_page.h"
#include "frontend/qt/main_window.h"
#include "frontend/qt/program_options.h"
#include "platform/loader/loader.h"
#include "frontend/qt/demo/sim_screen_view.h"
#include "frontend/qt/demo/sim_world.h"
#include "ui/settings/paths.h"

namespace {

struct Args {
  /// Empty: the desktop the program runs on (X11 where built for it), or the
  /// simulated one where there is none.
  std::string platform;
  std::uint64_t seed = 1;
  bool autoplay = false;
  std::string snapshot;
  int afterMs = 5000;
  std::string report;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--autoplay") {
      a.autoplay = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (opt == "--platform") {
      a.platform = value;
    } else if (opt == "--snapshot") {
      a.snapshot = value;
    } else if (opt == "--report") {
      a.report = value;
    } else if (opt == "--after") {
      char* end = nullptr;
      const long ms = std::strtol(value, &end, 10);
      if (end == value || *end != '\0' || ms < 0 || ms > 86400000) return false;
      a.afterMs = static_cast<int>(ms);
    } else if (opt == "--seed") {
      char* end = nullptr;
      a.seed = std::strtoull(value, &end, 10);
      if (end == value || *end != '\0') return false;
    } else {
      return false;
    }
  }
  return true;
}

/// Writes the report of --report: the shared lines, then where the buttons
/// are and, on the simulated desktop, the stand-in game's own record.
void WriteReport(const std::string& path, trufflo::qt::CBaseTemplateDlg& window, trufflo::qt::SimWorld* world) {
  trufflo::ProgramReport report([&window](int field) { return window.StatusText(field).toStdString(); },
                                window.Core().Controller().IsAutoPlay());
  const auto line = [&report](const std::string& key, const std::string& value) { report.Add(key, value); };
  // Where a person (or a test) clicks the buttons: their rectangles on the screen.
  for (const auto& [id, key] : {std::pair{trufflo::kAutoPlayButton, "autoplay_button"},
                                std::pair{trufflo::kCollapseButton, "collapse_button"},
                                std::pair{trufflo::kShowHintButton, "showhint_button"},
                                std::pair{trufflo::kPlayHintButton, "playhint_button"}}) {
    const QWidget* button = window.Button(id);
    if (button == nullptr || !button->isVisible()) continue;
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    line(key, std::to_string(topLeft.x()) + " " + std::to_string(topLeft.y()) + " " + std::to_string(button->width()) +
                  " " + std::to_string(button->height()));
  }
  if (world != nullptr) {
    const grunzel::Game& game = world->Page().GetGame();
    int spinsPressed = 0;
    for (const grunzel::ClickRecord& c : game.Clicks())
      if (c.acted && c.target == grunzel::Target::Control && c.index == 6) ++spinsPressed;
    line("game_clicks", std::to_string(game.Clicks().size()));
    line("game_spins_pressed", std::to_string(spinsPressed));
    line("record_spins", std::to_string(world->Record().Spins()));
    line("record_best", std::to_string(world->Record().Best()));
    line("record_tokens", std::to_string(world->Record().Tokens()));
  }
  if (!report.WriteTo(path)) std::fprintf(stderr, "trufflo: cannot write the report %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  const bool parsed = Parse(argc, argv, args);
  // Qt reads "-platform" itself: it gets only the program's name.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName("Trufflo");
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: trufflo [--platform x11|sim|null] [--seed S] [--autoplay] [--snapshot FILE --after MS] "
                 "[--report FILE]\n");
    return 2;
  }

  if (args.platform.empty()) {
    const std::vector<std::string> names = trufflo::PlatformNames();
    const bool onX11 = QGuiApplication::platformName() == "xcb";
    args.platform = onX11 && std::find(names.begin(), names.end(), "x11") != names.end() ? "x11" : "sim";
  }
  std::unique_ptr<trufflo::qt::SimWorld> world;
  std::unique_ptr<trufflo::qt::SimScreenView> view;
  std::unique_ptr<trufflo::Platform> loaded;
  trufflo::Platform* platform = nullptr;
  if (args.platform == "sim") {
    world = std::make_unique<trufflo::qt::SimWorld>(args.seed, trufflo::AppSettings());
    platform = &world->Platform();
    view = std::make_unique<trufflo::qt::SimScreenView>(world->Platform().Desktop());
    view->show();
  } else {
    const std::vector<std::string> names = trufflo::PlatformNames();
    if (std::find(names.begin(), names.end(), args.platform) == names.end()) {
      std::string known = "sim";
      for (const std::string& n : names) known += ", " + n;
      std::fprintf(stderr, "trufflo: platform \"%s\" is not available in this build; it has: %s\n",
                   args.platform.c_str(), known.c_str());
      return 2;
    }
    loaded = trufflo::LoadPlatform(args.platform);
    platform = loaded.get();
  }

  const std::string directory = trufflo::GetAppDirectory();
  trufflo::qt::CBaseTemplateDlg::Environment env{*platform, trufflo::AppSettings(),
                                                  trufflo::MakeFullPath(directory, "Zembrik.ini"), directory,
                                                  trufflo::SupportPages{}, {}, {}};
  const std::string iniPath = env.iniPath;
  env.runOptions = [platform, iniPath, directory](QWidget* parent) {
    trufflo::CProgramOptions::Services services;
    services.playSound = [platform](const std::string& path) { return platform->GetShell().PlaySoundFile(path); };
    services.appDirectory = directory;
    trufflo::CProgramOptions dialog(trufflo::AppSettings(), iniPath, services, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  if (world) env.bugReportShown = [&world](bool open) { world->ShowBugReportWindow(open); };
  env.autoPlay = args.autoplay;
  trufflo::qt::CBaseTemplateDlg window(env);
  if (world) {
    trufflo::AppCore::Observer observer;
    observer.boardRead = [&world](const trufflo::BoardString&) { world->Record().OnBoardRead(); };
    window.Core().SetObserver(observer);
  }
  window.OnInitDialog();
  // The program lives exactly as long as its main window.
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  if (!args.snapshot.empty()) {
    QTimer::singleShot(args.afterMs, &window, [&window, &args] {
      window.grab().save(QString::fromStdString(args.snapshot));
      window.close();
    });
  }
  QTimer reportTimer;
  if (!args.report.empty()) {
    QObject::connect(&reportTimer, &QTimer::timeout, &window,
                     [&] { WriteReport(args.report, window, world.get()); });
    reportTimer.start(1000);
  }
  const int code = app.exec();
  if (!args.report.empty()) WriteReport(args.report, window, world.get());
  return code == 0 ? 0 : 1;
}
