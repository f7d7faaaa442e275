// The user and the program sharing the desktop: the buttons, the stop rules,
// another window in front, the game going away.
#include <gtest/gtest.h>

namespace trufflo {
namespace {}  // namespace
}  // namespace trufflo
