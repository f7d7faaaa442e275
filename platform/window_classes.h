#pragma once
// Window-class names that the game window finder needs to know: windows that
// are never the game, browsers whose zoom it resets, browsers whose page area
// it sizes. Each backend supplies the names its window system uses.
#include <string>
#include <vector>

namespace trufflo {

struct WindowClassLists {
  /// Class names (case-sensitive substrings) of windows that are never the
  /// game: the shell, docks, tool windows, dialogs, our own kind of window.
  std::vector<std::string> excludedClasses;
  /// Title substrings (case-sensitive) of windows that are never the game.
  std::vector<std::string> excludedTitles;
  /// Class substrings of browsers that take the zoom-reset keys.
  std::vector<std::string> zoomResetClasses;
  /// Class substrings of browsers whose page area is sized to the game.
  std::vector<std::string> shapedClasses;
  /// The frame class of store-app windows, and the title of the descendant
  /// that tells such a frame holds the store-app browser (it is then treated
  /// as a zoom-reset and shaped browser too). Empty where there is none.
  std::string appFrameClass;
  std::string appFrameBrowserTitle;
  /// Class substrings of a browser's page-area window.
  std::vector<std::string> pageAreaClasses;
  /// Class substring of the store-app browser's page area, which is sized
  /// from the home icon's place instead of a fixed height.
  std::string appPageAreaClass;
  /// Class substrings of browsers that draw the page into their own client
  /// area, with no page-area window (one native window per browser window).
  /// That client area also holds the browser's own bars above the page, at a
  /// height the window system does not tell, so it is sized from the home
  /// icon's place like the store-app browser's page area.
  std::vector<std::string> clientPageAreaClasses;
  /// Class of the support library's "Send Bug Report" window, which pauses
  /// the monitoring while it is open.
  std::string bugReportClass;
};

/// The names that Windows programs and browsers use; the simulated desktop
/// models those windows and uses them too.
const WindowClassLists& Win32WindowClassLists();

/// The names that X11 programs and browsers put into WM_CLASS (the class
/// part, which the X11 backend answers as a window's class name).
const WindowClassLists& X11WindowClassLists();

}  // namespace trufflo
