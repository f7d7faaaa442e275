#include "frontend/qt/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <utility>

#include "frontend/qt/resource_icon.h"
#include "ui/settings/code_page.h"

namespace trufflo {
namespace {

/// Control `id` of `dialog` as the class it was built as.
template <typename T>
T* Item(const QDialog& dialog, int id) {
  return qobject_cast<T*>(DialogItem(dialog, id));
}

/// Text of the program's code page for the toolkit.
QString ToQt(const std::string& text) { return QString::fromStdString(ToUtf8(text, kProgramCodePage)); }

/// The toolkit's text in the program's code page.
std::string FromQt(const QString& text) { return FromUtf8(text.toStdString(), kProgramCodePage); }


}  // namespace

const DialogTemplate& ProgramOptionsTemplate() {
  static const DialogTemplate t{kProgramOptionsCaption, kDialogFontFaces, kDialogFontPoints,
                                QSize(kProgramOptionsWidth, kProgramOptionsHeight), ProgramOptionsControls(),
                                ProgramOptionsLists()};
  return t;
}

std::unique_ptr<QFileDialog> MakeSoundFileDialog() {
  // No directory given: the dialog starts where the process stands; the
  // initial name "*.wav" shows only WAV files and no filter list is offered.
  auto dialog = std::make_unique<QFileDialog>(nullptr, QString(), QDir::currentPath());
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("*.wav"));
  dialog->setDefaultSuffix(QStringLiteral("wav"));
  return dialog;
}

std::optional<std::string> BrowseForSoundFile() {
  const std::unique_ptr<QFileDialog> dialog = MakeSoundFileDialog();
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(QDir::toNativeSeparators(dialog->selectedFiles().front()));
}

CProgramOptions::CProgramOptions(Settings& settings, std::string settingsPath, Services services, QWidget* parent)
    : QDialog(parent), settings_(settings), settingsPath_(std::move(settingsPath)), services_(std::move(services)) {
  // A modal frame and a caption, but no system menu and so no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  BuildDialog(*this, ProgramOptionsTemplate());

  bet_ = Item<QComboBox>(*this, kIdBet);
  lines_ = Item<QComboBox>(*this, kIdLines);
  browse_ = Item<QPushButton>(*this, kIdBrowseSound);
  test_ = Item<QPushButton>(*this, kIdTestSound);
  speed_ = Item<QSlider>(*this, kIdPlaySpeed);
  playTime_ = Item<QComboBox>(*this, kIdPlayTime);
  alwaysOnTopBox_ = Item<QCheckBox>(*this, kIdAlwaysOnTop);
  alwaysHintBox_ = Item<QCheckBox>(*this, kIdAlwaysHint);
  minimizeToTrayBox_ = Item<QCheckBox>(*this, kIdMinimizeToTray);
  alwaysPlayAgainBox_ = Item<QCheckBox>(*this, kIdAlwaysPlayAgain);
  playSoundBox_ = Item<QCheckBox>(*this, kIdPlaySoundOnStart);
  soundFileEdit_ = Item<QLineEdit>(*this, kIdSoundFile);
  speedGroup_ = Item<QGroupBox>(*this, kIdPlaySpeedGroup);
  useAll_ = Item<QRadioButton>(*this, kIdUseAll);
  useThird_ = Item<QRadioButton>(*this, kIdUseThird);

  speed_->setRange(kFastestSpeed, kSlowestSpeed);
  speed_->setTickInterval(1);
  browse_->setIcon(ResourceIcon(kFolderIconId));
  test_->setIcon(ResourceIcon(kPlayIconId));
  browse_->setIconSize(QSize(16, 16));
  test_->setIconSize(QSize(16, 16));

  connect(Item<QPushButton>(*this, kIdOk), &QPushButton::clicked, this, &CProgramOptions::accept);
  connect(Item<QPushButton>(*this, kIdCancel), &QPushButton::clicked, this, &CProgramOptions::reject);
  connect(Item<QPushButton>(*this, kIdDefault), &QPushButton::clicked, this, [this] { OnDefault(); });
  connect(test_, &QPushButton::clicked, this, [this] { OnTest(); });
  connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(playSoundBox_, &QCheckBox::clicked, this, [this] { UpdateSoundControls(); });
  connect(alwaysPlayAgainBox_, &QCheckBox::clicked, this, [this] { UpdatePlayTimeControls(); });
  connect(playTime_, &QComboBox::activated, this, [this] { OnPlayTimeChosen(); });
  connect(speed_, &QSlider::valueChanged, this, [this] { ShowSpeed(); });

  LoadControls();
}

CProgramOptions::~CProgramOptions() = default;

/// Shows the record, after repairing its PlaySpeed.
void CProgramOptions::LoadControls() {
  settings_.PlaySpeed = RepairedPlaySpeed(settings_.PlaySpeed);
  ShowValues(settings_);
}

