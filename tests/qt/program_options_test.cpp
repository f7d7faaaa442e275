#include "frontend/qt/program_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/qt/qt_print.h"
#include "tests/settings/print_settings.h"
#include "tests/settings/temp_dir.h"
#include "ui/settings/config.h"

namespace trufflo {
namespace {

using testing::ReadBytes;
using testing::TempDir;

const char* const kSpeedCaption4 = "Play Speed        4  ";
constexpr const char* kAppDir = "/opt/trufflo";

class ProgramOptionsTest : public ::testing::Test {
 protected:
  /// The dialog over record_, as the options command opens it.
  CProgramOptions& Open() {
    CProgramOptions::Services services;
    services.playSound = [this](const std::string& path) {
      played_.push_back(path);
      return true;
    };
    services.requestRecompute = [this] { ++recomputes_; };
    services.chooseSoundFile = [this] {
      ++browses_;
      return chosenFile_;
    };
    services.showError = [this](const std::string& message) { errors_.push_back(message); };
    services.appDirectory = kAppDir;
    dialog_ = std::make_unique<CProgramOptions>(record_, iniPath_, std::move(services));
    dialog_->show();
    return *dialog_;
  }

  /// Control `id` of the open dialog as the class it must be.
  template <typename T>
  T& Get(int id) {
    auto* control = qobject_cast<T*>(DialogItem(*dialog_, id));
    if (control == nullptr) throw std::runtime_error("no control " + std::to_string(id) + " of that class");
    return *control;
  }

  /// The user picks entry `index` from a list.
  void Pick(int id, int index) {
    auto& list = Get<QComboBox>(id);
    list.setCurrentIndex(index);
    emit list.activated(index);
  }

  /// The settings file as the next load reads it.
  Settings Saved() const {
    Settings s;
    LoadSettings(s, iniPath_);
    return s;
  }

  /// Whether OK has created the settings file.
  bool FileWritten() const { return std::filesystem::exists(iniPath_); }

  /// What the controls show, in the record's terms.
  Settings Shown() {
    Settings s;
    s.PlaySpeed = Get<QSlider>(kIdPlaySpeed).value();
    s.AlwaysHint = Get<QCheckBox>(kIdAlwaysHint).isChecked();
    s.MinimizeToTray = Get<QCheckBox>(kIdMinimizeToTray).isChecked();
    s.AlwaysOnTop = Get<QCheckBox>(kIdAlwaysOnTop).isChecked();
    s.AlwaysPlayAgain = Get<QCheckBox>(kIdAlwaysPlayAgain).isChecked();
    s.PlayTime = Get<QComboBox>(kIdPlayTime).currentIndex();
    s.PlaySoundOnStart2 = Get<QCheckBox>(kIdPlaySoundOnStart).isChecked();
    s.SoundFile = Get<QLineEdit>(kIdSoundFile).text().toStdString();
    s.useall = Get<QRadioButton>(kIdUseAll).isChecked();
    s.lines = Get<QComboBox>(kIdLines).currentIndex();
    s.betper = Get<QComboBox>(kIdBet).currentIndex();
    return s;
  }

  /// Whether the sound file, test and browse controls are all enabled
  /// (true) or all disabled (false); fails when they differ.
  bool SoundControlsEnabled() {
    const bool edit = Get<QLineEdit>(kIdSoundFile).isEnabled();
    EXPECT_EQ(Get<QPushButton>(kIdTestSound).isEnabled(), edit);
    EXPECT_EQ(Get<QPushButton>(kIdBrowseSound).isEnabled(), edit);
    return edit;
  }

  /// The caption of the speed slider's group box.
  QString SpeedCaption() { return Get<QGroupBox>(kIdPlaySpeedGroup).title(); }

