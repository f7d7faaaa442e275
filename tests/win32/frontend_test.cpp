// The native Windows program's windows: its dialog and menu resources as the
// program's shared tables describe them, the main window right after start
// and through AutoPlay and Collapse, the options dialog writing the settings
// file, Trufflo.exe itself playing the stand-in browser, and its History
// window over a history the test wrote.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/history/history_store.h"
#include "frontend/win32/about_dlg.h"
#include "frontend/win32/history_window.h"
#include "frontend/win32/main_window.h"
#include "frontend/win32/menus.h"
#include "frontend/win32/program_options.h"
#include "standin/game/game.h"
#include "platform/win32/win32_platform.h"
#include "tests/common/recording_shell.h"
#include "tests/common/run_size.h"
#include "standin/truth/statistics_record.h"
#include "tests/win32/program_run.h"
#include "tests/win32/standin.h"
#include "ui/settings/config.h"
#include "ui/forms/options_form.h"
#include "ui/forms/skin_looks.h"

namespace trufflo::win32 {
namespace {

/// A template's control as the dialog manager created it.
struct Made {
  int id;
  std::string className;
  std::string text;
  RECT rect;  // in the dialog's client coordinates
  LONG style;
};

std::string TextOf(HWND w) {
  char text[512] = "";
  GetWindowTextA(w, text, sizeof text);
  return text;
}

std::string ClassOf(HWND w) {
  char name[128] = "";
  GetClassNameA(w, name, sizeof name);
  return name;
}

/// Creates template `id` with a dialog procedure that does nothing, as the
/// dialog manager builds it from the resources alone.
HWND CreateBare(int id) {
  return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr,
                            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
}

/// The dialog's controls in creation (template) order.
std::vector<Made> Controls(HWND dialog) {
  std::vector<Made> list;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    list.push_back({GetDlgCtrlID(c), ClassOf(c), TextOf(c), r, static_cast<LONG>(GetWindowLongPtrA(c, GWL_STYLE))});
  }
  return list;
}

/// A rectangle in dialog units (x, y, width, height) in the dialog's pixels:
/// each of the four numbers scaled on its own, as dialog creation does.
RECT Pixels(HWND dialog, const DialogRect& u) {
  RECT r{u.x, u.y, u.width, u.height};
  MapDialogRect(dialog, &r);
  return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

std::string FontFace(HWND dialog) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfFaceName;
}

/// The window class and button type a control kind is made of.
struct KindInfo {
  const char* className;
  LONG type;  // the low style bits that tell the kind, with `mask`
  LONG mask;
};
KindInfo InfoOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::DefPushButton: return {"Button", BS_DEFPUSHBUTTON, BS_TYPEMASK};
    case ControlKind::PushButton: return {"Button", BS_PUSHBUTTON, BS_TYPEMASK};
    case ControlKind::IconButton: return {"Button", BS_ICON, BS_ICON};
    case ControlKind::Trackbar: return {TRACKBAR_CLASSA, TBS_AUTOTICKS | TBS_BOTH, TBS_AUTOTICKS | TBS_BOTH};
    case ControlKind::GroupBox: return {"Button", BS_GROUPBOX, BS_TYPEMASK};
    case ControlKind::Edit: return {"Edit", ES_AUTOHSCROLL, ES_AUTOHSCROLL};
    case ControlKind::CheckBox: return {"Button", BS_AUTOCHECKBOX, BS_TYPEMASK};
    case ControlKind::RadioButton: return {"Button", BS_AUTORADIOBUTTON, BS_TYPEMASK};
    case ControlKind::DropDownList: return {"ComboBox", CBS_DROPDOWNLIST, 3};
    case ControlKind::DropDownCombo: return {"ComboBox", CBS_DROPDOWN, 3};
    case ControlKind::Static: return {"Static", SS_LEFT, SS_TYPEMASK};
  }
  return {"", 0, 0};
}

struct CommonControls : ::testing::Environment {
  void SetUp() override {
    INITCOMMONCONTROLSEX c{sizeof c, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&c);
  }
};
const auto* const kCommonControls = ::testing::AddGlobalTestEnvironment(new CommonControls);

