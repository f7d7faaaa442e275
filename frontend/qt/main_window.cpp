#include "frontend/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <ctime>

#include "frontend/qt/about_dlg.h"
#include "frontend/qt/bug_report_dlg.h"
#include "frontend/qt/dialog_template.h"
#include "frontend/qt/display_widget.h"
#include "frontend/qt/qt_bitmap.h"
#include "frontend/qt/qt_timer_host.h"
#include "frontend/qt/resource_icon.h"
#include "ui/panel/pallo_display.h"
#include "ui/settings/paths.h"

namespace trufflo::qt {

CBaseTemplateDlg::CBaseTemplateDlg(const Environment& env, QWidget* parent)
    : CSkinDialog(kSkinPicture, parent), env_(env), support_(env.platform.GetShell(), env.pages, [this](const std::string& source) { ShowBugReport(source); }) {
  setWindowTitle(kMainTitle);
  setWindowIcon(ResourceIcon(kMainIcon));
  AppCore::Options o{env_.platform, env_.settings, *this, nullptr, kNoWindow, {}, {}, {}, nullptr};
  o.timers = [](TimerSink& sink) { return std::make_unique<QtTimerHost>(sink); };
  o.isAutoPlayButtonAt = [this](Point p) {
    QWidget* w = QApplication::widgetAt(p.x, p.y);
    return w != nullptr && w == Button(kAutoPlayButton);
  };
  core_ = std::make_unique<AppCore>(o);
  core_->Controller().SetTrayHideHandler([this] { HideToTray(); });

  panelWidget_ = new DisplayWidget([this](int w, int h) { return Panel().Paint(w, h); }, Client());
  Panel().SetInvalidateHandler([this] { panelWidget_->update(); });
  SetDisplayPanel(panelWidget_);
  // Controls of the dialog that show nothing.
  auto* label = new QLabel(Client());
  label->setObjectName(QString::number(kHiddenLabel));
  label->hide();
  auto* test = new QPushButton("TEST", Client());
  test->setObjectName(QString::number(kHiddenTestButton));
  test->hide();

  for (const int id : {kAutoPlayButton, kShowHintButton, kPlayHintButton, kCollapseButton}) {
    connect(Button(id), &QAbstractButton::clicked, this, [this, id] {
      switch (id) {
        case kAutoPlayButton: core_->OnAutoPlay(); break;
        case kShowHintButton: core_->OnShowHint(); break;
        case kPlayHintButton: core_->OnPlayHint(); break;
        default: core_->OnCollapse(); break;
      }
    });
  }
  BuildMenus();
  tray_.setIcon(ResourceIcon(kMainIcon));
  tray_.setToolTip(kTrayTip);
  tray_.setContextMenu(trayMenu_);
  connect(&tray_, &QSystemTrayIcon::activated, this, &CBaseTemplateDlg::OnTrayActivated);
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  tray_.hide();
  core_.reset();
}

PalloDisplay& CBaseTemplateDlg::Panel() { return core_->Panel(); }

void CBaseTemplateDlg::BuildMenus() {
  auto* bar = new QMenuBar(this);
  const auto add = [this](QMenu* menu, const char* text, int id) {
    QAction* a = menu->addAction(text);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  QMenu* options = bar->addMenu("Options");
  add(options, "Program options", kProgramOptions);
  options->addSeparator();
  add(options, "Request a feature", kRequestFeature);
  QMenu* rooms = bar->addMenu("Rooms");
  for (const Room& r : kRooms) add(rooms, r.item, r.id);
  QMenu* help = bar->addMenu("Help");
  add(help, "About Trufflo", kAbout);
  help->addSeparator();
  add(help, "Website", kWebsite);
  add(help, "Instructions", kInstructions);
  help->addSeparator();
  add(help, "&Submit a bug report", kBugReport);
  SetMenuBar(bar);
  adjustSize();

  trayMenu_ = new QMenu(this);
  add(trayMenu_, "Restore", kTrayRestore);
  trayMenu_->addSeparator();
  add(trayMenu_, "Options", kTrayOptions);
  trayMenu_->addSeparator();
  add(trayMenu_, "Exit", kAppExit);
}

void CBaseTemplateDlg::OnCommand(int id) {
  if (RunSupportCommand(support_, id, core_->Screen().GameWindow())) return;
  switch (id) {
    case kProgramOptions:
    case kTrayOptions:
      if (env_.runOptions && env_.runOptions(this)) {
        LoadSettings(env_.settings, env_.iniPath);
        ApplyAlwaysOnTop(false);
        core_->GetEngine().RequestRecompute();
      }
      break;
    case kAbout: {
      CAboutDlg about(env_.platform.GetShell(), support_.Pages(), this);
      about.exec();
      break;
    }
    case kTrayRestore: Restore(); break;
    case kAppExit: close(); break;
    default: break;
  }
}

void CBaseTemplateDlg::ApplyAlwaysOnTop(bool activate) {
  // Toggled on the window itself, so the window is neither recreated nor moved.
  if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowStaysOnTopHint, env_.settings.AlwaysOnTop);
  else setWindowFlag(Qt::WindowStaysOnTopHint, env_.settings.AlwaysOnTop);
  if (activate && env_.settings.AlwaysOnTop) {
    raise();
    activateWindow();
  }
}

void CBaseTemplateDlg::OnInitDialog() {
  InitSkin();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  LoadSettings(env_.settings, env_.iniPath);
  if (!windowHandle()) create();
  ApplyAlwaysOnTop(true);
  if (env_.settings.PlaySoundOnStart2 && !env_.settings.SoundFile.empty())
    env_.platform.GetShell().PlaySoundFile(MakeFullPath(env_.appDirectory, env_.settings.SoundFile));
  // The counters' first texts, then the buttons in their places, 111 x 34 each.
  const QSize client = Client()->size();
  const int w = client.width();
  const int h = client.height();
  if (QWidget* label = Client()->findChild<QWidget*>(QString::number(kHiddenLabel))) label->setGeometry(w - 75, h - 17, 71, 14);
  for (const ButtonPlace& b : kButtonPlaces) MoveButton(b.id, b.rect);
  panelWidget_->setGeometry(MapDialogRect(kDisplayPanelRect, ProgramDialogUnits()));
  Rescale();
  core_->Start();
}

void CBaseTemplateDlg::Rescale() {
  const QScreen* screen = this->screen();
  const int dpi = screen ? (static_cast<int>(screen->logicalDotsPerInchX()) +
                            static_cast<int>(screen->logicalDotsPerInchY())) / 2
                         : 96;
  if (dpi <= 96) return;
  const QPixmap skin = ResourcePixmap(kSkinPicture);
  panelWidget_->setGeometry(8, 11, 220, 180);
  const double f = dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39);
  const Rect r = WindowRect();
  SetWindowRect(Rect{r.left, r.top, r.left + static_cast<int>(skin.width() * 1.03),
                     r.top + static_cast<int>(skin.height() * f)});
}

