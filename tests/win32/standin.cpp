#include "tests/win32/standin.h"

#include <cstdio>

namespace trufflo::standin {

namespace {

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindShownWindowOf(HWND w, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->pid && IsWindowVisible(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK Collect(HWND w, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
  return TRUE;
}

int g_counter = 0;

}  // namespace

std::string StandIn::OwnDirectory() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.rfind('\\') + 1);
}

StandIn::StandIn(const std::string& args) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  logPath_ = std::string(temp) + "standin-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(++g_counter) + ".log";
  DeleteFileA(logPath_.c_str());
  std::string command = "\"" + OwnDirectory() + "standin_browser.exe\" " + args + " --log \"" + logPath_ + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) {
    process_ = PROCESS_INFORMATION{};
    return;
  }
  WaitForInputIdle(process_.hProcess, 10000);
  for (int i = 0; i < 200 && frame_ == nullptr; ++i) {
    Search s{process_.dwProcessId, nullptr};
    EnumWindows(FindShownWindowOf, reinterpret_cast<LPARAM>(&s));
    frame_ = s.found;
    if (frame_ == nullptr) Sleep(50);
  }
  if (frame_ == nullptr) return;
  // Ready for input once its page shows on the screen: until Wine has mapped
  // the window, input aimed at it may go astray.
  Sync();
  const RECT area = PageAreaOnScreen();
  const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  for (int i = 0; i < 100; ++i) {
    const HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, centre.x, centre.y);
    ReleaseDC(nullptr, screen);
    if (c != CLR_INVALID && c != RGB(255, 255, 255) && c != RGB(0, 0, 0) && WindowFromPoint(centre) == PageArea()) break;
    Sleep(50);
  }
  Settle(300);
}

StandIn::~StandIn() {
  if (process_.hProcess == nullptr) return;
  if (frame_ != nullptr && IsWindow(frame_)) PostMessageA(frame_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  DeleteFileA(logPath_.c_str());
}

std::vector<HWND> StandIn::Descendants() const {
  std::vector<HWND> list;
  EnumChildWindows(frame_, Collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

HWND StandIn::PageArea() const {
  const std::vector<HWND> d = Descendants();
  return d.empty() ? nullptr : d.back();
}

RECT StandIn::PageAreaOnScreen() const {
  RECT r{};
  const HWND area = PageArea();
  GetClientRect(area, &r);
  MapWindowPoints(area, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void StandIn::Sync() const {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(frame_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

bool StandIn::ReadLog(Log& out) {
  DeleteFileA(logPath_.c_str());
  PostMessageA(frame_, kWriteLogMessage, 0, 0);
  for (int i = 0; i < 100; ++i) {
    if (standin::ReadLog(logPath_, out)) return true;
    Sleep(50);
  }
  return false;
}

ScreenDpi::ScreenDpi(DWORD dpi) {
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
  DWORD size = sizeof old_;
  had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
  RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
}

ScreenDpi::~ScreenDpi() {
  if (had_) RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
  else RegDeleteValueA(key_, "LogPixels");
  RegCloseKey(key_);
}

void Settle(int ms) {
  // Input reaches another process's queue asynchronously; give it time and
  // keep our own queue moving meanwhile.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(ms)) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(5);
  }
}

}  // namespace trufflo::standin
