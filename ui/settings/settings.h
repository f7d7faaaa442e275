#pragma once
// The user's options: one process-wide record, kept in "Zembrik.ini" beside
// the executable.
#include <cstdint>
#include <optional>
#include <string>

namespace trufflo {

class CConfig;

/// One step of the play-speed setting: AutoPlay's pace and the wait between
/// two actions are PlaySpeed x this many milliseconds.
inline constexpr std::uint32_t kPlayPaceUnitMs = 301;

struct Settings {
  int PlaySpeed = 4;           // 1 (fast) to 10 (slow): AutoPlay pace PlaySpeed x 301 ms
  bool AlwaysHint = true;      // hints without a button press; markers blink
  bool MinimizeToTray = false;
  bool AlwaysOnTop = true;
  bool AlwaysPlayAgain = true;
  int PlayTime = 6;            // 0..5: 1, 2, 4, 8, 16, 24 hours; 6: never stop
  bool PlaySoundOnStart2 = false;
  std::string SoundFile = "Zembrik.wav";
  bool useall = true;          // use a halo when any of the three places holds one
  int lines = 0;               // wanted lines 1..9; 0 keeps the game's
  int betper = 0;              // wanted bet 1..10; 0 keeps the game's
  friend bool operator==(const Settings&, const Settings&) = default;
};

/// The program's one settings record, valid (defaults) before any load.
Settings& AppSettings();

/// Fills the record from the settings file, repairing out-of-range values.
/// Never fails: what cannot be read keeps its default.
void LoadSettings();
/// The same, into any record and from any file (for tests and tools).
void LoadSettings(Settings& into, const std::string& iniPath);

/// Whether the settings file asks for the diagnostic log ("Verbose:" 1 in
/// section DIAGNOSTICS, as --verbose does). Read only: the options dialog
/// neither shows nor writes it, so a file without it stays as it was.
bool DiagnosticsWanted(const std::string& iniPath);

/// The stop key's name as the settings file gives it ("StopKey:" in section
/// HOTKEY; "Pause" when missing), unchecked: the core reads it as a key
/// name and reports one that is none. Read only, as the diagnostics' key.
std::string StopKeySetting(const std::string& iniPath);

/// Writes all eleven keys of `settings` through `config`, section by section
/// (a new file gets SPEED, GENERAL, AUTO-PLAY, SOUND, GAME). Each key is
/// written whole or not at all; false when any write failed (SaveSettingsFile
/// also says why).
bool SaveSettings(const Settings& settings, CConfig& config);

/// Why the settings file could not be written: its path and the system's
/// reason ("Permission denied").
struct SaveFailure {
  std::string path;
  std::string reason;
};

/// Writes all keys of `settings` to the file at `path` as SaveSettings does;
/// nothing when every key was written, else the first failure's reason.
std::optional<SaveFailure> SaveSettingsFile(const Settings& settings, const std::string& path);

/// What the options dialog tells the user when OK could not save: the file's
/// path and the reason, and that the dialog stays open for another try. The
/// same text in every frontend.
std::string SaveFailureMessage(const SaveFailure& failure);

}  // namespace trufflo
