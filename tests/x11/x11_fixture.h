#pragma once
// A test on its own X display: the backend's platform and another program's
// connection that makes the windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/x11/x11_platform.h"
#include "tests/common/virtual_display.h"
#include "tests/x11/x_client.h"

namespace trufflo::xtest {

class X11Test : public ::testing::Test {
 protected:
  explicit X11Test(VirtualDisplayOptions options = {}) : display(std::move(options)) {}

  void SetUp() override {
    ASSERT_TRUE(display.Ok()) << display.Error();
    platform = x11::X11Platform::Open(display.Name());
    ASSERT_TRUE(platform) << "no connection to " << display.Name();
    client = std::make_unique<XClient>(display.Name());
    ASSERT_TRUE(client->Ok());
  }

  WindowSystem& Windows() { return platform->GetWindows(); }

  /// The top-level windows among `ours`, in the backend's order.
  std::vector<WindowId> OrderOf(const std::vector<Window>& ours) {
    std::vector<WindowId> out;
    for (const WindowId w : Windows().TopLevelWindows())
      if (std::find(ours.begin(), ours.end(), w) != ours.end()) out.push_back(w);
    return out;
  }

  VirtualDisplay display;
  std::unique_ptr<x11::X11Platform> platform;
  std::unique_ptr<XClient> client;
};

/// The same with openbox managing the screen.
class X11WmTest : public X11Test {
 protected:
  X11WmTest() : X11Test(WithWindowManager()) {}

  static VirtualDisplayOptions WithWindowManager() {
    VirtualDisplayOptions o;
    o.windowManager = true;
    return o;
  }
};

}  // namespace trufflo::xtest