void CBaseTemplateDlg::ShowBugReport(const std::string& source) {
  bugReportSource_ = source;
  if (!bugReport_) {
    bugReport_ = std::make_unique<CBugReportDlg>(
        [this](const std::string& report) { return support_.SendBugReport(bugReportSource_, report); }, this);
    connect(bugReport_.get(), &QDialog::finished, this, [this] {
      if (env_.bugReportShown) env_.bugReportShown(false);
    });
  }
  if (!bugReport_->isVisible()) {
    bugReport_->show();
    if (env_.bugReportShown) env_.bugReportShown(true);
  }
  bugReport_->raise();
  bugReport_->activateWindow();
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
  // Timers, AutoPlay's among them, end with the window; nothing is saved at exit.
  tray_.hide();
  QDialog::closeEvent(event);
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && env_.settings.MinimizeToTray) {
    core_->Timers().SetTimer(kTimerTrayHide, kTrayHideMs);
  }
}

void CBaseTemplateDlg::HideToTray() {
  hide();
  tray_.show();
}

void CBaseTemplateDlg::Restore() {
  showNormal();
  tray_.hide();
}

void CBaseTemplateDlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    Restore();
    raise();
    activateWindow();
  } else if (reason == QSystemTrayIcon::Context) {
    activateWindow();
  }
}

}  // namespace trufflo::qt
