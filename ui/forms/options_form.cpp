#include "ui/forms/options_form.h"

#include <cstdio>
#include <iterator>

namespace trufflo {
namespace {

using K = ControlKind;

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

/// `index` when it names an entry of a list of `count`, else no selection.
int Selection(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}

}  // namespace

std::span<const ControlTemplate> ProgramOptionsControls() { return kControls; }

std::span<const ListEntries> ProgramOptionsLists() { return kLists; }

OptionsForm FormOf(const Settings& s) {
  OptionsForm f;
  f.alwaysOnTop = s.AlwaysOnTop;
  f.alwaysHint = s.AlwaysHint;
  f.minimizeToTray = s.MinimizeToTray;
  f.alwaysPlayAgain = s.AlwaysPlayAgain;
  f.playSoundOnStart = s.PlaySoundOnStart2;
  f.soundFile = s.SoundFile;
  f.playTime = Selection(s.PlayTime, std::size(kPlayTimes));
  f.lines = Selection(s.lines, std::size(kLines));
  f.bet = Selection(s.betper, std::size(kBets));
  f.speed = s.PlaySpeed;
  f.useAll = s.useall;
  return f;
}

Settings SettingsOf(const OptionsForm& f) {
  Settings s;
  s.PlaySpeed = f.speed;
  s.AlwaysHint = f.alwaysHint;
  s.MinimizeToTray = f.minimizeToTray;
  s.AlwaysOnTop = f.alwaysOnTop;
  s.AlwaysPlayAgain = f.alwaysPlayAgain;
  s.PlayTime = f.playTime;
  s.PlaySoundOnStart2 = f.playSoundOnStart;
  s.SoundFile = f.soundFile;
  s.useall = f.useAll;
  s.lines = f.lines;
  s.betper = f.bet;
  return s;
}

int RepairedPlaySpeed(int speed) {
  return speed < kFastestSpeed || speed > kSlowestSpeed ? Settings{}.PlaySpeed : speed;
}

std::string SpeedCaption(int speed) {
  char text[48];
  std::snprintf(text, sizeof text, "Play Speed        %d  ", speed);
  return text;
}

void OnAlwaysPlayAgainClicked(OptionsForm& form, bool before) {
  if (!form.alwaysPlayAgain && before) form.playTime = kNeverStopEntry;
}

void OnPlayTimeChosen(OptionsForm& form) { form.alwaysPlayAgain = true; }

}  // namespace trufflo