TEST(Resources, OptionsTemplateIsTheSharedTable) {
  const HWND dialog = CreateBare(kProgramOptionsTemplate);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), kProgramOptionsCaption);
  EXPECT_EQ(FontFace(dialog), kDialogFontFace);
  RECT client;
  GetClientRect(dialog, &client);
  const RECT size = Pixels(dialog, {0, 0, kProgramOptionsWidth, kProgramOptionsHeight});
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  EXPECT_EQ(GetWindowLongPtrA(dialog, GWL_STYLE) & WS_SYSMENU, 0) << "no close box";

  const std::vector<Made> made = Controls(dialog);
  const auto table = ProgramOptionsControls();
  ASSERT_EQ(made.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ControlTemplate& t = table[i];
    const Made& m = made[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(t.id) + " " + t.text + ")");
    EXPECT_EQ(m.id, t.id);
    const KindInfo kind = InfoOf(t.kind);
    EXPECT_EQ(m.className, kind.className);
    EXPECT_EQ(m.style & kind.mask, kind.type);
    if (t.kind != ControlKind::DropDownList && t.kind != ControlKind::DropDownCombo) {
      EXPECT_EQ(m.text, t.text);
    }
    const RECT want = Pixels(dialog, t.rect);
    EXPECT_EQ(m.rect.left, want.left);
    EXPECT_EQ(m.rect.top, want.top);
    EXPECT_EQ(m.rect.right, want.right);
    // A drop-down list's template height is its dropped height.
    if (kind.className != std::string("ComboBox")) {
      EXPECT_EQ(m.rect.bottom, want.bottom);
    }
    EXPECT_EQ((m.style & WS_TABSTOP) != 0, t.tabStop);
    EXPECT_EQ((m.style & WS_GROUP) != 0, t.group || t.kind == ControlKind::Static);
  }
  DestroyWindow(dialog);
}

/// The main window's and the About box's templates.
struct Expected {
  int id;
  const char* className;
  const char* text;
  DialogRect rect;
  bool visible;
};

void ExpectTemplate(int templateId, const char* caption, const std::vector<Expected>& expected) {
  const HWND dialog = CreateBare(templateId);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), caption);
  EXPECT_EQ(FontFace(dialog), kDialogFontFace);
  const std::vector<Made> made = Controls(dialog);
  ASSERT_EQ(made.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(e.id) + ")");
    EXPECT_EQ(made[i].id, e.id);
    EXPECT_EQ(made[i].className, e.className);
    if (e.text != nullptr) {
      EXPECT_EQ(made[i].text, e.text);
    }
    const RECT want = Pixels(dialog, e.rect);
    EXPECT_EQ(made[i].rect.left, want.left);
    EXPECT_EQ(made[i].rect.top, want.top);
    // An icon control takes its icon's size.
    if (e.text != nullptr) {
      EXPECT_EQ(made[i].rect.right, want.right);
      EXPECT_EQ(made[i].rect.bottom, want.bottom);
    }
    EXPECT_EQ((made[i].style & WS_VISIBLE) != 0, e.visible);
  }
  DestroyWindow(dialog);
}

TEST(Resources, MainWindowAndAboutTemplates) {
  ExpectTemplate(kMainTemplate, kMainTitle,
                 {{kAutoPlayButton, "Button", "AutoPlay", {76, 147, 70, 22}, true},
                  {kShowHintButton, "Button", "Show Hint", {5, 147, 70, 22}, true},
                  {kPlayHintButton, "Button", "Play Hint", {5, 168, 70, 22}, true},
                  {kCollapseButton, "Button", "Collapse", {76, 168, 70, 22}, true},
                  {kDisplayPanelControl, "Static", "", kDisplayPanelRect, true},
                  {kHiddenLabel, "Static", "", {82, 145, 37, 8}, false},
                  {kHiddenTestButton, "Button", "TEST", {50, 188, 50, 14}, false}});
  {
    const HWND box = CreateBare(kAboutTemplate);
    RECT client;
    GetClientRect(box, &client);
    const RECT size = Pixels(box, kAboutLayout.size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    DestroyWindow(box);
  }
  ExpectTemplate(kAboutTemplate, kAboutTitle,
                 {{-1, "Static", nullptr, kAboutLayout.icon, true},
                  {-1, "Static", kMainTitle, kAboutLayout.productLine, true},
                  {-1, "Static", kAboutRights, kAboutLayout.rights, true},
                  {IDOK, "Button", "OK", kAboutLayout.ok, true},
                  {-1, "Static", "Contact", kAboutLayout.contactLabel, true},
                  {-1, "Static", "Website", kAboutLayout.websiteLabel, true},
                  {kAboutWebsiteLink, "Static", "", kAboutLayout.websiteLink, false},
                  {kAboutContactLink, "Static", "", kAboutLayout.contactLink, false},
                  {kAboutLegalNotice, "Static", "", kAboutLayout.legal, true},
                  {kAboutTrademarkNotice, "Static", "", kAboutLayout.trademarks, true}});
}

/// A menu's items, "text=id" a line, "-" for a separator, popups as "[text]".
std::string MenuText(HMENU menu) {
  std::string out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) out += "-\n";
    else if (info.hSubMenu != nullptr) out += std::string("[") + text + "]\n" + MenuText(info.hSubMenu);
    else out += std::string(text) + "=" + std::to_string(info.wID) + "\n";
  }
  return out;
}

