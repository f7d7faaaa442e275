// CBaseTemplateApp: Trufflo's start. The main window's whole life is the
// application's: when it closes, the program ends.
//
//   trufflo [--platform sim|null] [--seed S] [--autoplay] [--snapshot FILE --after MS]
//
// --autoplay presses AutoPlay once the game is found; --snapshot saves a
// picture of the window after MS milliseconds and ends the program (for
// demos and checks without a person at the screen).
//
// The platform is the desktop the program looks at and plays on; "sim" is a
// simulated desktop with the stand-in game in a browser, for where no real
// game is at hand.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "main_window.h"
#include "program_options.h"
#include "platform/loader.h"
#include "sim_screen_view.h"
#include "sim_world.h"
#include "ui/paths.h"

namespace {

struct Args {
  std::string platform = "sim";
  std::uint64_t seed = 1;
  bool autoplay = false;
  std::string snapshot;
  int afterMs = 5000;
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

}  // namespace

int main(int argc, char** argv) {
  Args args;
  const bool parsed = Parse(argc, argv, args);
  // Qt reads "-platform" itself: it gets only the program's name.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName("Trufflo");
  if (!parsed) {
    std::fprintf(stderr, "usage: trufflo [--platform sim|null] [--seed S] [--autoplay] [--snapshot FILE --after MS]\n");
    return 2;
  }

  std::unique_ptr<trufflo::qt::SimWorld> world;
  std::unique_ptr<trufflo::qt::SimScreenView> view;
  std::unique_ptr<trufflo::Platform> loaded;
  trufflo::Platform* platform = nullptr;
  if (args.platform == "sim") {
    world = std::make_unique<trufflo::qt::SimWorld>(args.seed);
    platform = &world->Platform();
    view = std::make_unique<trufflo::qt::SimScreenView>(world->Platform().Desktop());
    view->show();
  } else if (args.platform == "null") {
    loaded = trufflo::LoadPlatform(args.platform);
    platform = loaded.get();
  } else {
    // Real desktops come with their backends; this build has none yet.
    std::fprintf(stderr, "trufflo: platform \"%s\" is not available in this build; only \"sim\" (and \"null\") are\n",
                 args.platform.c_str());
    return 2;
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
  trufflo::qt::CBaseTemplateDlg window(env);
  window.OnInitDialog();
  // The program lives exactly as long as its main window.
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  if (args.autoplay) {
    // Once the heartbeat has found the game.
    QTimer::singleShot(1500, &window, [&window] {
      if (!window.Core().Controller().IsAutoPlay()) window.Core().OnAutoPlay();
    });
  }
  if (!args.snapshot.empty()) {
    QTimer::singleShot(args.afterMs, &window, [&window, &args] {
      window.grab().save(QString::fromStdString(args.snapshot));
      window.close();
    });
  }
  return app.exec() == 0 ? 0 : 1;
}
