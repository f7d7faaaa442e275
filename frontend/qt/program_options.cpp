#include "frontend/qt/program_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <iterator>
#include <utility>

#include "frontend/qt/resource_icon.h"
#include "ui/code_page.h"
#include "ui/config.h"

namespace trufflo {
namespace {

using K = ControlKind;


// Template order is also tab order and, first on top, the stacking order.
const ControlTemplate kControls[] = {
    {kIdOk, K::DefPushButton, "OK", {23, 204, 50, 14}, true, false},
    {kIdCancel, K::PushButton, "Cancel", {143, 204, 50, 14}, true, false},
    {kIdTestSound, K::IconButton, "", {162, 74, 15, 13}, true, false},
    {kIdBrowseSound, K::IconButton, "", {182, 74, 15, 13}, true, false},
    {kIdPlaySpeed, K::Trackbar, "Slider1", {37, 104, 140, 14}, true, false},
    {kIdPlaySpeedGroup, K::GroupBox, "Play Speed", {7, 95, 198, 28}, false, false},
    {kIdSoundFile, K::Edit, "", {17, 74, 138, 12}, true, false},
    {kIdAlwaysHint, K::CheckBox, "Always hint", {13, 27, 66, 10}, true, false},
    {kIdAlwaysOnTop, K::CheckBox, "Always on top", {13, 16, 66, 10}, true, false},
    {-1, K::GroupBox, "Auto play", {93, 7, 112, 43}, false, false},
    {-1, K::GroupBox, "General", {7, 7, 83, 43}, false, false},
    {-1, K::GroupBox, "Sound", {7, 52, 198, 39}, false, false},
    {kIdPlayTime, K::DropDownList, "", {139, 31, 57, 60}, true, false},
    {-1, K::Static, "Play Time", {100, 33, 33, 10}, false, true},
    {kIdAlwaysPlayAgain, K::CheckBox, "Always play again", {99, 18, 79, 10}, true, false},
    {kIdPlaySoundOnStart, K::CheckBox, "Play sound on startup", {18, 61, 88, 10}, true, false},
    {kIdDefault, K::PushButton, "Default", {83, 204, 50, 14}, true, false},
    {kIdMinimizeToTray, K::CheckBox, "Minimize to tray", {13, 38, 71, 8}, true, false},
    {-1, K::Static, "slow", {177, 108, 14, 8}, false, true},
    {-1, K::Static, "fast", {21, 108, 14, 8}, false, true},
    {-1, K::GroupBox, "Halo options", {7, 127, 198, 29}, false, true},
    {kIdUseAll, K::RadioButton, "use all", {15, 138, 41, 10}, false, false},
    {kIdUseThird, K::RadioButton, "only use third halo (reserves 2)", {67, 138, 117, 10}, false, false},
    {-1, K::GroupBox, "Betting", {8, 159, 198, 37}, false, true},
    {kIdLines, K::DropDownCombo, "", {42, 175, 48, 131}, true, false},
    {-1, K::Static, "Lines", {17, 176, 22, 8}, false, true},
    {kIdBet, K::DropDownCombo, "", {151, 175, 48, 125}, true, false},
    {-1, K::Static, "Bet", {132, 176, 16, 8}, false, true},
};

// Entry i of the Play Time list is PlayTime i; entry n of Lines and Bet is n
// lines or a bet of n, "Current" keeps the game's own setting.
const char* const kPlayTimes[] = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
const char* const kLines[] = {"Current", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kBets[] = {"Current", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

const ListEntries kLists[] = {{kIdPlayTime, kPlayTimes}, {kIdLines, kLines}, {kIdBet, kBets}};

constexpr int kFastest = 1;
constexpr int kSlowest = 10;

/// Control `id` of `dialog` as the class it was built as.
template <typename T>
T* Item(const QDialog& dialog, int id) {
  return qobject_cast<T*>(DialogItem(dialog, id));
}

/// Text of the program's code page for the toolkit.
QString ToQt(const std::string& text) { return QString::fromStdString(ToUtf8(text, kProgramCodePage)); }

/// The toolkit's text in the program's code page.
std::string FromQt(const QString& text) { return FromUtf8(text.toStdString(), kProgramCodePage); }

/// Selects entry `index`; an index outside the list leaves no selection.
void SelectEntry(QComboBox& list, int index) { list.setCurrentIndex(index >= 0 && index < list.count() ? index : -1); }

}  // namespace

const DialogTemplate& ProgramOptionsTemplate() {
  static const DialogTemplate t{"Program options", kDialogFontFaces, 8, QSize(214, 225), kControls, kLists};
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

  speed_->setRange(kFastest, kSlowest);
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
  if (settings_.PlaySpeed < kFastest || settings_.PlaySpeed > kSlowest) settings_.PlaySpeed = Settings{}.PlaySpeed;
  ShowValues(settings_);
}

/// Puts `values` into every control and brings the dependent controls in line.
void CProgramOptions::ShowValues(const Settings& values) {
  alwaysHint_ = values.AlwaysHint;
  minimizeToTray_ = values.MinimizeToTray;
  alwaysOnTop_ = values.AlwaysOnTop;
  alwaysPlayAgain_ = values.AlwaysPlayAgain;
  SelectEntry(*playTime_, values.PlayTime);
  playSoundOnStart_ = values.PlaySoundOnStart2;
  soundFile_ = ToQt(values.SoundFile);
  SelectEntry(*lines_, values.lines);
  SelectEntry(*bet_, values.betper);
  speed_->setValue(values.PlaySpeed);
  ShowSpeed();
  WriteControls();
  UpdateSoundControls();
  UpdatePlayTimeControls();
  // Checking one radio button of the pair unchecks the other.
  (values.useall ? useAll_ : useThird_)->setChecked(true);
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
  soundFileEdit_->setEnabled(playSoundOnStart_);
  test_->setEnabled(playSoundOnStart_);
  browse_->setEnabled(playSoundOnStart_);
}

/// A play-time limit needs AutoPlay to go on from game to game: the list is
/// usable only while "Always play again" is ticked, and unticking it drops
/// the limit.
void CProgramOptions::UpdatePlayTimeControls() {
  const bool before = alwaysPlayAgain_;
  ReadControls();
  playTime_->setEnabled(alwaysPlayAgain_);
  if (!alwaysPlayAgain_ && before) playTime_->setCurrentIndex(static_cast<int>(std::size(kPlayTimes)) - 1);
}

/// Choosing a play time ticks "Always play again".
void CProgramOptions::OnPlayTimeChosen() {
  ReadControls();
  alwaysPlayAgain_ = true;
  WriteControls();
}

/// The speed group's caption names the slider's position.
void CProgramOptions::ShowSpeed() {
  speedGroup_->setTitle(QStringLiteral("Play Speed        %1  ").arg(speed_->value()));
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
  settings_.useall = useAll_->isChecked();
  SaveSettings();
  if (services_.requestRecompute) services_.requestRecompute();
  ReadControls();
  QDialog::accept();
}

/// Writes every value the controls show to the settings file; a list without
/// a selection is written as -1.
void CProgramOptions::SaveSettings() {
  ReadControls();
  Settings values;
  values.PlaySpeed = speed_->value();
  values.AlwaysHint = alwaysHint_;
  values.MinimizeToTray = minimizeToTray_;
  values.AlwaysOnTop = alwaysOnTop_;
  values.AlwaysPlayAgain = alwaysPlayAgain_;
  values.PlayTime = playTime_->currentIndex();
  values.PlaySoundOnStart2 = playSoundOnStart_;
  values.SoundFile = FromQt(soundFile_);
  values.useall = settings_.useall;
  values.lines = lines_->currentIndex();
  values.betper = bet_->currentIndex();
  CConfig config(settingsPath_);
  // A failed write is not reported: the reload after OK shows what the file holds.
  static_cast<void>(trufflo::SaveSettings(values, config));
}

}  // namespace trufflo