/// The menu bar's and the tray menu's texts as they have always read.
std::string ExpectedMenuBar() {
  std::string rooms;
  for (const Room& r : kRooms) rooms += std::string(r.item) + "=" + std::to_string(r.id) + "\n";
  return "[Options]\nProgram options=" + std::to_string(kProgramOptions) + "\nHistory=" + std::to_string(kHistory) +
         "\n-\nRequest a feature=" +
         std::to_string(kRequestFeature) + "\n[Rooms]\n" + rooms + "[Help]\nAbout Trufflo=" + std::to_string(kAbout) +
         "\n-\nWebsite=" + std::to_string(kWebsite) + "\nInstructions=" + std::to_string(kInstructions) +
         "\n-\n&Submit a bug report=" + std::to_string(kBugReport) + "\n";
}

TEST(Menus, BuiltFromTheSharedTableCarryTheSharedCommands) {
  const MenuHandle main = BuildMenuBar();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(MenuText(main.get()), ExpectedMenuBar());
  const MenuHandle tray = BuildPopupMenu(kTrayPopup);
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(MenuText(tray.get()), "Restore=" + std::to_string(kTrayRestore) + "\n-\nOptions=" +
                                      std::to_string(kTrayOptions) + "\n-\nExit=" + std::to_string(kAppExit) + "\n");
  // No item is checked or greyed (a separator reads as greyed).
  for (HMENU popup : {GetSubMenu(main.get(), 0), GetSubMenu(main.get(), 1), GetSubMenu(main.get(), 2), tray.get()}) {
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      if ((state & MF_SEPARATOR) == 0) {
        EXPECT_EQ(state & (MF_CHECKED | MF_GRAYED | MF_DISABLED), 0u) << i;
      }
    }
  }
}

