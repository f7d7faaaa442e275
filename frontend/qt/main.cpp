// CBaseTemplateApp: Trufflo's start. The main window's whole life is the
// application's: when it closes, the program ends.
//
//   trufflo [--platform x11|sim|null] [--seed S] [--autoplay] [--snapshot FILE --after MS]
//           [--report FILE] [--verbose] [--help] [--version]
//
// --autoplay presses AutoPlay once the game is found; --snapshot saves a
// picture of the window after MS milliseconds and ends the program (for
// demos and checks without a person at the screen). --report keeps FILE
// up to date (every second and at the end) with the status fields and, on
// the simulated desktop, the stand-in game's own record of the play.
// --verbose turns the diagnostic log on (standard error).
//
// The platform is the desktop the program looks at and plays on: by default
// the X display it can reach (an X11 session, or Xwayland in a Wayland
// session), whether its own window is on X or on Wayland; "sim" is a
// simulated desktop with the stand-in game in a browser, for where no real
// game is at hand (builds with the demo only), and only when asked for.
#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/control/program_report.h"
#include "app/core/version.h"
#include "app/history/history_store.h"
#include "frontend/qt/main_window.h"
#include "frontend/qt/program_options.h"
#include "platform/loader/loader.h"
#include "platform/log.h"
#include "ui/settings/settings.h"
#include "ui/settings/settings_place.h"
#ifdef TRUFFLO_DEMO
#include "frontend/qt/demo/sim_demo.h"
#endif

namespace {

struct Args {
  /// Empty: the desktop the program runs on.
  std::string platform;
  std::uint64_t seed = 1;
  bool autoplay = false;
  std::string snapshot;
  int afterMs = 5000;
  std::string report;
  bool verbose = false;
};

/// The parser's help. Read before the application object exists (see
/// main), Qt names no program in it: the program's name is put in.
QString HelpText(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("trufflo"));
}

/// The options, or the exit code when the program ends here: 0 after
/// --help or --version, 2 after an error (said on standard error).
std::optional<int> Parse(const QStringList& arguments, Args& a) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Plays the Grunzel game beside the browser it runs in.");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption platform("platform", "The desktop to play: x11, sim (the simulated demo) or null.",
                                    "name");
  const QCommandLineOption seed("seed", "The simulated demo's game (a number).", "S", "1");
  const QCommandLineOption autoplay("autoplay", "Press AutoPlay once the game is found.");
  const QCommandLineOption snapshot("snapshot", "Save a picture of the window to FILE, then end.", "FILE");
  const QCommandLineOption after("after", "When to take the snapshot, in milliseconds.", "MS", "5000");
  const QCommandLineOption report("report", "Keep the status fields in FILE (every second and at the end).",
                                  "FILE");
  const QCommandLineOption verbose("verbose", "Write the diagnostic log to standard error.");
  parser.addOptions({platform, seed, autoplay, snapshot, after, report, verbose});
  const auto fail = [&parser](const QString& error) {
    std::fprintf(stderr, "trufflo: %s\n\n%s", qPrintable(error), qPrintable(HelpText(parser)));
    return 2;
  };
  if (!parser.parse(arguments)) return fail(parser.errorText());
  // Qt's own options are not passed to it (see main): --help-all shows the same help.
  if (parser.isSet(help) || parser.isSet("help-all")) {
    std::fputs(qPrintable(HelpText(parser)), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("trufflo %s\n", qPrintable(QCoreApplication::applicationVersion()));
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return fail("unexpected argument: " + parser.positionalArguments().first());
  a.platform = parser.value(platform).toStdString();
  a.autoplay = parser.isSet(autoplay);
  a.snapshot = parser.value(snapshot).toStdString();
  a.report = parser.value(report).toStdString();
  a.verbose = parser.isSet(verbose);
  bool ok = false;
  const qulonglong s = parser.value(seed).toULongLong(&ok);
  if (!ok) return fail("--seed wants a whole number, not \"" + parser.value(seed) + "\"");
  a.seed = s;
  const int ms = parser.value(after).toInt(&ok);
  if (!ok || ms < 0 || ms > 86400000)
    return fail("--after wants milliseconds from 0 to 86400000, not \"" + parser.value(after) + "\"");
  a.afterMs = ms;
  if (parser.isSet(after) && a.snapshot.empty()) return fail("--after goes with --snapshot");
  return std::nullopt;
}

/// Tells the user why the program cannot start: on standard error, and in a
/// message box where there is a screen to show one.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "trufflo: %s\n", why.c_str());
  const QString qpa = QGuiApplication::platformName();
  if (qpa != "offscreen" && qpa != "minimal")
    QMessageBox::critical(nullptr, "Trufflo", QString::fromStdString(why));
  return 2;
}

