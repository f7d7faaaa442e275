#include "ui/settings/settings.h"

#include <utility>

#include "ui/settings/config.h"

namespace trufflo {
namespace {

void LoadFrom(Settings& s, const CConfig& config) {
  s.PlaySpeed = config.GetInt("SPEED", "PlaySpeed:", 4);
  s.AlwaysHint = config.GetInt("GENERAL", "AlwaysHint:", 1) != 0;
  s.MinimizeToTray = config.GetInt("GENERAL", "MinimizeToTray:", 0) != 0;
  s.AlwaysOnTop = config.GetInt("GENERAL", "AlwaysOnTop:", 1) != 0;
  s.AlwaysPlayAgain = config.GetInt("AUTO-PLAY", "AlwaysPlayAgain:", 1) != 0;
  s.PlayTime = config.GetInt("AUTO-PLAY", "PlayTime:", 6);
  s.PlaySoundOnStart2 = config.GetInt("SOUND", "PlaySoundOnStart2:", 0) != 0;
  s.SoundFile = config.GetString("SOUND", "SoundFile:", "Zembrik.wav");
  s.useall = config.GetInt("GAME", "useall", 1) != 0;
  s.lines = config.GetInt("GAME", "lines", 0);
  if (s.lines > 9 || s.lines < 0) s.lines = 0;
  s.betper = config.GetInt("GAME", "betper", 0);
  if (s.betper > 10 || s.betper < 0) s.betper = 0;
  if (s.PlaySpeed < 1 || s.PlaySpeed > 10) s.PlaySpeed = 4;
  // A play-time limit (or a value saved without a choice) only makes sense
  // when AutoPlay goes on from game to game.
  if (s.PlayTime < 6 && !s.AlwaysPlayAgain) s.AlwaysPlayAgain = true;
}

}  // namespace

Settings& AppSettings() {
  static Settings settings;
  return settings;
}

void LoadSettings() {
  CConfig config;
  LoadFrom(AppSettings(), config);
}

void LoadSettings(Settings& into, const std::string& iniPath) {
  CConfig config(iniPath);
  LoadFrom(into, config);
}

bool DiagnosticsWanted(const std::string& iniPath) {
  CConfig config(iniPath);
  return config.GetInt("DIAGNOSTICS", "Verbose:", 0) != 0;
}

std::string StopKeySetting(const std::string& iniPath) {
  CConfig config(iniPath);
  return config.GetString("HOTKEY", "StopKey:", "Pause");
}

namespace {

/// Writes every key; `onFailure` hears of each key that could not be written.
template <typename OnFailure>
bool WriteAll(const Settings& settings, CConfig& config, OnFailure&& onFailure) {
  bool ok = true;
  const auto note = [&](bool written) {
    if (!written) onFailure();
    ok &= written;
  };
  note(config.WriteInt("SPEED", "PlaySpeed:", settings.PlaySpeed));
  note(config.WriteInt("GENERAL", "AlwaysHint:", settings.AlwaysHint ? 1 : 0));
  note(config.WriteInt("GENERAL", "MinimizeToTray:", settings.MinimizeToTray ? 1 : 0));
  note(config.WriteInt("GENERAL", "AlwaysOnTop:", settings.AlwaysOnTop ? 1 : 0));
  note(config.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", settings.AlwaysPlayAgain ? 1 : 0));
  note(config.WriteInt("AUTO-PLAY", "PlayTime:", settings.PlayTime));
  note(config.WriteInt("SOUND", "PlaySoundOnStart2:", settings.PlaySoundOnStart2 ? 1 : 0));
  note(config.WriteString("SOUND", "SoundFile:", settings.SoundFile));
  note(config.WriteInt("GAME", "useall", settings.useall ? 1 : 0));
  note(config.WriteInt("GAME", "lines", settings.lines));
  note(config.WriteInt("GAME", "betper", settings.betper));
  return ok;
}

}  // namespace

bool SaveSettings(const Settings& settings, CConfig& config) {
  return WriteAll(settings, config, [] {});
}

std::optional<SaveFailure> SaveSettingsFile(const Settings& settings, const std::string& path) {
  CConfig config(path);
  std::optional<SaveFailure> failure;
  WriteAll(settings, config, [&] {
    if (failure) return;
    std::string reason = config.LastWriteError().message();
    // Some systems' texts end in a line break.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
      reason.pop_back();
    failure = SaveFailure{path, std::move(reason)};
  });
  return failure;
}

std::string SaveFailureMessage(const SaveFailure& failure) {
  return "The options could not be saved to\n" + failure.path + "\n\n" + failure.reason +
         "\n\nMake the file and its folder writable, then press OK again, or press Cancel.";
}

}  // namespace trufflo
