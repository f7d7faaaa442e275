#include "tests/common/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace trufflo {

namespace {

using Clock = std::chrono::steady_clock;

/// The descriptor number at which Xvfb finds the pipe it announces its display on.
constexpr int kDisplayFd = 3;

/// Starts `argv` with `env`, its output into the file `output` (/dev/null
/// where empty, the test's own for "-"), `pipeFd` (when not -1) as
/// descriptor kDisplayFd. -1 when it cannot start.
///
/// The child gets SIGTERM when the test process dies, so that a test that
/// crashes leaves no server behind (its destructor would not run). That
/// needs fork and exec: between them only async-signal-safe calls.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output,
            int pipeFd) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const char* target = output.empty() ? "/dev/null" : output == "-" ? nullptr : output.c_str();
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);  // the test died already
    // Its own process group: a terminal's Ctrl+C reaches the test, which
    // then stops it in order.
    setpgid(0, 0);
    if (report[1] == kDisplayFd) report[1] = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    if (target != nullptr) {
      const int out = open(target, O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
    }
    if (pipeFd >= 0) dup2(pipeFd, kDisplayFd);  // dup2 clears close-on-exec
    execvpe(args[0], args.data(), envp.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  const ssize_t n = read(report[0], &error, sizeof error);
  close(report[0]);
  if (n > 0) {
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

/// This process's environment with DISPLAY set to `display` and `extra` added.
std::vector<std::string> EnvironmentFor(const std::string& display, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  const auto overridden = [&](const std::string& entry) {
    const std::string key = entry.substr(0, entry.find('=') + 1);
    if (key == "DISPLAY=") return true;
    return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; });
  };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

/// Whether `pid` has ended (and is collected); false while it runs.
bool Ended(pid_t pid) {
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  return r == pid || (r < 0 && errno == ECHILD);
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (text.size() > 2000) text = text.substr(text.size() - 2000);
  return text;
}

}  // namespace

VirtualDisplay::VirtualDisplay(VirtualDisplayOptions options) {
  if (!StartServer(options)) return;
  if (!options.windowManager) return;
  windowManager_ = Spawn({"openbox", "--sm-disable"}, EnvironmentFor(name_, {}), {}, -1);
  if (windowManager_ < 0) {
    error_ = "openbox could not start (is the openbox package installed?)";
    return;
  }
  if (!WaitForWindowManager(options.startTimeoutMs) && error_.empty())
    error_ = "openbox did not manage the screen within " + std::to_string(options.startTimeoutMs) + " ms";
}

VirtualDisplay::~VirtualDisplay() {
  for (auto it = launched_.rbegin(); it != launched_.rend(); ++it) Stop(*it);
  if (windowManager_ > 0) Stop(windowManager_);
  if (server_ > 0) Stop(server_);
  if (!serverLog_.empty()) unlink(serverLog_.c_str());
}

bool VirtualDisplay::StartServer(const VirtualDisplayOptions& options) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb";
    return false;
  }
  // dup2 onto the same number would keep close-on-exec set: keep the write
  // end off the number the server expects it at.
  if (fds[1] == kDisplayFd) {
    const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    fds[1] = moved;
  }
  char logName[] = "/tmp/trufflo-xvfb-XXXXXX";
  const int logFd = mkstemp(logName);
  if (logFd >= 0) {
    close(logFd);
    serverLog_ = logName;
  }
  std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                   std::to_string(options.width) + "x" + std::to_string(options.height) + "x" +
                                       std::to_string(options.depth),
                                   "-nolisten", "tcp",       "-noreset"};
  argv.insert(argv.end(), options.serverArgs.begin(), options.serverArgs.end());
  server_ = Spawn(argv, EnvironmentFor({}, {}), serverLog_.empty() ? std::string{} : serverLog_, fds[1]);
  close(fds[1]);
  if (server_ < 0) {
    close(fds[0]);
    error_ = "Xvfb could not start (is the xvfb package installed?)";
    return false;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.startTimeoutMs);
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      if (Ended(server_)) break;
      continue;
    }
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb did not announce a display: " + Tail(serverLog_);
    return false;
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

bool VirtualDisplay::WaitForWindowManager(int timeoutMs) {
  Display* d = XOpenDisplay(name_.c_str());
  if (d == nullptr) {
    error_ = "cannot connect to " + name_;
    return false;
  }
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  const auto windowProperty = [&](Window w, Atom property, Atom type) -> unsigned long {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) == Success &&
        actual == type && format == 32 && count >= 1)
      value = reinterpret_cast<unsigned long*>(data)[0];
    if (data != nullptr) XFree(data);
    return value;
  };
  // A window manager names its check window (which names itself) early in
  // its start, but may drop windows mapped before it finished starting
  // (openbox does). It is up once a probe window gets managed: WM_STATE.
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const auto managed = [&](Window w) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &actual, &format, &count, &after,
                                        &data) == Success &&
                     actual == wmState;
    if (data != nullptr) XFree(data);
    return has;
  };
  bool up = false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!up && Clock::now() < deadline) {
    const Window w = windowProperty(DefaultRootWindow(d), check, XA_WINDOW);
    if (w != 0 && windowProperty(w, check, XA_WINDOW) == w &&
        windowProperty(DefaultRootWindow(d), supported, XA_ATOM) != 0) {
      const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
      XMapWindow(d, probe);
      XSync(d, False);
      const auto probeDeadline = Clock::now() + std::chrono::milliseconds(500);
      while (!up && Clock::now() < probeDeadline) {
        up = managed(probe);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      XDestroyWindow(d, probe);
      XSync(d, False);
    }
    if (!up) {
      if (Ended(windowManager_)) {
        error_ = "openbox ended right after its start";
        windowManager_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  XCloseDisplay(d);
  return up;
}

pid_t VirtualDisplay::Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  if (!Ok() || argv.empty()) return -1;
  const pid_t pid = Spawn(argv, EnvironmentFor(name_, environment), "-", -1);
  if (pid > 0) launched_.push_back(pid);
  return pid;
}

void VirtualDisplay::Stop(pid_t pid, int graceMs) {
  if (pid <= 0) return;
  std::erase(launched_, pid);
  if (Ended(pid)) return;
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::milliseconds(graceMs);
  while (Clock::now() < deadline) {
    if (Ended(pid)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool VirtualDisplay::Running(pid_t pid) { return pid > 0 && !Ended(pid); }

}  // namespace trufflo
