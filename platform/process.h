#pragma once
// The running program itself.
#include <string>

namespace trufflo {

/// Full file name of the running executable; empty when the system does not
/// tell it.
std::string ExecutablePath();

}  // namespace trufflo
