#pragma once
// The "Program options" dialog without a toolkit: template 130 (identifiers,
// controls, list entries), which setting each control shows, and the rules
// that keep the controls consistent. The frontends' dialogs read their
// controls into an OptionsForm, apply these rules and write it back.
#include <span>
#include <string>

#include "ui/forms/dialog_layout.h"
#include "ui/settings/settings.h"

namespace trufflo {

/// Control identifiers of template 130.
enum ProgramOptionsId : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdPlaySpeedGroup = 1001,
  kIdUseAll = 1012,
  kIdUseThird = 1013,
  kIdLines = 1014,
  kIdBet = 1015,
  kIdTestSound = 1036,
  kIdBrowseSound = 1037,
  kIdSoundFile = 1040,
  kIdPlayTime = 1041,
  kIdAlwaysPlayAgain = 1042,
  kIdAlwaysOnTop = 1043,
  kIdAlwaysHint = 1044,
  kIdPlaySpeed = 1045,
  kIdPlaySoundOnStart = 1047,
  kIdDefault = 1161,
  kIdMinimizeToTray = 1263,
};

inline constexpr int kProgramOptionsTemplate = 130;
inline constexpr const char* kProgramOptionsCaption = "Program options";
/// The dialog's client size in dialog units.
inline constexpr int kProgramOptionsWidth = 214;
inline constexpr int kProgramOptionsHeight = 225;

/// Icons on the test and browse buttons: a play triangle and an open folder (16 x 16).
inline constexpr int kPlayIconId = 133;
inline constexpr int kFolderIconId = 134;

/// The slider's range: fast to slow.
inline constexpr int kFastestSpeed = 1;
inline constexpr int kSlowestSpeed = 10;
/// The Play Time entry that sets no limit.
inline constexpr int kNeverStopEntry = 6;

/// Template 130's controls in template order (also tab and stacking order).
std::span<const ControlTemplate> ProgramOptionsControls();
/// The entries of the Play Time, Lines and Bet lists.
std::span<const ListEntries> ProgramOptionsLists();

/// What the dialog's controls hold. Selections are list indexes, -1 for none.
struct OptionsForm {
  bool alwaysOnTop = false;
  bool alwaysHint = false;
  bool minimizeToTray = false;
  bool alwaysPlayAgain = false;
  bool playSoundOnStart = false;
  std::string soundFile;
  int playTime = -1;
  int lines = -1;
  int bet = -1;
  int speed = kFastestSpeed;
  bool useAll = true;
  friend bool operator==(const OptionsForm&, const OptionsForm&) = default;
};

/// The controls showing `s`: a value outside its list selects nothing.
OptionsForm FormOf(const Settings& s);
/// The values OK writes: every control as it stands (-1 for a list without a
/// selection), and `useall` from "use all".
Settings SettingsOf(const OptionsForm& form);
/// The record's PlaySpeed as the slider can show it: out of 1..10 gives the default.
int RepairedPlaySpeed(int speed);
/// The caption of the Play Speed group for slider position `speed`.
std::string SpeedCaption(int speed);
/// After "Always play again" was clicked (it was `before`): unticking it drops
/// a play-time limit.
void OnAlwaysPlayAgainClicked(OptionsForm& form, bool before);
/// After a Play Time entry was chosen: a limit needs "Always play again".
void OnPlayTimeChosen(OptionsForm& form);
/// The sound file, test and browse controls are usable only with the start-up sound on.
constexpr bool SoundControlsEnabled(const OptionsForm& form) { return form.playSoundOnStart; }
/// The Play Time list is usable only with "Always play again" ticked.
constexpr bool PlayTimeEnabled(const OptionsForm& form) { return form.alwaysPlayAgain; }

}  // namespace trufflo
