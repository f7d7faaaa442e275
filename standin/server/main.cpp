// grunzel-server: the stand-in game served to real browsers on this machine.
//
//   grunzel-server [--port N] [--seed S] [--speed K] [--log FILE]
//                  [--useall 0|1] [--lines N] [--bet N]
//
// Listens on 127.0.0.1 only; --port 0 (the default) takes any free port.
// The first line on standard output is "listening on 127.0.0.1:PORT", for
// scripts to read. Open http://127.0.0.1:PORT/games/grunzel in a browser.
// --speed runs game time K times as fast as the wall clock; --useall,
// --lines and --bet are the program's settings the record counts with.
// SIGINT or SIGTERM stops it cleanly (exit status 0).
#include <pthread.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "standin/server/game_server.h"
#include "standin/server/tsan_suppressions.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: grunzel-server [--port 0..65535] [--seed S] [--speed 0.1..1000] [--log FILE]\n"
               "                      [--useall 0|1] [--lines 0..9] [--bet 0..10]\n");
  return 2;
}

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

bool Parse(int argc, char** argv, grunzel::server::ServerOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    long long n = 0;
    if (opt == "--port" && ParseInt(value, 0, 65535, n)) {
      o.port = static_cast<int>(n);
    } else if (opt == "--seed" && ParseInt(value, 0, (1LL << 62), n)) {
      o.game.seed = static_cast<std::uint64_t>(n);
    } else if (opt == "--speed") {
      char* end = nullptr;
      const double k = std::strtod(value.c_str(), &end);
      if (end != value.c_str() + value.size() || !(k >= 0.1 && k <= 1000.0)) return false;
      o.game.speed = k;
    } else if (opt == "--log" && !value.empty()) {
      o.game.logPath = value;
    } else if (opt == "--useall" && ParseInt(value, 0, 1, n)) {
      o.game.settings.useall = n != 0;
    } else if (opt == "--lines" && ParseInt(value, 0, 9, n)) {
      o.game.settings.lines = static_cast<int>(n);
    } else if (opt == "--bet" && ParseInt(value, 0, 10, n)) {
      o.game.settings.betper = static_cast<int>(n);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  grunzel::server::ServerOptions options;
  if (!Parse(argc, argv, options)) return Usage();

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