/// Writes the report of --report: the shared lines, then where the buttons
/// are and, on the simulated desktop, the stand-in game's own record.
template <typename Demo>
void WriteReport(const std::string& path, trufflo::qt::CBaseTemplateDlg& window, const Demo* demo) {
  trufflo::ProgramReport report([&window](int field) { return window.StatusText(field).toStdString(); },
                                window.Core().Controller().IsAutoPlay());
  // Where a person (or a test) clicks the buttons: their rectangles on the
  // screen. A Wayland window has no place on the screen that it can learn.
  const bool placed = !QGuiApplication::platformName().startsWith("wayland");
  if (!placed) report.Add("buttons", "unknown: the window is a Wayland window, placed by the compositor");
  for (const auto& [id, key] : {std::pair{trufflo::kAutoPlayButton, "autoplay_button"},
                                std::pair{trufflo::kCollapseButton, "collapse_button"},
                                std::pair{trufflo::kShowHintButton, "showhint_button"},
                                std::pair{trufflo::kPlayHintButton, "playhint_button"}}) {
    const QWidget* button = window.Button(id);
    if (!placed || button == nullptr || !button->isVisible()) continue;
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    report.Add(key, std::to_string(topLeft.x()) + " " + std::to_string(topLeft.y()) + " " +
                        std::to_string(button->width()) + " " + std::to_string(button->height()));
  }
  if (demo != nullptr) demo->AddReportLines(report);
  if (!report.WriteTo(path)) std::fprintf(stderr, "trufflo: cannot write the report %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads "-platform" itself: it gets only the program's name, and the
  // program's own options are read from argv here.
  int qtArgc = 1;
  // The games are played on an X display, and the program's window is best
  // an X window there too: the X11 backend then knows it (left out of the
  // search, kept above a browser it enlarges) and its buttons have places on
  // the screen. So where an X display is named and the user chose no Qt
  // platform, Qt starts on xcb, and on Wayland only should that fail.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
  // The command line first: --version, --help and a wrong option are
  // answered without a display, as a package's users and scripts expect.
  QCoreApplication::setApplicationName("Trufflo");
  QCoreApplication::setApplicationVersion(TRUFFLO_VERSION);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  Args args;
  if (const std::optional<int> exitCode = Parse(arguments, args)) return *exitCode;
  QApplication app(qtArgc, argv);

  // The settings beside the program where the user may write there, else in
  // the user's folder; the start-up sound where the program's files are.
  const trufflo::PlaceFacts facts = trufflo::GetPlaceFacts();
  std::string placeError;
  const std::string iniPath = trufflo::ProgramSettingsPlace(facts, placeError).iniPath;
  const std::string directory = facts.dataDirectory;
  if (!placeError.empty()) std::fprintf(stderr, "trufflo: %s\n", placeError.c_str());
  trufflo::Log().SetEnabled(args.verbose || trufflo::DiagnosticsWanted(iniPath));
  trufflo::LogLine("app", [&] { return "settings in " + iniPath + ", the program's files in " + directory; });

  // The program plays whatever X display it can reach, whichever display
  // its own window is on (X11 or Wayland); it never puts the demo in place
  // of a desktop it cannot play.
  const bool chosen = !args.platform.empty();
  if (!chosen) args.platform = "x11";
  trufflo::LogLine("app", [&] {
    return "platform " + args.platform + " chosen (its window on " + QGuiApplication::platformName().toStdString() + ")";
  });
#ifdef TRUFFLO_DEMO
  std::unique_ptr<trufflo::qt::SimDemo> demo;
#else
  // Stands in for the demo's type where the build has none.
  struct NoDemo {
    void AddReportLines(trufflo::ProgramReport&) const {}
  };
  std::unique_ptr<NoDemo> demo;
#endif
  std::unique_ptr<trufflo::Platform> loaded;
  trufflo::Platform* platform = nullptr;
  if (args.platform == "sim") {
#ifdef TRUFFLO_DEMO
    demo = std::make_unique<trufflo::qt::SimDemo>(args.seed);
    platform = &demo->GetPlatform();
#else
    return Refuse("this build of Trufflo has no simulated demo (--platform sim); it plays the desktop it runs on");
#endif
  } else {
    std::string error;
    loaded = trufflo::LoadPlatform(args.platform, error);
    if (!loaded && !chosen) {
      return Refuse(error +
                    ". Trufflo plays games in browsers shown on an X display: start it in an X11 session, or in "
                    "a Wayland session that runs Xwayland (DISPLAY names it), with the browser on X too "
                    "(Chromium: --ozone-platform=x11; Firefox: MOZ_ENABLE_WAYLAND=0). --platform sim shows the "
                    "simulated demo.");
    }
    if (!loaded) return Refuse(error);
    platform = loaded.get();
  }

  // The play history lives beside the settings file, wherever that is kept;
  // the simulated demo's virtual days go into a history of their own.
  const std::string historyPath = trufflo::HistoryPathBeside(
      iniPath, args.platform == "sim" ? trufflo::kDemoHistoryFileName : trufflo::kHistoryFileName);
  trufflo::HistoryStore::Opened history = trufflo::HistoryStore::Open(historyPath);
  if (!history.notice.empty()) std::fprintf(stderr, "trufflo: %s\n", history.notice.c_str());
  trufflo::qt::CBaseTemplateDlg::Environment env{*platform, trufflo::AppSettings(), iniPath, directory,
                                                  trufflo::SupportPages{}, {}, {}};
  env.history = history.store.get();
  env.historyPath = historyPath;
  env.runOptions = [platform, iniPath, directory](QWidget* parent) {
    trufflo::CProgramOptions::Services services;
    services.playSound = [platform](const std::string& path) { return platform->GetShell().PlaySoundFile(path); };
    services.appDirectory = directory;
    trufflo::CProgramOptions dialog(trufflo::AppSettings(), iniPath, services, parent);
    return dialog.exec() == QDialog::Accepted;
  };
#ifdef TRUFFLO_DEMO
  if (demo) demo->Wire(env);
#endif
  env.autoPlay = args.autoplay;
  trufflo::qt::CBaseTemplateDlg window(env);
#ifdef TRUFFLO_DEMO
  if (demo) demo->Observe(window);
#endif
  window.OnInitDialog();
  // The program lives exactly as long as its main window.
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  if (!history.notice.empty() && QGuiApplication::platformName() != "offscreen" &&
      QGuiApplication::platformName() != "minimal") {
    // Play goes on; the user learns once that the history was set aside or is not kept.
    auto* box = new QMessageBox(QMessageBox::Warning, "Trufflo", QString::fromStdString(history.notice),
                                QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
  }
  if (!args.snapshot.empty()) {
    QTimer::singleShot(args.afterMs, &window, [&window, &args] {
      window.grab().save(QString::fromStdString(args.snapshot));
      window.close();
    });
  }
  QTimer reportTimer;
  if (!args.report.empty()) {
    QObject::connect(&reportTimer, &QTimer::timeout, &window,
                     [&] { WriteReport(args.report, window, demo.get()); });
    reportTimer.start(1000);
  }
  const int code = app.exec();
  if (!args.report.empty()) WriteReport(args.report, window, demo.get());
  return code == 0 ? 0 : 1;
}
