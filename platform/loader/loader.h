#pragma once
// Chooses the platform backend by name.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace trufflo {

/// The backend named `name` ("sim", "null", "x11", ...), or null when this
/// build has no such backend or it cannot start here (x11 without an X
/// server to connect to); `error` then says which and why, in words fit to
/// show the user. No other backend is put in its place: what to do instead
/// is the caller's choice, to be told to the user.
std::unique_ptr<Platform> LoadPlatform(const std::string& name, std::string& error);

/// The names LoadPlatform knows in this build.
std::vector<std::string> PlatformNames();

}  // namespace trufflo
