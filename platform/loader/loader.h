#pragma once
// Chooses the platform backend by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace trufflo {

/// The backend named `name` ("sim", "null", "x11", ...); the null backend
/// for a name that this build does not know, or for a backend that cannot
/// start here (x11 without an X server to connect to).
std::unique_ptr<Platform> LoadPlatform(const std::string& name);

/// The names LoadPlatform knows in this build.
std::vector<std::string> PlatformNames();

}  // namespace trufflo
