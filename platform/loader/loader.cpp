#include "platform/loader/loader.h"

#include <cstdlib>

#include "platform/log.h"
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
  /// The backend; null with `error` set when it cannot start here.
  std::unique_ptr<Platform> (*make)(std::string& error);
};

#ifdef TRUFFLO_HAVE_X11
// The display named by $DISPLAY; Xlib only says that it failed, so the
// reason is told from the variable.
std::unique_ptr<Platform> OpenX11(std::string& error) {
  if (auto platform = x11::X11Platform::Open()) return platform;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    error = "the x11 backend cannot start: DISPLAY is not set, so there is no X desktop to connect to";
  else
    error = std::string("the x11 backend cannot start: no X server answers on display \"") + display + "\"";
  return nullptr;
}
#endif

// Every backend of this build; further ones join as they are built.
constexpr Backend kBackends[] = {
    {"null", [](std::string&) { return std::unique_ptr<Platform>(std::make_unique<NullPlatform>()); }},
    {"sim", [](std::string&) { return std::unique_ptr<Platform>(std::make_unique<sim::SimPlatform>()); }},
#ifdef TRUFFLO_HAVE_X11
    {"x11", OpenX11},
#endif
#ifdef _WIN32
    {"win32", [](std::string&) { return std::unique_ptr<Platform>(std::make_unique<win32::Win32Platform>()); }},
#endif
};

}  // namespace

std::unique_ptr<Platform> LoadPlatform(const std::string& name, std::string& error) {
  error.clear();
  for (const Backend& b : kBackends) {
    if (name != b.name) continue;
    auto platform = b.make(error);
    if (platform) LogLine("platform", [&] { return "backend \"" + name + "\" started"; });
    else LogLine("platform", [&] { return error; });
    return platform;
  }
  std::string known;
  for (const std::string& n : PlatformNames()) known += (known.empty() ? "" : ", ") + n;
  error = "there is no \"" + name + "\" backend in this build (it has: " + known + ")";
  LogLine("platform", [&] { return error; });
  return nullptr;
}

std::vector<std::string> PlatformNames() {
  std::vector<std::string> names;
  for (const Backend& b : kBackends) names.emplace_back(b.name);
  return names;
}

}  // namespace trufflo
