// The Qt main window: the skin and its texts, the picture buttons' looks,
// Collapse, the menus and their commands, the tray, and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "frontend/qt/about_dlg.h"
#include "frontend/qt/bitmap_btn.h"
#include "frontend/qt/bug_report_dlg.h"
#include "frontend/qt/dialog_template.h"
#include "frontend/qt/display_widget.h"
#include "frontend/qt/main_window.h"
#include "frontend/qt/qt_bitmap.h"
#include "platform/sim/sim_platform.h"
#include "ui/settings/settings.h"

namespace trufflo::qt {
namespace {

/// A main window on an empty simulated desktop, settings from a file that
/// does not exist (the defaults) unless another is named.
struct Window {
  explicit Window(std::string ini = "/nonexistent/Zembrik.ini")
      : env{platform, settings, std::move(ini), "/nonexistent", SupportPages{}, {}, {}} {
    settings = Settings{};
    settings.PlaySpeed = 9;  // the file decides, not what the record held before
    window = std::make_unique<CBaseTemplateDlg>(env);
    window->OnInitDialog();
  }
  sim::SimPlatform platform{800, 600};
  Settings settings;
  CBaseTemplateDlg::Environment env;
  std::unique_ptr<CBaseTemplateDlg> window;
};

TEST(MainWindow, TitleTextsAndButtonsAfterStart) {
  Window w;
  EXPECT_EQ(w.window->windowTitle().toStdString(), "Trufflo 2.4 - Vossa version");
  EXPECT_EQ(w.window->Client()->size(), QSize(227, 328));
  EXPECT_EQ(w.window->StatusText(2).toStdString(), "Spins: 0");
  EXPECT_EQ(w.window->StatusText(3).toStdString(), "Best: 0");
  EXPECT_EQ(w.window->StatusText(4).toStdString(), "Tokens: 0");
  EXPECT_FALSE(w.window->SetStatusText(5, "x", true));
  // Status places from the client size.
  EXPECT_EQ(w.window->StatusRect(0), QRect(QPoint(9, 328 - 19), QPoint(227 - 75 - 1, 328 - 2 - 1)));
  EXPECT_EQ(w.window->StatusRect(4), QRect(QPoint(227 - 218, 328 - 119), QPoint(227 - 5 - 1, 328 - 104 - 1)));
  // Buttons in their places with their pictures; Show Hint starts lit.
  EXPECT_EQ(w.window->Button(kShowHintButton)->geometry(), QRect(2, 233, 111, 34));
  EXPECT_EQ(w.window->Button(kCollapseButton)->geometry(), QRect(114, 269, 111, 34));
  EXPECT_EQ(w.window->Button(kAutoPlayButton)->ShownPicture(), 150);
  EXPECT_EQ(w.window->Button(kShowHintButton)->ShownPicture(), 148) << "the default button starts lit";
  EXPECT_EQ(w.window->Button(kPlayHintButton)->ShownPicture(), 144);
  EXPECT_EQ(w.window->Button(kCollapseButton)->ShownPicture(), 138);
  EXPECT_EQ(w.window->TextFont(), nullptr) << "made at the first paint";
  w.window->Client()->grab();
  ASSERT_NE(w.window->TextFont(), nullptr);
  EXPECT_EQ(w.window->TextFont()->pixelSize(), 13) << "10 points at 96 pixels per inch";
}

// A status text longer than its field is narrowed to fit it, not cut off;
// one that fits is drawn as it is.
TEST(MainWindow, LongStatusTextsAreNarrowedToTheirField) {
  Window w;
  const int width = w.window->StatusRect(kStatusLineField).width();
  QFont font(kStatusFontFace);
  font.setPointSize(kStatusFontPoints);
  for (const char* text : {"Browser window too small", "Game window not in front", "Game Not Found (Wayland)",
                           "Cannot read the screen", "Paused: mouse in use"}) {
    SCOPED_TRACE(text);
    const QFont fitted = FitStatusFont(font, text, width);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), width);
    EXPECT_GE(fitted.stretch() == 0 ? 100 : fitted.stretch(), 50);
  }
  EXPECT_EQ(FitStatusFont(font, "Spins: 0", width), font);
}

