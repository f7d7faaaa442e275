#include "platform/win32/win32_platform.h"

#include <windows.h>

namespace trufflo::win32 {

Win32Platform::Win32Platform() { SetProcessDPIAware(); }

}  // namespace trufflo::win32