TEST(Resources, PicturesAndIconsUnderTheirNumbers) {
  const auto size = [](int id) {
    const BitmapHandle b = LoadBitmapResource(id);
    BITMAP info{};
    if (!b || GetObjectA(b.get(), sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
  };
  EXPECT_EQ(size(kSkinPicture).cx, 227);
  EXPECT_EQ(size(kSkinPicture).cy, 328);
  for (const ButtonPictures& looks : {kAutoPlayLook, kStopLook, kShowHintLook, kPlayHintLook, kCollapseLook, kExpandLook})
    for (const int id : {looks.normal, looks.hover, looks.pressed, looks.disabled}) {
      EXPECT_EQ(size(id).cx, 111) << id;
      EXPECT_EQ(size(id).cy, 34) << id;
    }
  for (const int id : {kMainIcon, kPlayIconId, kFolderIconId}) EXPECT_NE(SharedIcon(id, 16), nullptr) << id;
}

/// The main window on the real desktop, settings from a file that does not exist.
struct MainWindowTest : ::testing::Test {
  void SetUp() override {
    settings = Settings{};
    window = std::make_unique<CBaseTemplateDlg>(env);
    ASSERT_NE(window->Create(), nullptr);
  }
  bool PanelShown() { return (GetWindowLongPtrA(window->PanelWindow(), GWL_STYLE) & WS_VISIBLE) != 0; }
  void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  Win32Platform platform;
  Settings settings;
  CBaseTemplateDlg::Environment env{platform, settings, "C:\\nonexistent\\Zembrik.ini", "C:\\nonexistent", {}, false, {}};
  std::unique_ptr<CBaseTemplateDlg> window;
};

TEST_F(MainWindowTest, ButtonsStatusAndLooksAfterStart) {
  const HWND w = window->Window();
  ASSERT_NE(GetMenu(w), nullptr);
  EXPECT_EQ(MenuText(GetMenu(w)), ExpectedMenuBar());
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 227);
  EXPECT_EQ(client.bottom, 328);
  EXPECT_EQ(window->StatusText(2), "Spins: 0");
  EXPECT_EQ(window->StatusText(3), "Best: 0");
  EXPECT_EQ(window->StatusText(4), "Tokens: 0");
  EXPECT_EQ(window->StatusText(0), "") << "empty until the first heartbeat";
  EXPECT_FALSE(window->SetStatusText(5, "x", true));
  EXPECT_EQ(window->StatusRect(0), (Rect{9, 328 - 19, 227 - 75, 328 - 2}));
  EXPECT_TRUE(settings.AlwaysHint) << "the defaults were loaded";
  for (const ButtonPlace& b : kButtonPlaces) {
    EXPECT_EQ(window->ButtonRect(b.id), b.rect) << b.id;
    const LONG_PTR style = GetWindowLongPtrA(window->ButtonWindow(b.id), GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW) << b.id;
    EXPECT_EQ(style & WS_TABSTOP, 0) << "Tab passes over the picture buttons";
  }
  EXPECT_EQ(window->ShownPicture(kAutoPlayButton), 150);
  EXPECT_EQ(window->ShownPicture(kShowHintButton), 148) << "the default button starts lit";
  EXPECT_EQ(window->ShownPicture(kPlayHintButton), 144);
  EXPECT_EQ(window->ShownPicture(kCollapseButton), 138);
  EXPECT_NE(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "AlwaysOnTop by default";

  window->ShowAutoPlayState(true);
  EXPECT_EQ(window->ShownPicture(kAutoPlayButton), 153);
  EXPECT_EQ(window->ShownPicture(kPlayHintButton), 162);
  EXPECT_FALSE(IsWindowEnabled(window->ButtonWindow(kShowHintButton)));
  window->ShowAutoPlayState(false);
  EXPECT_EQ(window->ShownPicture(kAutoPlayButton), 150);
  EXPECT_TRUE(IsWindowEnabled(window->ButtonWindow(kShowHintButton)));
}

TEST_F(MainWindowTest, CollapseShowsTheButtonPanelAloneAndExpandBringsItAllBack) {
  const Rect outer = window->WindowRect();
  SendMessageA(window->Window(), WM_COMMAND, MAKEWPARAM(kCollapseButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(window->ButtonWindow(kCollapseButton)));
  RECT client;
  GetClientRect(window->Window(), &client);
  EXPECT_EQ(client.bottom, 328 - 232);
  EXPECT_EQ(window->WindowRect().Height(), outer.Height() - 232);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(window->ButtonRect(kShowHintButton), (Rect{2, 1, 113, 35}));
  EXPECT_EQ(window->ShownPicture(kCollapseButton), 141);
  EXPECT_FALSE(IsWindowEnabled(window->ButtonWindow(kShowHintButton))) << "no hints while collapsed";
  EXPECT_EQ(window->StatusRect(0), (Rect{9, 96 - 19, 227 - 75, 96 - 2}));

  SendMessageA(window->Window(), WM_COMMAND, MAKEWPARAM(kCollapseButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(window->ButtonWindow(kCollapseButton)));
  EXPECT_EQ(window->WindowRect(), outer);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(window->ShownPicture(kCollapseButton), 138);
}

TEST_F(MainWindowTest, MinimiseToTrayHidesTheWindowAndRestoreBringsItBack) {
  settings.MinimizeToTray = true;
  const HWND w = window->Window();
  const auto minimiseToTray = [&] {
    ShowWindow(w, SW_SHOW);
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const DWORD start = GetTickCount();
    while (IsWindowVisible(w) && GetTickCount() - start < 3000) {
      Pump();
      Sleep(10);
    }
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_TRUE(window->TrayShown()) << "the icon was added";
  };
  minimiseToTray();
  // A double-click on another icon of ours is not this one's.
  SendMessageA(w, kTrayMessage, kTrayIconId + 1, WM_LBUTTONDBLCLK);
  EXPECT_FALSE(IsWindowVisible(w));
  SendMessageA(w, kTrayMessage, kTrayIconId, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_FALSE(window->TrayShown());

  minimiseToTray();
  window->OnCommand(kTrayRestore);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_FALSE(window->TrayShown());
}

TEST_F(MainWindowTest, ExitFromTheTrayMenuClosesTheWindow) {
  window->OnCommand(kAppExit);
  EXPECT_EQ(window->Window(), nullptr);
}

TEST(About, NoticesAndLinksOpenTheMakersPages) {
  RecordingShell shell;
  const SupportPages pages;
  CAboutDlg about(shell, pages);
  const HWND box = about.Create(nullptr);
  ASSERT_NE(box, nullptr);
  ShowWindow(box, SW_SHOW);
  EXPECT_EQ(TextOf(GetDlgItem(box, kAboutLegalNotice)), kAboutLegal);
  EXPECT_EQ(TextOf(GetDlgItem(box, kAboutTrademarkNotice)), kAboutTrademarks);
  // A press where the pointer is: on each link, then on the "Contact" label above one.
  const auto pressAt = [box](int link, int dy) {
    RECT r;
    GetWindowRect(GetDlgItem(box, link), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2 + dy);
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  };
  pressAt(kAboutWebsiteLink, 0);
  pressAt(kAboutContactLink, 0);
  pressAt(kAboutContactLink, -12);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{MakerHomePage(pages), MakerContactPage(pages)}));
  DestroyWindow(box);
}

/// The options dialog over a record, writing a settings file of its own.
struct OptionsTest : ::testing::Test {
  void SetUp() override {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    ini = std::string(dir) + "trufflo-options-" + std::to_string(GetCurrentProcessId()) + ".ini";
    DeleteFileA(ini.c_str());
  }
  void TearDown() override {
    if (hwnd != nullptr) DestroyWindow(hwnd);
    DeleteFileA(ini.c_str());
  }
  HWND Open() {
    services.requestRecompute = [this] { ++recomputes; };
    services.playSound = [this](const std::string& path) {
      played.push_back(path);
      return true;
    };
    services.showError = [this](const std::string& message) { errors.push_back(message); };
    dialog = std::make_unique<CProgramOptions>(settings, ini, services);
    hwnd = dialog->Create(nullptr);
    return hwnd;
  }
  void Click(int id) { SendDlgItemMessageA(hwnd, id, BM_CLICK, 0, 0); }
  void Choose(int list, int entry) {
    SendDlgItemMessageA(hwnd, list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, list)));
  }
  int Selected(int list) { return static_cast<int>(SendDlgItemMessageA(hwnd, list, CB_GETCURSEL, 0, 0)); }
  bool Checked(int id) { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; }
  std::string FileText() {
    std::ifstream f(ini, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  Settings settings;
  std::string ini;
  CProgramOptions::Services services;
  std::unique_ptr<CProgramOptions> dialog;
  HWND hwnd = nullptr;
  int recomputes = 0;
  std::vector<std::string> played;
  std::vector<std::string> errors;  // what OK told the user
};

TEST_F(OptionsTest, ShowsTheDefaultsAndKeepsItsControlsConsistent) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Checked(kIdAlwaysOnTop));
  EXPECT_TRUE(Checked(kIdAlwaysHint));
  EXPECT_FALSE(Checked(kIdMinimizeToTray));
  EXPECT_TRUE(Checked(kIdAlwaysPlayAgain));
  EXPECT_EQ(Selected(kIdPlayTime), kNeverStopEntry);
  EXPECT_FALSE(Checked(kIdPlaySoundOnStart));
  for (const int id : {kIdSoundFile, kIdTestSound, kIdBrowseSound}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(TextOf(GetDlgItem(hwnd, kIdSoundFile)), "Zembrik.wav");
  EXPECT_EQ(SendDlgItemMessageA(hwnd, kIdPlaySpeed, TBM_GETPOS, 0, 0), 4);
  EXPECT_EQ(TextOf(GetDlgItem(hwnd, kIdPlaySpeedGroup)), "Play Speed        4  ");
  EXPECT_TRUE(Checked(kIdUseAll));
  EXPECT_EQ(Selected(kIdLines), 0);
  EXPECT_EQ(Selected(kIdBet), 0);
  EXPECT_EQ(SendDlgItemMessageA(hwnd, kIdBet, CB_GETCOUNT, 0, 0), 11);

  Click(kIdPlaySoundOnStart);
  for (const int id : {kIdSoundFile, kIdTestSound, kIdBrowseSound}) EXPECT_TRUE(Enabled(id)) << id;
  Click(kIdTestSound);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], MakeFullPath(services.appDirectory, "Zembrik.wav"));
  // Unticking "Always play again" after a limit drops the limit and the list.
  Choose(kIdPlayTime, 1);
  Click(kIdAlwaysPlayAgain);
  EXPECT_EQ(Selected(kIdPlayTime), kNeverStopEntry);
  EXPECT_FALSE(Enabled(kIdPlayTime));
  // Choosing a play time ticks it again.
  EnableWindow(GetDlgItem(hwnd, kIdPlayTime), TRUE);
  Choose(kIdPlayTime, 3);
  EXPECT_TRUE(Checked(kIdAlwaysPlayAgain));
  Click(IDCANCEL);
  EXPECT_EQ(dialog->Result(), IDCANCEL);
  EXPECT_EQ(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES) << "Cancel writes nothing";
  EXPECT_EQ(settings, Settings{});
}

