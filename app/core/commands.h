#pragma once
// What every frontend's main window shows and answers alike: its titles,
// the command identifiers of the menu bar and the tray menu, the room pages
// and the About box's texts.
#include <span>

#include "app/core/version.h"
#include "ui/forms/dialog_layout.h"

namespace trufflo {

/// The title every window of the program carries.
inline constexpr const char* kMainTitle = TRUFFLO_MAIN_TITLE;
inline constexpr const char* kAboutTitle = "About Trufflo";
/// The tray icon's tip.
inline constexpr const char* kTrayTip = "Trufflo";

/// The program icon and the skin picture (the main window's whole client area).
inline constexpr int kMainIcon = 128;
inline constexpr int kSkinPicture = 156;
/// Controls of the main window that show nothing: a label and a button whose
/// command does nothing.
inline constexpr int kHiddenLabel = 1010;
inline constexpr int kHiddenTestButton = 1011;
/// The display panel's place in the main window's template (102), in dialog units.
inline constexpr DialogRect kDisplayPanelRect{5, 7, 141, 109};
/// After a minimise, the window hides behind the tray icon this much later.
inline constexpr int kTrayHideMs = 100;

/// Menu and tray command identifiers.
enum Command : int {
  kProgramOptions = 32771,
  kRequestFeature = 32772,
  kAbout = 32774,
  kWebsite = 32775,
  kBugReport = 32777,
  kRoomTopics = 32778,
  kRoomTeens = 32779,
  kInstructions = 32781,
  kRoom20s = 32782,
  kRoom30s = 32783,
  kRoom40s = 32784,
  kRoom50 = 32785,
  kTrayRestore = 32789,
  kTrayOptions = 32791,
  kHistory = 32792,
  kAppExit = 57665,
};

/// Enter and Escape on the main window, as the dialog manager sends them:
/// Enter presses the default button (Show Hint) while it is enabled, Escape closes.
inline constexpr int kDefaultButtonCommand = 1;
inline constexpr int kCloseCommand = 2;

/// One item of a menu: its text and command, or a separator (command 0).
struct MenuItem {
  const char* text = "";
  int id = 0;
  bool checkable = false;
  bool greyed = false;
  constexpr bool IsSeparator() const { return id == 0; }
};
inline constexpr MenuItem kMenuSeparator{};
/// A popup menu: its title and items in order.
struct Menu {
  const char* title;
  std::span<const MenuItem> items;
};

inline constexpr MenuItem kOptionsMenuItems[] = {
    {"Program options", kProgramOptions}, {"History", kHistory}, kMenuSeparator, {"Request a feature", kRequestFeature}};
/// The History window's title.
inline constexpr const char* kHistoryTitle = "Trufflo - History";
inline constexpr MenuItem kRoomsMenuItems[] = {{"Topics", kRoomTopics}, {"Teens", kRoomTeens}, {"20s", kRoom20s},
                                               {"30s", kRoom30s},       {"40s", kRoom40s},     {"50+", kRoom50}};
inline constexpr MenuItem kHelpMenuItems[] = {{"About Trufflo", kAbout},     kMenuSeparator,
                                              {"Website", kWebsite},         {"Instructions", kInstructions},
                                              kMenuSeparator,                {"&Submit a bug report", kBugReport}};
/// The main window's menu bar, left to right.
inline constexpr Menu kMenuBar[] = {
    {"Options", kOptionsMenuItems}, {"Rooms", kRoomsMenuItems}, {"Help", kHelpMenuItems}};
/// The tray icon's menu.
inline constexpr MenuItem kTrayMenuItems[] = {
    {"Restore", kTrayRestore}, kMenuSeparator, {"Options", kTrayOptions}, kMenuSeparator, {"Exit", kAppExit}};
inline constexpr Menu kTrayPopup{"Tray", kTrayMenuItems};

/// The room pages of the Rooms menu: item text and the query value each opens.
struct Room {
  int id;
  const char* item;
  const char* tab;
};
inline constexpr Room kRooms[] = {{kRoomTopics, "Topics", "topics"}, {kRoomTeens, "Teens", "teens"},
                                  {kRoom20s, "20s", "20s"},          {kRoom30s, "30s", "30s"},
                                  {kRoom40s, "40s", "40s"},          {kRoom50, "50+", "50"}};

/// The About box's texts beside the product line.
inline constexpr const char* kAboutRights = "Copyright (C) 2026 the Trufflo developers.\nAll rights reserved.";
inline constexpr const char* kAboutLegal =
    "Trufflo plays with the mouse as you would. Check the rules of the game site before you let it play for you.";
inline constexpr const char* kAboutTrademarks =
    "Vossa and the names of other online game portals are trademarks of their owners, used here only to name "
    "them. The makers of Trufflo are not affiliated with them.";
/// The About box's link areas (controls 1062 and 1063) and its notices.
inline constexpr int kAboutWebsiteLink = 1062;
inline constexpr int kAboutContactLink = 1063;
inline constexpr int kAboutLegalNotice = 1000;
inline constexpr int kAboutTrademarkNotice = 999;

/// The About box's template (100) in dialog units: its size and its controls' places.
struct AboutLayout {
  DialogRect size, icon, productLine, rights, ok, contactLabel, websiteLabel, websiteLink, contactLink, legal,
      trademarks;
};
inline constexpr AboutLayout kAboutLayout{{0, 0, 237, 143},  {11, 17, 20, 20},  {40, 10, 119, 8}, {40, 25, 181, 25},
                                          {180, 7, 50, 14},  {9, 51, 88, 8},    {137, 51, 88, 8}, {141, 61, 89, 11},
                                          {7, 61, 110, 11},  {7, 74, 223, 24},  {7, 99, 223, 37}};

}  // namespace trufflo
