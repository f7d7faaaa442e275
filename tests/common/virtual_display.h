#pragma once
// A private X display for a test: an Xvfb server on a display number it picks
// itself (so tests running side by side never meet), optionally a window
// manager (openbox), and programs started on that display. Everything it
// started is stopped by process id when it goes away; nothing is left
// running and nothing else is touched.
//
//   VirtualDisplayOptions options;
//   options.windowManager = true;
//   VirtualDisplay display(options);
//   ASSERT_TRUE(display.Ok()) << display.Error();
//   auto platform = x11::X11Platform::Open(display.Name());
//   display.Launch({"chromium", "--app=..."});
#include <sys/types.h>

#include <string>
#include <vector>

namespace trufflo {

struct VirtualDisplayOptions {
  /// The screen's size and depth (8, 16, 24).
  int width = 1600;
  int height = 1000;
  int depth = 24;
  /// Starts openbox and waits until it manages the screen.
  bool windowManager = false;
  /// More arguments for Xvfb, such as {"-extension", "MIT-SHM"}.
  std::vector<std::string> serverArgs;
  /// How long the server and the window manager may take to come up.
  int startTimeoutMs = 20000;
};

class VirtualDisplay {
 public:
  /// Starts the server (and the window manager) and waits until they answer.
  explicit VirtualDisplay(VirtualDisplayOptions options = {});
  /// Stops the programs started on it, the window manager, then the server.
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// Whether everything asked for is up; Error() says what went wrong.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  /// The display's name, ":N", for XOpenDisplay and $DISPLAY.
  const std::string& Name() const { return name_; }
  pid_t ServerPid() const { return server_; }
  pid_t WindowManagerPid() const { return windowManager_; }

  /// Starts a program (looked up in PATH) with $DISPLAY set to this display
  /// and `environment` ("NAME=value") added; its output goes to the test's.
  /// The process id, or -1 when it could not start.
  pid_t Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  /// Stops a program started here: SIGTERM, then SIGKILL after `graceMs`.
  void Stop(pid_t pid, int graceMs = 3000);
  /// Whether a program started here still runs.
  bool Running(pid_t pid);

 private:
  bool StartServer(const VirtualDisplayOptions& options);
  bool WaitForWindowManager(int timeoutMs);

  std::string error_;
  std::string name_;
  std::string serverLog_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::vector<pid_t> launched_;
};

}  // namespace trufflo
