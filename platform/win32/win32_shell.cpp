#include "platform/win32/win32_shell.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdint>

namespace trufflo::win32 {

bool Win32Shell::OpenUrl(const std::string& url) {
  const HINSTANCE result = ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success (the result is an error code, not a handle).
  return reinterpret_cast<std::intptr_t>(result) > 32;
}

bool Win32Shell::PlaySoundFile(const std::string& path) {
  // Played asynchronously, the sound is opened after the call has answered
  // (Wine answers TRUE for a file that does not exist): look first.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  return sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT) != FALSE;
}

}  // namespace trufflo::win32
