#include "ui/settings/settings.h"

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

bool SaveSettings(const Settings& settings, CConfig& config) {
  bool ok = true;
  ok &= config.WriteInt("SPEED", "PlaySpeed:", settings.PlaySpeed);
  ok &= config.WriteInt("GENERAL", "AlwaysHint:", settings.AlwaysHint ? 1 : 0);
  ok &= config.WriteInt("GENERAL", "MinimizeToTray:", settings.MinimizeToTray ? 1 : 0);
  ok &= config.WriteInt("GENERAL", "AlwaysOnTop:", settings.AlwaysOnTop ? 1 : 0);
  ok &= config.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", settings.AlwaysPlayAgain ? 1 : 0);
  ok &= config.WriteInt("AUTO-PLAY", "PlayTime:", settings.PlayTime);
  ok &= config.WriteInt("SOUND", "PlaySoundOnStart2:", settings.PlaySoundOnStart2 ? 1 : 0);
  ok &= config.WriteString("SOUND", "SoundFile:", settings.SoundFile);
  ok &= config.WriteInt("GAME", "useall", settings.useall ? 1 : 0);
  ok &= config.WriteInt("GAME", "lines", settings.lines);
  ok &= config.WriteInt("GAME", "betper", settings.betper);
  return ok;
}

}  // namespace trufflo
