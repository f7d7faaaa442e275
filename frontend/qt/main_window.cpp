#include "frontend/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdio>

#include "frontend/qt/about_dlg.h"
#include "frontend/qt/bug_report_dlg.h"
#include "frontend/qt/dialog_template.h"
#include "frontend/qt/display_widget.h"
#include "frontend/qt/history_dlg.h"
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
  AppCore::Options o{env_.platform, env_.settings, *this, nullptr, kNoWindow, {}, {}, {}, nullptr, env_.history};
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

  for (const int id : {kAutoPlayButton, kShowHintButton, kPlayHintButton, kCollapseButton})
    connect(Button(id), &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  BuildMenus();
  tray_.setIcon(ResourceIcon(kMainIcon));
  tray_.setToolTip(kTrayTip);
  tray_.setContextMenu(trayMenu_);
  connect(&tray_, &QSystemTrayIcon::activated, this, &CBaseTemplateDlg::OnTrayActivated);
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
  tray_.hide();
  history_.reset();
  core_.reset();
}

PalloDisplay& CBaseTemplateDlg::Panel() { return core_->Panel(); }

void CBaseTemplateDlg::BuildMenus() {
  const auto fill = [this](QMenu* menu, const Menu& table) {
    for (const MenuItem& item : table.items) {
      if (item.IsSeparator()) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(item.text);
      a->setData(item.id);
      a->setCheckable(item.checkable);
      a->setEnabled(!item.greyed);
      connect(a, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
    }
  };
  auto* bar = new QMenuBar(this);
  for (const Menu& m : kMenuBar) fill(bar->addMenu(m.title), m);
  SetMenuBar(bar);
  adjustSize();

  trayMenu_ = new QMenu(this);
  fill(trayMenu_, kTrayPopup);
}

void CBaseTemplateDlg::OnCommand(int id) {
  RunWindowCommand(id, *core_, support_, *this, env_.iniPath);
}

bool CBaseTemplateDlg::RunOptionsDialog() { return env_.runOptions && env_.runOptions(this); }

// Where the program's other words to the user go (Refuse in main.cpp): the
// status line is rewritten every heartbeat and would lose it at once.
void CBaseTemplateDlg::ShowNotice(const std::string& text) { std::fprintf(stderr, "trufflo: %s\n", text.c_str()); }

void CBaseTemplateDlg::ShowHistory() {
  // Not modal: play goes on while the user looks at the past.
  if (!history_) history_ = std::make_unique<CHistoryDlg>(env_.historyPath, this);
  history_->Reload();
  history_->show();
  history_->raise();
  history_->activateWindow();
}

void CBaseTemplateDlg::ShowAbout() {
  CAboutDlg about(env_.platform.GetShell(), support_.Pages(), this);
  about.exec();
}

bool CBaseTemplateDlg::IsButtonEnabled(int buttonId) {
  const CBitmapBtn* b = Button(buttonId);
  return b != nullptr && b->isEnabled();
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
  if (!windowHandle()) create();
  // The X11 backend names windows by their X ids, as Qt's xcb windows have
  // them: the game screen then knows the program's own window and keeps it
  // above a browser it enlarges.
  if (env_.platform.Name() == "x11" && QApplication::platformName() == "xcb")
    core_->Screen().SetOwnWindow(static_cast<WindowId>(winId()));
  panelWidget_->setGeometry(MapDialogRect(kDisplayPanelRect, ProgramDialogUnits()));
  StartUp(*core_, *this, StartUpOptions{env_.iniPath, env_.appDirectory, env_.autoPlay});
}

int CBaseTemplateDlg::ScreenDpi() {
  const QScreen* screen = this->screen();
  return screen ? (static_cast<int>(screen->logicalDotsPerInchX()) + static_cast<int>(screen->logicalDotsPerInchY())) / 2
                : 96;
}

int CBaseTemplateDlg::SkinWidth() { return ResourcePixmap(kSkinPicture).width(); }
int CBaseTemplateDlg::SkinHeight() { return ResourcePixmap(kSkinPicture).height(); }
int CBaseTemplateDlg::ClientWidth() { return Client()->width(); }
int CBaseTemplateDlg::ClientHeight() { return Client()->height(); }

void CBaseTemplateDlg::PlaceHiddenLabel(const Rect& r) {
  if (QWidget* label = Client()->findChild<QWidget*>(QString::number(kHiddenLabel)))
    label->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void CBaseTemplateDlg::PlaceDisplayPanel(const Rect& r) { panelWidget_->setGeometry(r.left, r.top, r.Width(), r.Height()); }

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

void CBaseTemplateDlg::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button (Show Hint), as the dialog manager does.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    OnCommand(kDefaultButtonCommand);
    return;
  }
  CSkinDialog::keyPressEvent(event);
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
