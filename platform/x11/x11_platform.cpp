#include "platform/x11/x11_platform.h"

#include <utility>

namespace trufflo::x11 {

std::unique_ptr<X11Platform> X11Platform::Open(const std::string& displayName) {
  auto connection = X11Connection::Open(displayName);
  if (!connection) return nullptr;
  return std::unique_ptr<X11Platform>(new X11Platform(std::move(connection), displayName));
}

X11Platform::X11Platform(std::unique_ptr<X11Connection> connection, const std::string& displayName)
    : connection_(std::move(connection)),
      windows_(*connection_),
      screen_(*connection_),
      input_(*connection_),
      hotkey_(displayName) {}

}  // namespace trufflo::x11
