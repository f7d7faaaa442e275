#include "platform/loader/loader.h"

#include "platform/null/null_platform.h"
#include "platform/sim/sim_platform.h"
#ifdef TRUFFLO_HAVE_X11
#include "platform/x11/x11_platform.h"
#endif
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#endif

namespace trufflo {

namespace {

struct Backend {
  const char* name;
  /// The backend; null when it cannot start here.
  std::unique_ptr<Platform> (*make)();
};

// Every backend of this build; further ones join as they are built.
constexpr Backend kBackends[] = {
    {"null", [] { return std::unique_ptr<Platform>(std::make_unique<NullPlatform>()); }},
    {"sim", [] { return std::unique_ptr<Platform>(std::make_unique<sim::SimPlatform>()); }},
#ifdef TRUFFLO_HAVE_X11
    // The display named by $DISPLAY.
    {"x11", [] { return std::unique_ptr<Platform>(x11::X11Platform::Open()); }},
#endif
#ifdef _WIN32
    {"win32", [] { return std::unique_ptr<Platform>(std::make_unique<win32::Win32Platform>()); }},
#endif
};

}  // namespace

std::unique_ptr<Platform> LoadPlatform(const std::string& name) {
  for (const Backend& b : kBackends) {
    if (name != b.name) continue;
    if (auto platform = b.make()) return platform;
    break;
  }
  return std::make_unique<NullPlatform>();
}

std::vector<std::string> PlatformNames() {
  std::vector<std::string> names;
  for (const Backend& b : kBackends) names.emplace_back(b.name);
  return names;
}

}  // namespace trufflo