TEST_F(OptionsTest, OkWritesEveryKeyAndTheFileReadsBack) {
  settings.PlayTime = 9;  // no entry: written as -1
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Selected(kIdPlayTime), -1);
  SendDlgItemMessageA(hwnd, kIdPlaySpeed, TBM_SETPOS, TRUE, 10);
  SendMessageA(hwnd, WM_HSCROLL, 0, reinterpret_cast<LPARAM>(GetDlgItem(hwnd, kIdPlaySpeed)));
  EXPECT_EQ(TextOf(GetDlgItem(hwnd, kIdPlaySpeedGroup)), "Play Speed        10  ");
  Click(kIdMinimizeToTray);
  Click(kIdUseThird);
  Choose(kIdLines, 3);
  Click(IDOK);
  EXPECT_EQ(dialog->Result(), IDOK);
  EXPECT_EQ(recomputes, 1);
  EXPECT_FALSE(settings.useall) << "set in the record by OK";
  EXPECT_EQ(FileText(),
            "[SPEED]\r\nPlaySpeed:=10\r\n\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=1\r\n\r\n"
            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=-1\r\n\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
            "SoundFile:=Zembrik.wav\r\n\r\n[GAME]\r\nuseall=0\r\nlines=3\r\nbetper=0\r\n");
  Settings loaded;
  LoadSettings(loaded, ini);
  EXPECT_EQ(loaded.PlaySpeed, 10);
  EXPECT_TRUE(loaded.MinimizeToTray);
  EXPECT_FALSE(loaded.useall);
  EXPECT_EQ(loaded.lines, 3);
  EXPECT_EQ(loaded.PlayTime, -1);

  // Default, then OK: the file holds exactly the defaults.
  DestroyWindow(hwnd);
  ASSERT_NE(Open(), nullptr);
  Click(kIdDefault);
  Click(IDOK);
  LoadSettings(loaded, ini);
  EXPECT_EQ(loaded, Settings{});
}

