#pragma once
// CProgramOptions on the Win32 API: the modal dialog "Program options"
// (template 130), in which the user edits the settings record; OK writes
// every value to the settings file. What each control shows and the rules
// between them are the shared OptionsForm's.
#include <windows.h>

#include "frontend/win32/dialog_host.h"

#include <functional>
#include <optional>
#include <string>

#include "ui/forms/options_form.h"
#include "ui/settings/paths.h"
#include "ui/settings/settings.h"

namespace trufflo::win32 {

/// The open-file dialog of the browse button: default extension "wav",
/// initial name "*.wav", no filter list; the chosen full path, or nothing
/// when the user cancelled.
std::optional<std::string> BrowseForSoundFile();

class CProgramOptions final : private DialogHost<CProgramOptions> {
 public:
  /// What the dialog reaches outside itself.
  struct Services {
    /// Starts playing a sound file without waiting.
    std::function<bool(const std::string& path)> playSound;
    /// The engine's recompute request, raised on OK.
    std::function<void()> requestRecompute;
    /// Asks the user for a sound file; BrowseForSoundFile when empty.
    std::function<std::optional<std::string>()> chooseSoundFile;
    /// Tells the user why OK could not save (SaveFailureMessage); a modal
    /// warning box over the dialog when empty.
    std::function<void(const std::string& message)> showError;
    /// Where relative sound file names are resolved (the executable's directory).
    std::string appDirectory = GetAppDirectory();
  };

  /// The dialog over `settings`; OK writes the file `settingsPath`. When it
  /// cannot be written, OK tells the user its path and the reason and the
  /// dialog stays open, the record unchanged, for another OK or Cancel.
  CProgramOptions(Settings& settings, std::string settingsPath, Services services);

  /// Runs the dialog modally over `owner`: IDOK after OK, IDCANCEL otherwise.
  INT_PTR DoModal(HWND owner);
  /// Creates the dialog without a modal loop (tests); it hides when it ends
  /// and DestroyWindow removes it.
  HWND Create(HWND owner);
  /// How the dialog ended: IDOK, IDCANCEL, or 0 while it is open.
  INT_PTR Result() const { return result_; }

 private:
  friend class DialogHost<CProgramOptions>;
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void ShowForm(const OptionsForm& form);
  OptionsForm ReadForm() const;
  void UpdateEnabled(const OptionsForm& form);
  void ShowSpeed();
  void OnOk();
  void End(INT_PTR result);

  Settings& settings_;
  std::string settingsPath_;
  Services services_;
  /// "Always play again" as last read from or shown in its check box.
  bool alwaysPlayAgain_ = false;
  INT_PTR result_ = 0;
};

}  // namespace trufflo::win32
