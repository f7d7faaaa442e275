#pragma once
// Screen capture of the simulated desktop: the composed picture of all
// visible windows, as a user would see it.
#include "platform/screen_capture.h"
#include "platform/sim/sim_desktop.h"

namespace trufflo::sim {

class SimScreenCapture final : public ScreenCapture {
 public:
  explicit SimScreenCapture(const SimDesktop& desktop) : desktop_(desktop) {}

  BitmapPtr CaptureScreen(const Rect& r) override { return desktop_.CaptureScreen(r); }
  std::string CaptureFailure() const override { return desktop_.ScreenUnreadable(); }

 private:
  const SimDesktop& desktop_;
};

}  // namespace trufflo::sim