// An OK that cannot save says where and why and leaves the dialog open with
// the record as it was; once the cause is gone, the next OK saves and ends it.
TEST_F(OptionsTest, FailedWriteKeepsTheDialogOpenUntilAnOkSaves) {
  const std::string folder = ini + ".d";
  struct Case {
    const char* name;
    std::string file;
    std::function<void()> breakIt, fixIt;
    const char* reason;
  };
  const Case cases[] = {
      {"its folder is missing", folder + "\\Zembrik.ini", [] {}, [&] { CreateDirectoryA(folder.c_str(), nullptr); },
       "No such file or directory"},
      {"the file is read-only", ini,
       [&] {
         std::ofstream(ini, std::ios::binary) << "[GAME]\r\nuseall=1\r\n";
         SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
       },
       [&] { SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL); }, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ini = c.file;
    c.breakIt();
    settings = Settings{};
    recomputes = 0;
    errors.clear();
    ASSERT_NE(Open(), nullptr);
    Click(kIdUseThird);
    Click(IDOK);
    EXPECT_EQ(dialog->Result(), 0) << "not ended";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], SaveFailureMessage(SaveFailure{ini, c.reason}));
    EXPECT_TRUE(settings.useall) << "the record waits for a save";
    EXPECT_EQ(recomputes, 0);

    c.fixIt();
    Click(IDOK);
    EXPECT_EQ(dialog->Result(), IDOK);
    EXPECT_EQ(errors.size(), 1u) << "nothing more to tell";
    EXPECT_FALSE(settings.useall);
    EXPECT_EQ(recomputes, 1);
    Settings loaded;
    LoadSettings(loaded, ini);
    EXPECT_FALSE(loaded.useall) << "written";
    DestroyWindow(hwnd);
    hwnd = nullptr;
    DeleteFileA(ini.c_str());
  }
  RemoveDirectoryA(folder.c_str());
}

