// grunzel-server: the stand-in game served to real browsers on this machine.
//
//   grunzel-server [--port N] [--seed S] [--speed K] [--log FILE]
//                  [--useall 0|1] [--lines N] [--bet N] [--canvas page|device]
//
// Listens on 127.0.0.1 only; --port 0 (the default) takes any free port.
// The first line on standard output is "listening on 127.0.0.1:PORT", for
// scripts to read. Open http://127.0.0.1:PORT/games/grunzel in a browser.
// --speed runs game time K times as fast as the wall clock; --useall,
// --lines and --bet are the program's settings the record counts with.
// --canvas device: the page draws the game into a canvas at the device
// pixel ratio, smoothed (see CanvasMode); page, the default: 1:1.
// SIGINT or SIGTERM stops it cleanly (exit status 0).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/command_line.h"
#include "standin/server/game_server.h"
#include "standin/server/tsan_suppressions.h"

namespace {

constexpr const char* kUsage =
    "usage: grunzel-server [--port 0..65535] [--seed S] [--speed 0.1..1000] [--log FILE]\n"
    "                      [--useall 0|1] [--lines 0..9] [--bet 0..10] [--canvas page|device]\n";

/// Parses the arguments into o; the exit status when the server is not to
/// start (--help, or an error already told on standard error).
std::optional<int> Parse(int argc, char** argv, grunzel::server::ServerOptions& o) {
  trufflo::CommandLine line("grunzel-server", kUsage);
  std::string canvas = "page";
  line.Int("--port", 0, 65535, o.port)
      .Int("--seed", 0, (1LL << 62), o.game.seed)
      .Double("--speed", 0.1, 1000.0, o.game.speed)
      .Value("--log",
             [&o](const std::string& v) {
               if (v.empty()) return std::string("no file named");
               o.game.logPath = v;
               return std::string();
             })
      .Int("--useall", 0, 1, o.game.settings.useall)
      .Int("--lines", 0, 9, o.game.settings.lines)
      .Int("--bet", 0, 10, o.game.settings.betper)
      .Choice("--canvas", {"page", "device"}, canvas);
  const auto exit = line.ParseOrExit(argc, argv);
  o.canvas = canvas == "device" ? grunzel::server::CanvasMode::kDevice : grunzel::server::CanvasMode::kPage;
  return exit;
}

}  // namespace

int main(int argc, char** argv) {
  grunzel::server::ServerOptions options;
  if (const auto exit = Parse(argc, argv, options)) return *exit;

  // The stop signals are taken by sigwait below, never by a handler: block
  // them before any thread starts so that every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  grunzel::server::GameServer server(options);
  if (!server.Start()) {
    std::fprintf(stderr, "grunzel-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), server.Port());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("stopped (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
  return 0;
}
