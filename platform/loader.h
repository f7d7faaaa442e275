#pragma once
// Chooses the platform backend by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace trufflo {

/// The backend named `name` ("sim", "null", ...); the null backend for a
/// name that this build does not know.
std::unique_ptr<Platform> LoadPlatform(const std::string& name);

/// The names LoadPlatform knows in this build.
std::vector<std::string> PlatformNames();

}  // namespace trufflo
