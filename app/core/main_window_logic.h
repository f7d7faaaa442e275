#pragma once
// What every frontend's main window does alike, in the core: the start-up
// sequence, the dispatch of a pressed picture button or menu item to what
// the program does, what follows an accepted options dialog, and the
// --autoplay rule. The toolkit's side of these is a FrontendPort.
#include <string>

#include "app/core/app_core.h"
#include "app/core/support_library.h"

namespace trufflo {

/// The main window's toolkit side that the shared sequences ask for.
class FrontendPort {
 public:
  virtual ~FrontendPort() = default;
  /// Puts the window on top of others or not, as the settings say; with
  /// `activate`, also brings it to the front when on top.
  virtual void ApplyAlwaysOnTop(bool activate) = 0;
  /// The screen's resolution in dots per inch (the mean of both axes).
  virtual int ScreenDpi() = 0;
  /// The skin picture's width and height (the client area's size at 96 dpi).
  virtual int SkinWidth() = 0;
  virtual int SkinHeight() = 0;
  /// The client area's width and height now.
  virtual int ClientWidth() = 0;
  virtual int ClientHeight() = 0;
  /// Moves the hidden label and the display panel (client pixels).
  virtual void PlaceHiddenLabel(const Rect& client) = 0;
  virtual void PlaceDisplayPanel(const Rect& client) = 0;
  /// Whether a picture button takes presses now.
  virtual bool IsButtonEnabled(int buttonId) = 0;
  /// Runs the options dialog modally; true when it ended with OK (the
  /// settings file was written).
  virtual bool RunOptionsDialog() = 0;
  virtual void ShowAbout() = 0;
  /// Opens the History window (the play kept beside the settings file), or
  /// brings it to the front.
  virtual void ShowHistory() = 0;
  /// Tells the user of something that went wrong but asks for no answer
  /// (the start-up sound that cannot be played), where the user reads it.
  virtual void ShowNotice(const std::string& text) = 0;
  /// Shows the window again from the tray.
  virtual void Restore() = 0;
  /// Closes the main window, which ends the program.
  virtual void Close() = 0;
};

/// What a command of the main window does: its picture buttons, Enter and
/// Escape, the menu bar and the tray menu.
enum class WindowAction {
  None,
  AutoPlay,
  ShowHint,
  PlayHint,
  Collapse,
  DefaultButton,  // Enter: Show Hint while it is enabled
  ProgramOptions,
  History,  // the Options menu's History, a click on the STATS strip
  About,
  Restore,
  Close,
  Support,  // leaves the program: a web page, a mail (RunSupportCommand)
};
WindowAction ActionOf(int commandId);

/// The main window's environment the start-up needs.
struct StartUpOptions {
  /// The settings file ("Zembrik.ini" beside the executable).
  std::string iniPath;
  /// The folder the start-up sound's relative name is taken from.
  std::string appDirectory;
  /// Press AutoPlay once the game is located (--autoplay).
  bool autoPlay = false;
};

/// The start-up, after the frontend has given its window its looks and the
/// skin's client size: the random seed, the settings, always on top, the
/// start-up sound (one that cannot be played is named in the log, "sound",
/// and in a notice), the hidden label and the buttons in their places, the
/// rescale above 96 dpi, the first texts and the timers, and --autoplay's rule.
void StartUp(AppCore& core, FrontendPort& frontend, const StartUpOptions& options);

/// The notice for a start-up sound file that cannot be played.
std::string SoundNotPlayedNotice(const std::string& path);

/// Above 96 dpi: the window grows from the skin's size and the display
/// panel takes its larger place; nothing at 96 dpi or below.
void Rescale(MainWindowPort& window, FrontendPort& frontend);

/// After the options dialog ended with OK: the settings read back from the
/// file, always on top applied without activating, and the engine's next
/// move recomputed under the new settings.
void OnOptionsAccepted(AppCore& core, FrontendPort& frontend, const std::string& iniPath);

/// Runs a command of the main window; false for an identifier that is none.
bool RunWindowCommand(int commandId, AppCore& core, SupportLibrary& support, FrontendPort& frontend,
                      const std::string& iniPath);

}  // namespace trufflo