/// The program itself, with the browser zoomed and its page area the wrong
/// size: it resets the zoom and shapes the page area before it plays.
TEST(Program, TruffloExeAutoPlaysTheStandInBrowser) {
  constexpr std::uint64_t kSeed = 5;
  standin::StandIn browser("--family chrome --at 260 20 --page 850 580 --zoom 110 --speed 4 --seed " +
                           std::to_string(kSeed));
  ASSERT_NE(browser.Frame(), nullptr);
  AutoPlayAndCompare(browser, kSeed, runsize::Pick(50, 5), [](const standin::Log& l) {
    return l.zoomPercent == 100 && l.pageAreaWidth == 848 && l.pageAreaHeight == 600;
  });
}

/// The History window once it shows (null when it does not).
HWND WaitForHistoryWindow() {
  HWND window = nullptr;
  for (int i = 0; i < 200 && (window == nullptr || !IsWindowVisible(window)); ++i) {
    window = FindWindowA(kHistoryWindowClass, kHistoryTitle);
    if (window == nullptr || !IsWindowVisible(window)) Sleep(25);
  }
  return window;
}

/// How many pixels of `colour` the screen shows in the client rectangle `r` of `window`.
int PixelsOnScreen(HWND window, const RECT& r, COLORREF colour) {
  POINT origin{r.left, r.top};
  ClientToScreen(window, &origin);
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  const std::uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  const auto* px = static_cast<const std::uint32_t*>(bits);
  const int count = static_cast<int>(std::count_if(px, px + static_cast<std::ptrdiff_t>(w) * h,
                                                   [&](std::uint32_t p) { return (p & 0xFFFFFF) == want; }));
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return count;
}

