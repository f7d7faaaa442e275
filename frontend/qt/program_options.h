#pragma once
// CProgramOptions: the modal dialog "Program options" (template 130), in
// which the user edits the settings record; OK writes every value to the
// settings file.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/qt/dialog_template.h"
#include "ui/forms/options_form.h"
#include "ui/settings/paths.h"
#include "ui/settings/settings.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace trufflo {

/// Template 130 as the window system would read it from the resources.
const DialogTemplate& ProgramOptionsTemplate();

/// The open-file dialog of the browse button: WAV files, starting in the
/// current directory, default extension "wav"; any name may be typed.
std::unique_ptr<QFileDialog> MakeSoundFileDialog();

/// Runs MakeSoundFileDialog modally: the chosen full path in the program's
/// code page, or nothing when the user cancelled.
std::optional<std::string> BrowseForSoundFile();

class CProgramOptions : public QDialog {
  Q_OBJECT

 public:
  /// What the dialog reaches outside itself.
  struct Services {
    /// Starts playing a sound file without waiting (Shell::PlaySoundFile).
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

  /// The dialog over `settings`, which it shows and of which it changes only
  /// what OK and the PlaySpeed repair change; OK writes the file
  /// `settingsPath` ("Zembrik.ini" beside the executable in the program).
  /// Builds and fills the controls at once (the dialog's initialisation).
  CProgramOptions(Settings& settings, std::string settingsPath, Services services, QWidget* parent = nullptr);
  ~CProgramOptions() override;

  /// OK: writes every value to the settings file, keeps "use all" in the
  /// record, raises the recompute request and closes with Accepted. When
  /// the file cannot be written, tells the user its path and the reason and
  /// stays open, the record unchanged, for another OK or Cancel.
  void accept() override;

 private:
  void LoadControls();
  void ShowValues(const Settings& values);
  void ReadControls();
  void WriteControls();
  void UpdateSoundControls();
  void UpdatePlayTimeControls();
  void OnPlayTimeChosen();
  void ShowSpeed();
  void OnTest();
  void OnBrowse();
  void OnDefault();
  std::optional<SaveFailure> SaveSettings();
  OptionsForm Form() const;

  Settings& settings_;
  std::string settingsPath_;
  Services services_;

  // Controls bound to the dialog, owned by it as their parent.
  QComboBox* bet_ = nullptr;
  QComboBox* lines_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* test_ = nullptr;
  QSlider* speed_ = nullptr;
  QComboBox* playTime_ = nullptr;
  QCheckBox* alwaysOnTopBox_ = nullptr;
  QCheckBox* alwaysHintBox_ = nullptr;
  QCheckBox* minimizeToTrayBox_ = nullptr;
  QCheckBox* alwaysPlayAgainBox_ = nullptr;
  QCheckBox* playSoundBox_ = nullptr;
  QLineEdit* soundFileEdit_ = nullptr;
  QGroupBox* speedGroup_ = nullptr;
  QRadioButton* useAll_ = nullptr;
  QRadioButton* useThird_ = nullptr;

  // The dialog's values, as last read from or written to the check boxes
  // and the edit field.
  bool alwaysOnTop_ = false;
  bool alwaysHint_ = false;
  bool minimizeToTray_ = false;
  bool alwaysPlayAgain_ = false;
  bool playSoundOnStart_ = false;
  QString soundFile_;
};

}  // namespace trufflo