/// Puts `values` into every control and brings the dependent controls in line.
void CProgramOptions::ShowValues(const Settings& values) {
  const OptionsForm form = FormOf(values);
  alwaysHint_ = form.alwaysHint;
  minimizeToTray_ = form.minimizeToTray;
  alwaysOnTop_ = form.alwaysOnTop;
  alwaysPlayAgain_ = form.alwaysPlayAgain;
  playTime_->setCurrentIndex(form.playTime);
  playSoundOnStart_ = form.playSoundOnStart;
  soundFile_ = ToQt(form.soundFile);
  lines_->setCurrentIndex(form.lines);
  bet_->setCurrentIndex(form.bet);
  speed_->setValue(form.speed);
  ShowSpeed();
  WriteControls();
  UpdateSoundControls();
  UpdatePlayTimeControls();
  // Checking one radio button of the pair unchecks the other.
  (form.useAll ? useAll_ : useThird_)->setChecked(true);
}

/// Takes the check boxes and the edit field into the dialog's values.
void CProgramOptions::ReadControls() {
  alwaysOnTop_ = alwaysOnTopBox_->isChecked();
  alwaysHint_ = alwaysHintBox_->isChecked();
  minimizeToTray_ = minimizeToTrayBox_->isChecked();
  alwaysPlayAgain_ = alwaysPlayAgainBox_->isChecked();
  playSoundOnStart_ = playSoundBox_->isChecked();
  soundFile_ = soundFileEdit_->text();
}

/// Shows the dialog's values in the check boxes and the edit field.
void CProgramOptions::WriteControls() {
  alwaysOnTopBox_->setChecked(alwaysOnTop_);
  alwaysHintBox_->setChecked(alwaysHint_);
  minimizeToTrayBox_->setChecked(minimizeToTray_);
  alwaysPlayAgainBox_->setChecked(alwaysPlayAgain_);
  playSoundBox_->setChecked(playSoundOnStart_);
  soundFileEdit_->setText(soundFile_);
}

/// The sound file, test and browse controls are usable only while the
/// start-up sound is on.
void CProgramOptions::UpdateSoundControls() {
  ReadControls();
  const bool enabled = SoundControlsEnabled(Form());
  soundFileEdit_->setEnabled(enabled);
  test_->setEnabled(enabled);
  browse_->setEnabled(enabled);
}

/// A play-time limit needs AutoPlay to go on from game to game: the list is
/// usable only while "Always play again" is ticked, and unticking it drops
/// the limit.
void CProgramOptions::UpdatePlayTimeControls() {
  const bool before = alwaysPlayAgain_;
  ReadControls();
  OptionsForm form = Form();
  OnAlwaysPlayAgainClicked(form, before);
  playTime_->setEnabled(PlayTimeEnabled(form));
  playTime_->setCurrentIndex(form.playTime);
}

/// Choosing a play time ticks "Always play again".
void CProgramOptions::OnPlayTimeChosen() {
  ReadControls();
  OptionsForm form = Form();
  trufflo::OnPlayTimeChosen(form);
  alwaysPlayAgain_ = form.alwaysPlayAgain;
  WriteControls();
}

/// The speed group's caption names the slider's position.
void CProgramOptions::ShowSpeed() {
  speedGroup_->setTitle(QString::fromStdString(SpeedCaption(speed_->value())));
}

/// Plays the sound file, resolved against the program's directory, without
/// waiting; an empty name plays nothing and a failure goes unreported.
void CProgramOptions::OnTest() {
  ReadControls();
  if (soundFile_.isEmpty() || !services_.playSound) return;
  services_.playSound(MakeFullPath(services_.appDirectory, FromQt(soundFile_)));
}

/// Lets the user pick a sound file; its full path becomes the sound file text.
void CProgramOptions::OnBrowse() {
  const std::optional<std::string> chosen =
      services_.chooseSoundFile ? services_.chooseSoundFile() : BrowseForSoundFile();
  if (!chosen) return;
  soundFile_ = ToQt(*chosen);
  soundFileEdit_->setText(soundFile_);
}

/// Puts the default settings into the controls; the record and the file
/// stay as they are until OK.
void CProgramOptions::OnDefault() { ShowValues(Settings{}); }

void CProgramOptions::accept() {
  if (const std::optional<SaveFailure> failure = SaveSettings()) {
    const std::string message = SaveFailureMessage(*failure);
    if (services_.showError)
      services_.showError(message);
    else
      QMessageBox::warning(this, QStringLiteral("Trufflo"), ToQt(message));
    return;
  }
  settings_.useall = useAll_->isChecked();
  if (services_.requestRecompute) services_.requestRecompute();
  QDialog::accept();
}

/// Writes every value the controls show to the settings file; a list without
/// a selection is written as -1. Why it failed, when it did.
std::optional<SaveFailure> CProgramOptions::SaveSettings() {
  ReadControls();
  return SaveSettingsFile(SettingsOf(Form()), settingsPath_);
}

/// What the controls hold now, with the dialog's values of the check boxes
/// and the edit field.
OptionsForm CProgramOptions::Form() const {
  OptionsForm form;
  form.alwaysOnTop = alwaysOnTop_;
  form.alwaysHint = alwaysHint_;
  form.minimizeToTray = minimizeToTray_;
  form.alwaysPlayAgain = alwaysPlayAgain_;
  form.playSoundOnStart = playSoundOnStart_;
  form.soundFile = FromQt(soundFile_);
  form.playTime = playTime_->currentIndex();
  form.lines = lines_->currentIndex();
  form.bet = bet_->currentIndex();
  form.speed = speed_->value();
  form.useAll = useAll_->isChecked();
  return form;
}

}  // namespace trufflo