/// Trufflo.exe in a folder of its own beside a history the test wrote: the
/// History window opens from the menu and from the STATS strip, lists the
/// sessions newest first with the newest current, draws its curve with the
/// best win marked, and exports the selected session through the save dialog.
TEST(Program, HistoryWindowShowsTheSessionsAndExportsTheSelectedOne) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "trufflo-history-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(TruffloBesideTheTest().c_str(), (folder + "Trufflo.exe").c_str(), FALSE));
  const std::string database = folder + kHistoryFileName, csv = folder + "export.csv";
  constexpr std::int64_t kDay = 86400000, kMorning = 20458 * kDay + 9 * 3600000;  // 2026-01-05 09:00
  std::int64_t newest = 0;
  {
    HistoryStore::Opened h = HistoryStore::Open(database);
    ASSERT_NE(h.store, nullptr) << h.notice;
    for (const int day : {0, 1}) {
      h.store->BeginSession(kMorning + day * kDay, SessionSettings{4, 9, 2, false});
      for (int n = 1; n <= 40 - day * 15; ++n) {
        const int tokens = (n % 7) * 10 - n * 2 + (n >= 17 ? 120 : 0);
        h.store->RecordSpin(SpinEntry{kMorning + day * kDay + n * 1500, n, 500 + tokens, n == 17 ? 150 : n % 7 * 10,
                                      n >= 17 ? 150 : 60, tokens, 1},
                            SessionSettings{4, 9, 2, false});
      }
      h.store->Flush();
    }
    newest = h.store->SessionId();
  }
  {
    ProgramProcess program("", folder + "Trufflo.exe");
    ASSERT_NE(program.Window(), nullptr);
    PostMessageA(program.Window(), WM_COMMAND, kHistory, 0);
    HWND history = WaitForHistoryWindow();
    ASSERT_NE(history, nullptr) << "from the menu";
    PostMessageA(history, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && IsWindow(history); ++i) Sleep(25);
    ASSERT_FALSE(IsWindow(history));
    RECT client;
    GetClientRect(program.Window(), &client);
    const Rect tokens = StatusRects(client.right, client.bottom)[kTokensField];
    PostMessageA(program.Window(), WM_LBUTTONUP, 0,
                 MAKELPARAM((tokens.left + tokens.right) / 2, (tokens.top + tokens.bottom) / 2));
    history = WaitForHistoryWindow();
    ASSERT_NE(history, nullptr) << "from the STATS strip";

    const HWND list = GetDlgItem(history, kHistoryListId);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1) << "the newest, current";
    Sleep(500);  // painted
    GetClientRect(history, &client);
    const RECT curve = LayOutHistory(client.right, client.bottom).curve;
    EXPECT_GT(PixelsOnScreen(history, curve, kCurveColour), 100) << "the curve drawn";
    EXPECT_GT(PixelsOnScreen(history, curve, kBestColour), 20) << "the best win marked";

    // Export CSV...: the save dialog given a file name.
    PostMessageA(history, WM_COMMAND, MAKEWPARAM(kHistoryExportId, BN_CLICKED), 0);
    HWND save = nullptr;
    for (int i = 0; i < 200 && save == nullptr; ++i) {
      save = FindWindowA("#32770", kExportTitle);
      if (save == nullptr) Sleep(25);
    }
    ASSERT_NE(save, nullptr) << "the save dialog";
    // The file name box: an edit control of its own or inside a combo box,
    // by the system's version (edt1 or cmb13).
    HWND name = nullptr;
    EnumChildWindows(
        save,
        [](HWND child, LPARAM out) {
          const int id = GetDlgCtrlID(child);
          if (ClassOf(child) != "Edit" || (id != edt1 && id != cmb13)) return TRUE;
          *reinterpret_cast<HWND*>(out) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&name));
    ASSERT_NE(name, nullptr) << "its file name box";
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(csv.c_str()));
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 200 && (IsWindow(save) || GetFileAttributesA(csv.c_str()) == INVALID_FILE_ATTRIBUTES); ++i)
      Sleep(25);
    EXPECT_TRUE(program.Close());
  }
  std::ifstream in(csv, std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  in.close();
  ASSERT_EQ(rows.size(), 26u) << "a header and the newest session's 25 spins";
  EXPECT_EQ(rows[0].rfind("session,", 0), 0u) << rows[0];
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].rfind(std::to_string(newest) + ",", 0), 0u) << rows[i];
  for (const std::string& f : {csv, database, database + "-wal", database + "-shm", folder + "Trufflo.exe",
                               folder + "Zembrik.ini"})
    DeleteFileA(f.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(Program, AboveNinetySixDpiTheWindowGrowsFromTheSkinsSize) {
  struct Case {
    DWORD dpi;
    int width, height;  // 227 x 328 skin: x 1.03, and x 1.18, 1.21 or 1.39
  };
  for (const Case& c : {Case{120, 233, 387}, Case{144, 233, 396}, Case{192, 233, 455}}) {
    const standin::ScreenDpi dpi(c.dpi);
    ProgramProcess program("");
    ASSERT_NE(program.Window(), nullptr) << c.dpi;
    RECT r;
    GetWindowRect(program.Window(), &r);
    EXPECT_EQ(r.right - r.left, c.width) << c.dpi;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.dpi;
    EXPECT_TRUE(program.Close());
  }
}

/// On a scaled display: the stand-in draws the page as a DPI-aware Chromium
/// does at the prefix's dpi (each page pixel a run of screen pixels, the
/// page area dpi / 96 times the page's size), and Trufflo.exe, DPI-aware
/// too, finds the scale and plays with every click on a control; at 144 and
/// 192 dpi it first shapes the page area (a resize of another program's
/// window, which Wine shrinks by the dpi unless asked again), at 144 dpi
/// after resetting a zoom.
TEST(Program, TruffloExeAutoPlaysAtTheSystemsDpi) {
  struct Case {
    DWORD dpi;
    const char* start;          // the page area's size in page pixels, and the zoom
    int areaWidth, areaHeight;  // 848 x 600 page pixels on the screen
  };
  for (const Case& c : {Case{120, "--page 848 600", 1060, 750}, Case{144, "--page 850 580 --zoom 110", 1272, 900},
                        Case{192, "--page 840 590", 1696, 1200}}) {
    SCOPED_TRACE(c.dpi);
    const standin::ScreenDpi dpi(c.dpi);
    constexpr std::uint64_t kSeed = 9;
    standin::StandIn browser(std::string("--family chrome --at 260 0 --speed 4 ") + c.start + " --seed " +
                             std::to_string(kSeed));
    ASSERT_NE(browser.Frame(), nullptr);
    standin::Log log;
    ASSERT_TRUE(browser.ReadLog(log));
    ASSERT_EQ(log.dpi, static_cast<int>(c.dpi)) << "the stand-in draws at the prefix's dpi";
    AutoPlayAndCompare(browser, kSeed, runsize::Pick(10, 3), [&](const standin::Log& l) {
      return l.zoomPercent == 100 && l.pageAreaWidth == c.areaWidth && l.pageAreaHeight == c.areaHeight;
    });
  }
}

}  // namespace
}  // namespace trufflo::win32
