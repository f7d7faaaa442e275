#include "app/core/main_window_logic.h"

#include <cstdlib>
#include <ctime>

#include "app/core/commands.h"
#include "platform/log.h"
#include "ui/forms/skin_looks.h"
#include "ui/settings/paths.h"

namespace trufflo {

WindowAction ActionOf(int commandId) {
  switch (commandId) {
    case kAutoPlayButton: return WindowAction::AutoPlay;
    case kShowHintButton: return WindowAction::ShowHint;
    case kPlayHintButton: return WindowAction::PlayHint;
    case kCollapseButton: return WindowAction::Collapse;
    case kDefaultButtonCommand: return WindowAction::DefaultButton;
    case kProgramOptions:
    case kTrayOptions: return WindowAction::ProgramOptions;
    case kAbout: return WindowAction::About;
    case kHistory: return WindowAction::History;
    case kTrayRestore: return WindowAction::Restore;
    case kCloseCommand:
    case kAppExit: return WindowAction::Close;
    case kRequestFeature:
    case kWebsite:
    case kInstructions:
    case kBugReport: return WindowAction::Support;
    default: break;
  }
  for (const Room& r : kRooms)
    if (r.id == commandId) return WindowAction::Support;
  return WindowAction::None;
}

void StartUp(AppCore& core, FrontendPort& frontend, const StartUpOptions& options) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  Settings& settings = core.GetSettings();
  LoadSettings(settings, options.iniPath);
  core.SetStopKey(StopKeySetting(options.iniPath));
  for (const std::string& notice : core.TakeNotices()) frontend.ShowNotice(notice);
  frontend.ApplyAlwaysOnTop(true);
  if (settings.PlaySoundOnStart2 && !settings.SoundFile.empty()) {
    const std::string sound = MakeFullPath(options.appDirectory, settings.SoundFile);
    // Played once per run, so a file that is gone is named once.
    if (!core.GetPlatform().GetShell().PlaySoundFile(sound)) {
      const std::string notice = SoundNotPlayedNotice(sound);
      Log().Write("sound", notice);
      frontend.ShowNotice(notice);
    }
  }
  frontend.PlaceHiddenLabel(HiddenLabelRect(frontend.ClientWidth(), frontend.ClientHeight()));
  for (const ButtonPlace& b : kButtonPlaces) core.Window().MoveButton(b.id, b.rect);
  Rescale(core.Window(), frontend);
  core.Start();
  if (options.autoPlay) core.AutoPlayWhenLocated();
}

std::string SoundNotPlayedNotice(const std::string& path) {
  return "the start-up sound " + path + " cannot be played: the file is missing or is no sound file";
}

void Rescale(MainWindowPort& window, FrontendPort& frontend) {
  const int dpi = frontend.ScreenDpi();
  if (!NeedsRescale(dpi)) return;
  frontend.PlaceDisplayPanel(kRescaledPanelRect);
  const Rect r = window.WindowRect();
  window.SetWindowRect(Rect{r.left, r.top, r.left + RescaledWindowWidth(frontend.SkinWidth()),
                            r.top + RescaledWindowHeight(frontend.SkinHeight(), dpi)});
}

void OnOptionsAccepted(AppCore& core, FrontendPort& frontend, const std::string& iniPath) {
  LoadSettings(core.GetSettings(), iniPath);
  core.SetStopKey(StopKeySetting(iniPath));  // nothing when the key is the same
  for (const std::string& notice : core.TakeNotices()) frontend.ShowNotice(notice);
  frontend.ApplyAlwaysOnTop(false);
  // After the reload: the search must see the new settings.
  core.GetEngine().RequestRecompute();
}

bool RunWindowCommand(int commandId, AppCore& core, SupportLibrary& support, FrontendPort& frontend,
                      const std::string& iniPath) {
  switch (ActionOf(commandId)) {
    case WindowAction::None: return false;
    case WindowAction::AutoPlay: core.OnAutoPlay(); break;
    case WindowAction::ShowHint: core.OnShowHint(); break;
    case WindowAction::PlayHint: core.OnPlayHint(); break;
    case WindowAction::Collapse: core.OnCollapse(); break;
    case WindowAction::DefaultButton:
      if (frontend.IsButtonEnabled(kShowHintButton)) core.OnShowHint();
      break;
    case WindowAction::ProgramOptions:
      if (frontend.RunOptionsDialog()) OnOptionsAccepted(core, frontend, iniPath);
      break;
    case WindowAction::About: frontend.ShowAbout(); break;
    case WindowAction::History: frontend.ShowHistory(); break;
    case WindowAction::Restore: frontend.Restore(); break;
    case WindowAction::Close: frontend.Close(); break;
    case WindowAction::Support: return RunSupportCommand(support, commandId, core.Screen().GameWindow());
  }
  return true;
}

}  // namespace trufflo
