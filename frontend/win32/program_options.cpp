#include "frontend/win32/program_options.h"

#include <commctrl.h>
#include <commdlg.h>

#include <utility>

#include "frontend/win32/win_handles.h"

namespace trufflo::win32 {

namespace {

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

/// The selected entry of a list, -1 without a selection.
int SelectedEntry(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

/// Selects an entry; -1 leaves the list without a selection.
void Select(HWND dialog, int id, int index) { SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

std::string WindowText(HWND w) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(w)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

std::optional<std::string> BrowseForSoundFile() {
  char file[MAX_PATH] = "*.wav";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = "wav";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetOpenFileNameA(&ofn)) return std::nullopt;
  return std::string(file);
}

CProgramOptions::CProgramOptions(Settings& settings, std::string settingsPath, Services services)
    : settings_(settings), settingsPath_(std::move(settingsPath)), services_(std::move(services)) {}

INT_PTR CProgramOptions::DoModal(HWND owner) { return RunModal(kProgramOptionsTemplate, owner); }

HWND CProgramOptions::Create(HWND owner) { return CreateModeless(kProgramOptionsTemplate, owner); }

void CProgramOptions::OnInitDialog() {
  for (const ListEntries& list : ProgramOptionsLists())
    for (const char* entry : list.entries)
      SendDlgItemMessageA(hwnd_, list.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  SendDlgItemMessageA(hwnd_, kIdPlaySpeed, TBM_SETRANGE, FALSE, MAKELPARAM(kFastestSpeed, kSlowestSpeed));
  SendDlgItemMessageA(hwnd_, kIdPlaySpeed, TBM_SETTICFREQ, 1, 0);
  SendDlgItemMessageA(hwnd_, kIdBrowseSound, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(SharedIcon(kFolderIconId, 16)));
  SendDlgItemMessageA(hwnd_, kIdTestSound, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(SharedIcon(kPlayIconId, 16)));
  settings_.PlaySpeed = RepairedPlaySpeed(settings_.PlaySpeed);
  ShowForm(FormOf(settings_));
}

void CProgramOptions::ShowForm(const OptionsForm& f) {
  Check(hwnd_, kIdAlwaysOnTop, f.alwaysOnTop);
  Check(hwnd_, kIdAlwaysHint, f.alwaysHint);
  Check(hwnd_, kIdMinimizeToTray, f.minimizeToTray);
  Check(hwnd_, kIdAlwaysPlayAgain, f.alwaysPlayAgain);
  alwaysPlayAgain_ = f.alwaysPlayAgain;
  Check(hwnd_, kIdPlaySoundOnStart, f.playSoundOnStart);
  SetDlgItemTextA(hwnd_, kIdSoundFile, f.soundFile.c_str());
  Select(hwnd_, kIdPlayTime, f.playTime);
  Select(hwnd_, kIdLines, f.lines);
  Select(hwnd_, kIdBet, f.bet);
  SendDlgItemMessageA(hwnd_, kIdPlaySpeed, TBM_SETPOS, TRUE, f.speed);
  ShowSpeed();
  // Checking one radio button of the pair unchecks the other.
  CheckRadioButton(hwnd_, kIdUseAll, kIdUseThird, f.useAll ? kIdUseAll : kIdUseThird);
  UpdateEnabled(f);
}

OptionsForm CProgramOptions::ReadForm() const {
  OptionsForm f;
  f.alwaysOnTop = Checked(hwnd_, kIdAlwaysOnTop);
  f.alwaysHint = Checked(hwnd_, kIdAlwaysHint);
  f.minimizeToTray = Checked(hwnd_, kIdMinimizeToTray);
  f.alwaysPlayAgain = Checked(hwnd_, kIdAlwaysPlayAgain);
  f.playSoundOnStart = Checked(hwnd_, kIdPlaySoundOnStart);
  f.soundFile = WindowText(GetDlgItem(hwnd_, kIdSoundFile));
  // Text typed into the Lines or Bet field does not count: only a chosen entry.
  f.playTime = SelectedEntry(hwnd_, kIdPlayTime);
  f.lines = SelectedEntry(hwnd_, kIdLines);
  f.bet = SelectedEntry(hwnd_, kIdBet);
  f.speed = static_cast<int>(SendDlgItemMessageA(hwnd_, kIdPlaySpeed, TBM_GETPOS, 0, 0));
  f.useAll = Checked(hwnd_, kIdUseAll);
  return f;
}

void CProgramOptions::UpdateEnabled(const OptionsForm& f) {
  for (const int id : {kIdSoundFile, kIdTestSound, kIdBrowseSound})
    EnableWindow(GetDlgItem(hwnd_, id), SoundControlsEnabled(f));
  EnableWindow(GetDlgItem(hwnd_, kIdPlayTime), PlayTimeEnabled(f));
}

void CProgramOptions::ShowSpeed() {
  const int speed = static_cast<int>(SendDlgItemMessageA(hwnd_, kIdPlaySpeed, TBM_GETPOS, 0, 0));
  SetDlgItemTextA(hwnd_, kIdPlaySpeedGroup, SpeedCaption(speed).c_str());
}

INT_PTR CProgramOptions::Handle(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_HSCROLL) {
    ShowSpeed();
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kIdPlaySoundOnStart:
      UpdateEnabled(ReadForm());
      return TRUE;
    case kIdAlwaysPlayAgain: {
      OptionsForm f = ReadForm();
      OnAlwaysPlayAgainClicked(f, alwaysPlayAgain_);
      alwaysPlayAgain_ = f.alwaysPlayAgain;
      Select(hwnd_, kIdPlayTime, f.playTime);
      UpdateEnabled(f);
      return TRUE;
    }
    case kIdPlayTime:
      if (code == CBN_SELCHANGE) {
        OptionsForm f = ReadForm();
        OnPlayTimeChosen(f);
        ShowForm(f);
      }
      return TRUE;
    case kIdTestSound: {
      // Played without waiting; an empty name plays nothing and a failure goes unreported.
      const OptionsForm f = ReadForm();
      if (!f.soundFile.empty() && services_.playSound)
        services_.playSound(MakeFullPath(services_.appDirectory, f.soundFile));
      return TRUE;
    }
    case kIdBrowseSound: {
      const std::optional<std::string> chosen =
          services_.chooseSoundFile ? services_.chooseSoundFile() : BrowseForSoundFile();
      if (chosen) SetDlgItemTextA(hwnd_, kIdSoundFile, chosen->c_str());
      return TRUE;
    }
    case kIdDefault:
      // The controls only: the record and the file stay as they are until OK.
      ShowForm(FormOf(Settings{}));
      return TRUE;
    case IDOK:
      OnOk();
      return TRUE;
    case IDCANCEL:
      End(IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

void CProgramOptions::OnOk() {
  const OptionsForm f = ReadForm();
  if (const std::optional<SaveFailure> failure = SaveSettingsFile(SettingsOf(f), settingsPath_)) {
    const std::string message = SaveFailureMessage(*failure);
    if (services_.showError)
      services_.showError(message);
    else
      MessageBoxA(hwnd_, message.c_str(), "Trufflo", MB_OK | MB_ICONWARNING);
    return;
  }
  settings_.useall = f.useAll;
  if (services_.requestRecompute) services_.requestRecompute();
  End(IDOK);
}

void CProgramOptions::End(INT_PTR result) {
  result_ = result;
  EndDialog(hwnd_, result);
}

}  // namespace trufflo::win32