TEST(MainWindow, StartsWithTheDefaultsWhateverTheSettingsFile) {
  // No file, a file of garbage, a file in a folder it cannot write to: the
  // defaults show and nothing is written or said.
  const std::string dir = ::testing::TempDir() + "trufflo_start";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/ro");
  const std::string garbage = dir + "/Zembrik.ini";
  {
    std::ofstream f(garbage, std::ios::binary);
    f << std::string("\x00\xff[SPEED\nPlaySpeed:=zz\n\x01\x02", 24);
  }
  const std::string readOnly = dir + "/ro/Zembrik.ini";
  std::filesystem::permissions(dir + "/ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  for (const std::string& ini : {std::string("/nonexistent/Zembrik.ini"), garbage, readOnly}) {
    Window w(ini);
    EXPECT_EQ(w.settings, Settings{}) << ini;
    EXPECT_EQ(w.window->StatusText(2).toStdString(), "Spins: 0") << ini;
    EXPECT_TRUE(w.platform.GetShell().Sounds().empty()) << "no start-up sound by default";
  }
  EXPECT_FALSE(std::filesystem::exists(readOnly));
  std::filesystem::permissions(dir + "/ro", std::filesystem::perms::owner_all);
  std::filesystem::remove_all(dir);
}

TEST(MainWindow, LooksOfTheButtons) {
  Window w;
  CBitmapBtn* autoPlay = w.window->Button(kAutoPlayButton);
  autoPlay->setDown(true);
  EXPECT_EQ(autoPlay->ShownPicture(), 152);
  autoPlay->setDown(false);
  w.window->ShowAutoPlayState(true);
  EXPECT_EQ(autoPlay->ShownPicture(), 153);
  autoPlay->setDown(true);
  EXPECT_EQ(autoPlay->ShownPicture(), 155);
  autoPlay->setDown(false);
  EXPECT_FALSE(w.window->Button(kShowHintButton)->isEnabled());
  EXPECT_EQ(w.window->Button(kPlayHintButton)->ShownPicture(), 162);
  w.window->ShowAutoPlayState(false);
  EXPECT_TRUE(w.window->Button(kShowHintButton)->isEnabled());
  EXPECT_EQ(autoPlay->ShownPicture(), 150);
}

TEST(MainWindow, CollapseAndExpand) {
  Window w;
  const Rect before = w.window->WindowRect();
  w.window->Core().OnCollapse();
  EXPECT_FALSE(w.window->IsExpanded());
  EXPECT_EQ(w.window->CollapseOffset(), 232);
  EXPECT_EQ(w.window->Button(kCollapseButton)->ShownPicture(), 141);
  EXPECT_FALSE(w.window->Button(kShowHintButton)->isEnabled());
  EXPECT_EQ(w.window->Button(kShowHintButton)->geometry().top(), 233 - 232);
  EXPECT_EQ(w.window->WindowRect().Height(), before.Height() - 232);
  w.window->Core().OnCollapse();
  EXPECT_TRUE(w.window->IsExpanded());
  EXPECT_EQ(w.window->WindowRect().Height(), before.Height());
  EXPECT_EQ(w.window->Button(kCollapseButton)->ShownPicture(), 138);
}

/// The menu bar's entries, "menu/item" → command.
std::map<std::string, int> MenuEntries(CBaseTemplateDlg& w) {
  std::map<std::string, int> out;
  for (QMenuBar* bar : w.findChildren<QMenuBar*>()) {
    for (QAction* top : bar->actions()) {
      for (QAction* a : top->menu()->actions()) {
        if (!a->isSeparator()) out[top->text().toStdString() + "/" + a->text().toStdString()] = a->data().toInt();
      }
    }
  }
  return out;
}

TEST(MainWindow, MenusAndTheirCommands) {
  Window w;
  const auto entries = MenuEntries(*w.window);
  const std::map<std::string, int> expected = {
      {"Options/Program options", 32771}, {"Options/History", 32792},       {"Options/Request a feature", 32772},
      {"Rooms/Topics", 32778},
      {"Rooms/Teens", 32779},            {"Rooms/20s", 32782},                  {"Rooms/30s", 32783},
      {"Rooms/40s", 32784},              {"Rooms/50+", 32785},                  {"Help/About Trufflo", 32774},
      {"Help/Website", 32775},           {"Help/Instructions", 32781},          {"Help/&Submit a bug report", 32777}};
  EXPECT_EQ(entries, expected);
  QStringList tray;
  for (QAction* a : w.window->TrayMenu()->actions())
    if (!a->isSeparator()) tray << a->text();
  EXPECT_EQ(tray, (QStringList{"Restore", "Options", "Exit"}));

  w.window->OnCommand(kRoom50);
  w.window->OnCommand(kRoomTopics);
  ASSERT_EQ(w.platform.GetShell().OpenedUrls().size(), 2u);
  EXPECT_NE(w.platform.GetShell().OpenedUrls()[0].find("/games/grunzel?tab=50"), std::string::npos);
  EXPECT_EQ(w.platform.GetShell().OpenedUrls()[0].find("tab=50+"), std::string::npos);
  EXPECT_NE(w.platform.GetShell().OpenedUrls()[1].find("tab=topics"), std::string::npos);
}