  TempDir dir_;
  std::string iniPath_ = (dir_ / "Zembrik.ini").string();
  Settings record_;
  std::unique_ptr<CProgramOptions> dialog_;
  std::vector<std::string> played_;
  int recomputes_ = 0;
  int browses_ = 0;
  std::optional<std::string> chosenFile_;
  std::vector<std::string> errors_;  // what OK told the user
};

// Every control of template 130 in template order: identifier, widget class,
// text, and whether Tab reaches it.
struct ExpectedControl {
  int id;
  const char* className;
  const char* text;
  bool tabStop;
};
const ExpectedControl kExpected[] = {
    {1, "QPushButton", "OK", true},
    {2, "QPushButton", "Cancel", true},
    {1036, "QPushButton", "", true},
    {1037, "QPushButton", "", true},
    {1045, "QSlider", "Slider1", true},
    {1001, "QGroupBox", kSpeedCaption4, false},
    {1040, "QLineEdit", "Zembrik.wav", true},
    {1044, "QCheckBox", "Always hint", true},
    {1043, "QCheckBox", "Always on top", true},
    {-1, "QGroupBox", "Auto play", false},
    {-1, "QGroupBox", "General", false},
    {-1, "QGroupBox", "Sound", false},
    {1041, "QComboBox", "Never Stop", true},
    {-1, "QLabel", "Play Time", false},
    {1042, "QCheckBox", "Always play again", true},
    {1047, "QCheckBox", "Play sound on startup", true},
    {1161, "QPushButton", "Default", true},
    {1263, "QCheckBox", "Minimize to tray", true},
    {-1, "QLabel", "slow", false},
    {-1, "QLabel", "fast", false},
    {-1, "QGroupBox", "Halo options", false},
    {1012, "QRadioButton", "use all", false},
    {1013, "QRadioButton", "only use third halo (reserves 2)", false},
    {-1, "QGroupBox", "Betting", false},
    {1014, "QComboBox", "Current", true},
    {-1, "QLabel", "Lines", false},
    {1015, "QComboBox", "Current", true},
    {-1, "QLabel", "Bet", false},
};

TEST_F(ProgramOptionsTest, ControlsIdentifiersAndTextsInTemplateOrder) {
  CProgramOptions& dialog = Open();
  EXPECT_EQ(dialog.windowTitle(), "Program options");
  const std::vector<QWidget*> controls = DialogControls(dialog);
  ASSERT_EQ(controls.size(), std::size(kExpected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const QWidget& w = *controls[i];
    const ExpectedControl& e = kExpected[i];
    SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(e.id) + ")");
    EXPECT_EQ(ControlId(w), e.id);
    EXPECT_EQ(w.objectName(), e.id == -1 ? QString() : QString::number(e.id));
    EXPECT_STREQ(w.metaObject()->className(), e.className);
    EXPECT_EQ(ControlText(w), e.text);
    EXPECT_EQ((w.focusPolicy() & Qt::TabFocus) != 0, e.tabStop);
  }
  // Radio buttons take the focus when clicked, though Tab passes them by.
  EXPECT_EQ(Get<QRadioButton>(kIdUseAll).focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);
  EXPECT_TRUE(Get<QPushButton>(kIdOk).isDefault());
  EXPECT_FALSE(Get<QComboBox>(kIdPlayTime).isEditable());
  EXPECT_TRUE(Get<QComboBox>(kIdLines).isEditable());
  EXPECT_TRUE(Get<QComboBox>(kIdBet).isEditable());
  EXPECT_EQ(Get<QSlider>(kIdPlaySpeed).tickPosition(), QSlider::TicksBothSides);
  EXPECT_EQ(Get<QSlider>(kIdPlaySpeed).tickInterval(), 1);
}

TEST_F(ProgramOptionsTest, ListEntries) {
  Open();
  auto entries = [&](int id) {
    QStringList texts;
    const QComboBox& list = Get<QComboBox>(id);
    for (int i = 0; i < list.count(); ++i) texts.append(list.itemText(i));
    return texts;
  };
  EXPECT_EQ(entries(kIdPlayTime),
            QStringList({"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"}));
  EXPECT_EQ(entries(kIdLines), QStringList({"Current", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(entries(kIdBet), QStringList({"Current", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(ProgramOptionsTest, ModalFrameWithoutCloseBoxAndFixedSize) {
  CProgramOptions& dialog = Open();
  EXPECT_TRUE(dialog.isModal());
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(ProgramOptionsTest, GeometryIsTheTemplateInTheDialogFontsBaseUnits) {
  CProgramOptions& dialog = Open();
  // "MS Sans Serif" is not on this machine; Liberation Sans at 8 points
  // (96 dpi) stands in, 6 pixels per 4 units across and 12 per 8 down.
  EXPECT_EQ(QFontInfo(dialog.font()).family(), "Liberation Sans");
  const DialogBaseUnits base = BaseUnitsOf(dialog.font());
  ASSERT_EQ(base, (DialogBaseUnits{6, 12}));
  EXPECT_EQ(dialog.size(), QSize(321, 338));  // 214 x 225 units
  EXPECT_EQ(Get<QPushButton>(kIdOk).geometry(), QRect(35, 306, 75, 21));
  EXPECT_EQ(Get<QSlider>(kIdPlaySpeed).geometry(), QRect(56, 156, 210, 21));
  EXPECT_EQ(Get<QCheckBox>(kIdMinimizeToTray).geometry(), QRect(20, 57, 107, 12));

  const std::vector<QWidget*> controls = DialogControls(dialog);
  const auto& t = ProgramOptionsTemplate();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QRect expected = MapDialogRect(t.controls[i].rect, base);
    // A drop-down list's template height is its dropped height; closed, it
    // is as high as the toolkit makes it.
    if (auto* list = qobject_cast<QComboBox*>(controls[i])) expected.setHeight(list->sizeHint().height());
    EXPECT_EQ(controls[i]->geometry(), expected) << "control " << i << " (" << t.controls[i].id << ")";
  }
  // Dropped, the Play Time list (60 units) scrolls; the betting lists show
  // all their entries.
  EXPECT_LT(Get<QComboBox>(kIdPlayTime).maxVisibleItems(), 7);
  EXPECT_GE(Get<QComboBox>(kIdLines).maxVisibleItems(), 10);
  EXPECT_GE(Get<QComboBox>(kIdBet).maxVisibleItems(), 11);
}

TEST_F(ProgramOptionsTest, ClicksReachEveryControlThroughGroupBoxesAndLabels) {
  CProgramOptions& dialog = Open();
  for (QWidget* control : DialogControls(dialog)) {
    if (qobject_cast<QGroupBox*>(control) != nullptr || qobject_cast<QLabel*>(control) != nullptr) continue;
    QWidget* hit = dialog.childAt(control->geometry().center());
    EXPECT_TRUE(hit == control || control->isAncestorOf(hit)) << "control " << ControlId(*control);
  }
  // A click on the box of "Always on top", inside the "General" group box.
  auto& onTop = Get<QCheckBox>(kIdAlwaysOnTop);
  QWidget* hit = dialog.childAt(onTop.geometry().topLeft() + QPoint(6, onTop.height() / 2));
  ASSERT_EQ(hit, &onTop);
  QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(6, onTop.height() / 2));
  EXPECT_FALSE(onTop.isChecked());
}

TEST_F(ProgramOptionsTest, TabVisitsTheTabStopsInTemplateOrder) {
  record_.PlaySoundOnStart2 = true;  // every tab stop enabled
  CProgramOptions& dialog = Open();
  QApplication::setActiveWindow(&dialog);
  ASSERT_EQ(dialog.focusWidget(), &Get<QPushButton>(kIdOk));
  std::vector<int> visited;
  for (int i = 0; i < 15; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = dialog.focusWidget();
    // An editable list's edit field holds the focus for its list.
    while (focus != nullptr && ControlId(*focus) == -1 && focus->parentWidget() != &dialog) {
      focus = focus->parentWidget();
    }
    visited.push_back(focus ? ControlId(*focus) : 0);
  }
  EXPECT_EQ(visited, (std::vector<int>{2, 1036, 1037, 1045, 1040, 1044, 1043, 1041, 1042, 1047, 1161, 1263, 1014,
                                       1015, 1}));
}

TEST_F(ProgramOptionsTest, DefaultRecordIsShownAsTheDefaults) {
  Open();
  EXPECT_EQ(Shown(), Settings{});
  EXPECT_EQ(Get<QComboBox>(kIdPlayTime).currentText(), "Never Stop");
  EXPECT_TRUE(Get<QComboBox>(kIdPlayTime).isEnabled());
  EXPECT_FALSE(SoundControlsEnabled());
  EXPECT_EQ(SpeedCaption(), kSpeedCaption4);
  EXPECT_FALSE(Get<QRadioButton>(kIdUseThird).isChecked());
  EXPECT_EQ(Get<QComboBox>(kIdLines).currentText(), "Current");
  EXPECT_EQ(Get<QComboBox>(kIdBet).currentText(), "Current");
  EXPECT_EQ(Get<QPushButton>(kIdTestSound).icon().availableSizes().value(0), QSize(16, 16));
  EXPECT_EQ(Get<QPushButton>(kIdBrowseSound).icon().availableSizes().value(0), QSize(16, 16));
  EXPECT_FALSE(FileWritten());
}

TEST_F(ProgramOptionsTest, ShowsEveryValueOfTheRecord) {
  record_ = {9, false, true, false, true, 2, true, "C:\\Sounds\\a.wav", false, 9, 10};
  Open();
  EXPECT_EQ(Shown(), record_);
  EXPECT_TRUE(SoundControlsEnabled());
  EXPECT_TRUE(Get<QRadioButton>(kIdUseThird).isChecked());
  EXPECT_EQ(SpeedCaption(), "Play Speed        9  ");
  EXPECT_EQ(Get<QComboBox>(kIdBet).currentText(), "10");
}

TEST_F(ProgramOptionsTest, EdgeValuesOfTheRecord) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> record;
    std::function<void(Settings&)> shown;  // changes from the record
    int repairedSpeed;                     // the record's PlaySpeed afterwards
  };
  const Case cases[] = {
      {"speed 0", [](Settings& s) { s.PlaySpeed = 0; }, [](Settings& s) { s.PlaySpeed = 4; }, 4},
      {"speed 11", [](Settings& s) { s.PlaySpeed = 11; }, [](Settings& s) { s.PlaySpeed = 4; }, 4},
      {"speed 1", [](Settings& s) { s.PlaySpeed = 1; }, [](Settings&) {}, 1},
      {"speed 10", [](Settings& s) { s.PlaySpeed = 10; }, [](Settings&) {}, 10},
      {"play time 9", [](Settings& s) { s.PlayTime = 9; }, [](Settings& s) { s.PlayTime = -1; }, 4},
      {"play time -1", [](Settings& s) { s.PlayTime = -1; }, [](Settings&) {}, 4},
      {"lines 10, bet 11",
       [](Settings& s) {
         s.lines = 10;
         s.betper = 11;
       },
       [](Settings& s) {
         s.lines = -1;
         s.betper = -1;
       },
       4},
      {"empty sound file", [](Settings& s) { s.SoundFile.clear(); }, [](Settings&) {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_ = Settings{};
    c.record(record_);
    Settings expected = record_;
    c.shown(expected);
    Open();
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(SpeedCaption(), QStringLiteral("Play Speed        %1  ").arg(expected.PlaySpeed));
    EXPECT_EQ(record_.PlaySpeed, c.repairedSpeed);
    dialog_->reject();
  }
  EXPECT_FALSE(FileWritten());
}

TEST_F(ProgramOptionsTest, SpeedCaptionFollowsTheSliderWhichStaysWithinOneToTen) {
  Open();
  auto& slider = Get<QSlider>(kIdPlaySpeed);
  struct Step {
    std::function<void()> act;
    int position;
  };
  const Step steps[] = {
      {[&] { QTest::keyClick(&slider, Qt::Key_End); }, 10},
      {[&] { QTest::keyClick(&slider, Qt::Key_Right); }, 10},
      {[&] { slider.setValue(11); }, 10},
      {[&] { QTest::keyClick(&slider, Qt::Key_Left); }, 9},
      {[&] { QTest::keyClick(&slider, Qt::Key_Home); }, 1},
      {[&] { QTest::keyClick(&slider, Qt::Key_Left); }, 1},
      {[&] { slider.setValue(0); }, 1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(slider.value(), step.position);
    EXPECT_EQ(SpeedCaption(), QStringLiteral("Play Speed        %1  ").arg(step.position));
  }
}

TEST_F(ProgramOptionsTest, StartUpSoundTickEnablesTheSoundControls) {
  Open();
  auto& playSound = Get<QCheckBox>(kIdPlaySoundOnStart);
  playSound.click();
  EXPECT_TRUE(SoundControlsEnabled());
  playSound.click();
  EXPECT_FALSE(SoundControlsEnabled());
  // Disabled, the test button plays nothing.
  Get<QPushButton>(kIdTestSound).click();
  EXPECT_TRUE(played_.empty());
}

TEST_F(ProgramOptionsTest, UntickingPlayAgainDropsThePlayTimeLimit) {
  Open();
  auto& playAgain = Get<QCheckBox>(kIdAlwaysPlayAgain);
  auto& playTime = Get<QComboBox>(kIdPlayTime);
  playTime.setFocus();
  QTest::keyClicks(&playTime, "2");  // "2 hour"
  ASSERT_EQ(playTime.currentIndex(), 1);
  EXPECT_TRUE(playAgain.isChecked());

  playAgain.click();
  EXPECT_EQ(playTime.currentText(), "Never Stop");
  EXPECT_FALSE(playTime.isEnabled());
  QTest::keyClicks(&playTime, "8");  // a disabled list takes no choice
  EXPECT_EQ(playTime.currentText(), "Never Stop");

  Get<QPushButton>(kIdOk).click();
  const std::string file = ReadBytes(iniPath_);
  EXPECT_NE(file.find("PlayTime:=6"), std::string::npos) << file;
  EXPECT_NE(file.find("AlwaysPlayAgain:=0"), std::string::npos) << file;

  // Ticking it again makes the list usable and keeps "Never Stop".
  playAgain.click();
  EXPECT_TRUE(playTime.isEnabled());
  EXPECT_EQ(playTime.currentText(), "Never Stop");
}

TEST_F(ProgramOptionsTest, ChoosingAPlayTimeTicksPlayAgain) {
  Open();
  auto& playAgain = Get<QCheckBox>(kIdAlwaysPlayAgain);
  auto& playTime = Get<QComboBox>(kIdPlayTime);
  playTime.setFocus();
  QTest::keyClicks(&playTime, "8");
  EXPECT_EQ(playTime.currentText(), "8 hour");
  EXPECT_TRUE(playAgain.isChecked());

  // Should the list be usable while the box is unticked, a choice ticks it.
  playAgain.setChecked(false);
  playTime.setEnabled(true);
  QTest::keyClick(&playTime, Qt::Key_Up);
  EXPECT_EQ(playTime.currentText(), "4 hour");
  EXPECT_TRUE(playAgain.isChecked());
}

TEST_F(ProgramOptionsTest, LimitThatRanOutKeepsItsEntryInADisabledList) {
  // The play controller turns play-again off when the limit runs out.
  record_.PlayTime = 2;
  record_.AlwaysPlayAgain = false;
  Open();
  auto& playTime = Get<QComboBox>(kIdPlayTime);
  EXPECT_EQ(playTime.currentText(), "4 hour");
  EXPECT_FALSE(playTime.isEnabled());
  EXPECT_FALSE(Get<QCheckBox>(kIdAlwaysPlayAgain).isChecked());

  Get<QPushButton>(kIdOk).click();
  const Settings saved = Saved();
  EXPECT_EQ(saved.PlayTime, 2);
  EXPECT_TRUE(saved.AlwaysPlayAgain);  // a limit forces play-again on load
}

TEST_F(ProgramOptionsTest, DefaultChangesOnlyTheControls) {
  record_ = {9, false, true, false, true, 2, true, "a.wav", false, 9, 10};
  const Settings before = record_;
  Open();
  Get<QPushButton>(kIdDefault).click();
  EXPECT_EQ(Shown(), Settings{});
  EXPECT_EQ(SpeedCaption(), kSpeedCaption4);
  EXPECT_FALSE(SoundControlsEnabled());
  EXPECT_TRUE(Get<QComboBox>(kIdPlayTime).isEnabled());
  EXPECT_EQ(record_, before);

  Get<QPushButton>(kIdCancel).click();
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(record_, before);
  EXPECT_FALSE(FileWritten());
}

TEST_F(ProgramOptionsTest, DefaultThenOkWritesExactlyTheDefaults) {
  record_ = {9, false, true, false, true, 2, true, "a.wav", false, 9, 10};
  Open();
  Get<QPushButton>(kIdDefault).click();
  Get<QPushButton>(kIdOk).click();
  EXPECT_EQ(Saved(), Settings{});
  CConfig reference((dir_ / "reference.ini").string());
  ASSERT_TRUE(SaveSettings(Settings{}, reference));
  EXPECT_EQ(ReadBytes(iniPath_), ReadBytes(reference.Path()));
}

TEST_F(ProgramOptionsTest, OkWritesWhatTheControlsShowAndKeepsOnlyUseAllInTheRecord) {
  const Settings before = record_;
  Open();
  Get<QCheckBox>(kIdAlwaysHint).click();
  Get<QCheckBox>(kIdMinimizeToTray).click();
  Get<QCheckBox>(kIdAlwaysOnTop).click();
  Get<QCheckBox>(kIdPlaySoundOnStart).click();
  auto& edit = Get<QLineEdit>(kIdSoundFile);
  edit.clear();
  QTest::keyClicks(&edit, "sounds/ding.wav");
  QTest::keyClick(&Get<QSlider>(kIdPlaySpeed), Qt::Key_End);
  Pick(kIdPlayTime, 5);
  Pick(kIdLines, 9);
  Pick(kIdBet, 10);
  Get<QRadioButton>(kIdUseThird).click();
  EXPECT_FALSE(Get<QRadioButton>(kIdUseAll).isChecked());

  Get<QPushButton>(kIdOk).click();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(recomputes_, 1);
  EXPECT_EQ(Saved(), (Settings{10, false, true, false, true, 5, true, "sounds/ding.wav", false, 9, 10}));
  Settings expectedRecord = before;
  expectedRecord.useall = false;
  EXPECT_EQ(record_, expectedRecord);
}

TEST_F(ProgramOptionsTest, ListsWithoutASelectionAreSavedAsMinusOne) {
  record_.PlayTime = 9;
  record_.lines = 5;
  record_.betper = 3;
  Open();
  // Text typed into a betting list is no selection.
  for (int id : {kIdLines, kIdBet}) {
    QLineEdit* edit = Get<QComboBox>(id).lineEdit();
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, "7");
  }
  Get<QPushButton>(kIdOk).click();
  const std::string file = ReadBytes(iniPath_);
  for (const char* line : {"PlayTime:=-1", "lines=-1", "betper=-1"}) {
    EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
  }
  const Settings saved = Saved();
  EXPECT_EQ(saved.PlayTime, -1);
  EXPECT_TRUE(saved.AlwaysPlayAgain);
  EXPECT_EQ(saved.lines, 0);
  EXPECT_EQ(saved.betper, 0);
}

TEST_F(ProgramOptionsTest, CancelAndEscapeChangeNothing) {
  const std::function<void(CProgramOptions&)> closers[] = {
      [this](CProgramOptions&) { Get<QPushButton>(kIdCancel).click(); },
      [](CProgramOptions& d) { QTest::keyClick(&d, Qt::Key_Escape); },
  };
  for (const auto& close : closers) {
    record_ = Settings{};
    CProgramOptions& dialog = Open();
    Get<QPushButton>(kIdDefault).click();
    Get<QCheckBox>(kIdAlwaysHint).click();
    Get<QRadioButton>(kIdUseThird).click();
    Pick(kIdLines, 3);
    close(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record_, Settings{});
  }
  EXPECT_EQ(recomputes_, 0);
  EXPECT_FALSE(FileWritten());
}

// An OK that cannot save says where and why, and leaves the dialog open with
// the record as it was; once the cause is gone, the next OK saves and closes.
TEST_F(ProgramOptionsTest, FailedWriteKeepsTheDialogOpenUntilAnOkSaves) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    fs::path file;
    std::function<void(const fs::path&)> breakIt, fixIt;
    const char* reason;
  };
  const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const Case cases[] = {
      {"its folder is missing", dir_ / "missing" / "Zembrik.ini", [](const fs::path&) {},
       [](const fs::path& f) { fs::create_directory(f.parent_path()); }, "No such file or directory"},
      {"the file is read-only", dir_ / "Zembrik.ini",
       [&](const fs::path& f) {
         testing::WriteBytes(f, "[GAME]\nuseall=1\n");
         fs::permissions(f, noWrite, fs::perm_options::remove);
       },
       [&](const fs::path& f) { fs::permissions(f, fs::perms::owner_write, fs::perm_options::add); },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    iniPath_ = c.file.string();
    c.breakIt(c.file);
    record_ = Settings{};
    recomputes_ = 0;
    errors_.clear();
    Open();
    Get<QRadioButton>(kIdUseThird).click();
    Get<QPushButton>(kIdOk).click();
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected) << "not ended";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(iniPath_), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0], SaveFailureMessage(SaveFailure{iniPath_, c.reason}));
    EXPECT_TRUE(record_.useall) << "the record waits for a save";
    EXPECT_EQ(recomputes_, 0);
    EXPECT_FALSE(Get<QRadioButton>(kIdUseAll).isChecked()) << "the user's choice is still shown";

    c.fixIt(c.file);
    Get<QPushButton>(kIdOk).click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(errors_.size(), 1u) << "nothing more to tell";
    EXPECT_FALSE(record_.useall);
    EXPECT_EQ(recomputes_, 1);
    EXPECT_FALSE(Saved().useall) << "written";
  }
}

TEST_F(ProgramOptionsTest, TestButtonPlaysTheTypedFileResolvedAgainstTheProgramsDirectory) {
  struct Case {
    const char* typed;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {"Zembrik.wav", {"/opt/trufflo/Zembrik.wav"}},
      {"", {}},
      {"/srv/sounds/a.wav", {"/srv/sounds/a.wav"}},
      {"sub/b.wav", {"/opt/trufflo/sub/b.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    record_.PlaySoundOnStart2 = true;
    Open();
    played_.clear();
    auto& edit = Get<QLineEdit>(kIdSoundFile);
    edit.clear();
    QTest::keyClicks(&edit, c.typed);
    Get<QPushButton>(kIdTestSound).click();
    EXPECT_EQ(played_, c.played);
  }
  EXPECT_FALSE(FileWritten());
}

TEST_F(ProgramOptionsTest, BrowseShowsTheChosenPathAndCancellingKeepsTheText) {
  record_.PlaySoundOnStart2 = true;
  Open();
  auto& edit = Get<QLineEdit>(kIdSoundFile);
  chosenFile_.reset();
  Get<QPushButton>(kIdBrowseSound).click();
  EXPECT_EQ(browses_, 1);
  EXPECT_EQ(edit.text(), "Zembrik.wav");

  chosenFile_ = "/home/u/Music/fanfare.wav";
  Get<QPushButton>(kIdBrowseSound).click();
  EXPECT_EQ(edit.text(), "/home/u/Music/fanfare.wav");
  Get<QPushButton>(kIdOk).click();
  EXPECT_EQ(Saved().SoundFile, "/home/u/Music/fanfare.wav");
}

// The file dialog starts Qt's file-information thread, which hands its
// results to the main thread inside Qt's own, uninstrumented code; under
// ThreadSanitizer that hand-over shows as a race between two Qt frames, so
// the tests that open a real file dialog do not run there.
#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

TEST(SoundFileDialogTest, OffersWavFilesFromTheCurrentDirectory) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "Qt's file-information thread is not instrumented";
  const std::unique_ptr<QFileDialog> dialog = MakeSoundFileDialog();
  EXPECT_EQ(dialog->directory().absolutePath(), QDir::current().absolutePath());
  EXPECT_EQ(dialog->nameFilters(), QStringList({"*.wav"}));
  EXPECT_EQ(dialog->defaultSuffix(), "wav");
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);  // a name may be typed that is not there yet
  EXPECT_EQ(dialog->parentWidget(), nullptr);
}

TEST(SoundFileDialogTest, ReturnsTheFullPathOfTheChosenFile) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "Qt's file-information thread is not instrumented";
  TempDir dir;
  const QString wav = QString::fromStdString((dir / "bell.wav").string());
  testing::WriteBytes(dir / "bell.wav", "RIFF");
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path().string()));

  // Answers the dialog once it runs: first a name without extension, which
  // gets the default one, then cancels a second run.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->selectFile("bell");
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept checks the name
  });
  const std::optional<std::string> chosen = BrowseForSoundFile();
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) qobject_cast<QDialog*>(dialog)->reject();
  });
  const std::optional<std::string> cancelled = BrowseForSoundFile();
  QDir::setCurrent(before);

  EXPECT_EQ(chosen, std::optional<std::string>(wav.toStdString()));
  EXPECT_EQ(cancelled, std::nullopt);
}

}  // namespace
}  // namespace trufflo