TEST(MainWindow, MinimiseToTrayAndBack) {
  Window w;
  w.settings.MinimizeToTray = true;
  w.window->show();
  w.window->showMinimized();
  QTest::qWait(400);
  EXPECT_FALSE(w.window->isVisible()) << "hidden about 100 ms after minimising";
  w.window->OnCommand(kTrayRestore);
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_FALSE(w.window->Tray().isVisible());
}

TEST(MainWindow, BugReportWindowWritesAMail) {
  Window w;
  std::vector<bool> shown;
  w.env.bugReportShown = [&shown](bool open) { shown.push_back(open); };
  w.window = std::make_unique<CBaseTemplateDlg>(w.env);
  w.window->OnInitDialog();
  w.window->OnCommand(kBugReport);
  CBugReportDlg* report = w.window->BugReportWindow();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle().toStdString(), "Send Bug Report");
  w.window->OnCommand(kBugReport);
  EXPECT_EQ(shown, std::vector<bool>{true}) << "asked again, the open window is raised";
  // What the user writes travels as one mail body, whatever it holds.
  report->ReportEdit()->setPlainText(QString::fromUtf8("Stops at 50%?\n&body=x s\xc3\xa9"));
  QTest::mouseClick(report->SendButton(), Qt::LeftButton);
  EXPECT_FALSE(report->isVisible());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  const auto& urls = w.platform.GetShell().OpenedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "mailto:support@trufflo.example?subject=Trufflo%20bug%20report%20%28hlpmenu%29"
                     "&body=Stops%20at%2050%25%3F%0A%26body%3Dx%20s%C3%A9");
}

TEST(AboutBox, LinksOnlyOverTheirAreas) {
  sim::SimPlatform platform{100, 100};
  CAboutDlg about(platform.GetShell(), SupportPages{});
  EXPECT_EQ(about.windowTitle().toStdString(), "About Trufflo");
  const QRect web = about.WebsiteLinkRect();
  const QRect contact = about.ContactLinkRect();
  QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, web.center());
  QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, contact.center());
  QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, QPoint(web.center().x(), web.top() - 10));
  const auto& urls = platform.GetShell().OpenedUrls();
  ASSERT_EQ(urls.size(), 2u) << "the labels above the links open nothing";
  EXPECT_NE(urls[1].find("/contact-support.php"), std::string::npos);
}

}  // namespace
}  // namespace trufflo::qt

namespace trufflo::qt {
namespace {

/// The screen's dpi as the test run set it up (QT_FONT_DPI with the
/// toolkit's own scaling off); 96 when not set.
int TestDpi() {
  const QByteArray v = qgetenv("TRUFFLO_TEST_DPI");
  return v.isEmpty() ? 96 : v.toInt();
}

// Runs once per dpi, each in a process of its own (see CMakeLists.txt): the
// toolkit reads the dpi at start.
TEST(Rescale, WindowAndPanelFollowTheScreensDpi) {
  const int dpi = TestDpi();
  Window w;
  const QScreen* screen = w.window->screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(static_cast<int>(screen->logicalDotsPerInchX()), dpi) << "the run did not get the dpi it asked for";
  const QPixmap skin = ResourcePixmap(156);  // the skin
  const Rect r = w.window->WindowRect();
  if (dpi <= 96) {
    EXPECT_EQ(w.window->Client()->size(), QSize(227, 328)) << "the template's size";
    EXPECT_EQ(w.window->PanelWidget()->geometry(), MapDialogRect(QRect(5, 7, 141, 109), ProgramDialogUnits()));
  } else {
    const double f = dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39);
    EXPECT_EQ(r.Width(), static_cast<int>(skin.width() * 1.03));
    EXPECT_EQ(r.Height(), static_cast<int>(skin.height() * f));
    EXPECT_EQ(w.window->PanelWidget()->geometry(), QRect(8, 11, 220, 180));
  }
  // The buttons keep their pixel places, and the status texts their fixed
  // 96-dpi size, whatever the screen.
  EXPECT_EQ(w.window->Button(kAutoPlayButton)->geometry(), QRect(114, 233, 111, 34));
  w.window->Client()->grab();
  ASSERT_NE(w.window->TextFont(), nullptr);
  EXPECT_EQ(w.window->TextFont()->pixelSize(), 13);
}

}  // namespace
}  // namespace trufflo::qt
