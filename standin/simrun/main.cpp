// trufflo-sim: Trufflo playing the stand-in game on the simulated desktop in
// virtual time. It starts the program beside a browser showing the game,
// presses AutoPlay, plays until the program has counted the spins asked for
// (or the time limit), and prints the statistics, what the game says of
// itself, and a short log. Hours of play take seconds.
//
//   trufflo-sim [--spins N] [--seed S] [--speed K] [--family chrome|mozilla|ie|edge]
//               [--play-again on|off] [--hours H] [--log N] [--threads]
//               [--png DIR] [--png-every N] [--soak] [--history FILE]
//
// --history keeps the play history in the database FILE, as the program
// keeps it beside its settings file (a new session is added to an existing one).
//
// --soak prints every 1,000 spins the virtual time and the process's resident
// memory, and fails (exit status 1) when the game stays unchanged through
// many AutoPlay steps in a row: a stuck program.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/command_line.h"
#include "standin/game/game.h"
#include "standin/truth/game_names.h"
#include "standin/simrun/sim_session.h"
#include "standin/truth/statistics_record.h"

namespace {

using trufflo::simrun::PlayRecord;
using trufflo::simrun::SessionOptions;
using trufflo::simrun::SimSession;
using trufflo::truth::ScreenName;

/// AutoPlay steps in a row that may leave the game as it was before a
/// program counts as stuck: every screen is left, and every spin ends,
/// long before.
constexpr int kStuckPlays = 60;

struct Args {
  bool soak = false;
  int spins = 100;
  SessionOptions session;
  double hours = 24.0;
  int logLines = 20;
  std::string pngDir;
  int pngEvery = 0;
};

constexpr const char* kUsage =
    "usage: trufflo-sim [--spins N] [--seed S] [--speed 1..10] [--family chrome|mozilla|ie|edge]\n"
    "                   [--play-again on|off] [--hours H] [--log N] [--threads] [--png DIR] "
    "[--png-every N] [--soak] [--history FILE]\n";

/// Parses the arguments into a; the exit status when the program is not to
/// run (--help, or an error already told on standard error).
std::optional<int> Parse(int argc, char** argv, Args& a) {
  using trufflo::sim::BrowserFamily;
  std::string playAgain, family;
  trufflo::CommandLine line("trufflo-sim", kUsage);
  line.Flag("--threads", a.session.engineThread)
      .Flag("--soak", a.soak)
      .Int("--spins", 1, 100000000, a.spins)
      .Int("--seed", 0, 0x7FFFFFFFFFFFFFFFll, a.session.seed)
      .Int("--speed", 1, 10, a.session.settings.PlaySpeed)
      .Value("--hours",
             [&a](const std::string& v) {
               char* end = nullptr;
               const double h = std::strtod(v.c_str(), &end);
               if (v.empty() || end != v.c_str() + v.size() || !(h > 0) || h > 10000)
                 return "\"" + v + "\" is no number of hours above 0 and up to 10000";
               a.hours = h;
               return std::string();
             })
      .Int("--log", 0, 1000000, a.logLines)
      .Text("--png", a.pngDir)
      .Text("--history", a.session.historyPath)
      .Int("--png-every", 1, 100000000, a.pngEvery)
      .Choice("--play-again", {"on", "off"}, playAgain)
      .Choice("--family", {"chrome", "mozilla", "ie", "edge"}, family);
  if (const auto exit = line.ParseOrExit(argc, argv)) return exit;
  if (!playAgain.empty()) a.session.settings.AlwaysPlayAgain = playAgain == "on";
  if (family == "chrome") a.session.browser.family = BrowserFamily::Chrome;
  if (family == "mozilla") a.session.browser.family = BrowserFamily::Mozilla;
  if (family == "ie") a.session.browser.family = BrowserFamily::InternetExplorer;
  if (family == "edge") a.session.browser.family = BrowserFamily::Edge;
  return std::nullopt;
}

/// The resident memory of this process in KiB (0 where it cannot be read).
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * 4;
}

std::string Actions(const trufflo::ActionList& actions) {
  std::string s;
  for (int a : actions) s += (s.empty() ? "" : ",") + std::to_string(a);
  return s.empty() ? "-" : s;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (const auto exit = Parse(argc, argv, a)) return *exit;
  if (!a.pngDir.empty() && a.pngEvery == 0) a.pngEvery = 100;

  if (a.soak) a.session.keepPlays = false;
  SimSession s(a.session);
  if (!s.HistoryNotice().empty()) std::fprintf(stderr, "trufflo-sim: %s\n", s.HistoryNotice().c_str());
  int logged = 0;
  auto log = [&](const PlayRecord& r) {
    if (logged >= a.logLines) return;
    ++logged;
    const auto& clicks = s.Game().Clicks();
    std::string what;
    for (std::size_t i = r.firstClick; i < r.endClick && i < clicks.size(); ++i)
      what += (what.empty() ? "" : "; ") + clicks[i].effect;
    std::printf("%9.1f s  %-16s played %-5s -> %s\n", static_cast<double>(r.timeMs) / 1000.0,
                ScreenName(r.before.screen), Actions(r.actions).c_str(), what.empty() ? "(no click)" : what.c_str());
  };

  // A stuck program: the game's picture unchanged through many plays in a row.
  std::uint64_t lastVersion = 0;
  int unchanged = 0;
  int longestUnchanged = 0;
  bool stuck = false;
  int gameSpins = 0;
  long clicksLogged = 0;
  s.SetPlayListener([&, log = std::move(log)](const PlayRecord& r) {
    log(r);
    const auto& clicks = s.Game().Clicks();
    for (std::size_t i = r.firstClick; i < r.endClick && i < clicks.size(); ++i) {
      ++clicksLogged;
      if (trufflo::truth::IsSpinPress(clicks[i])) ++gameSpins;
    }
    const std::uint64_t v = s.Game().Version();
    unchanged = v == lastVersion ? unchanged + 1 : 0;
    lastVersion = v;
    if (unchanged > longestUnchanged) longestUnchanged = unchanged;
    if (unchanged >= kStuckPlays) stuck = true;
  });

  s.Start();
  s.RunFor(1000);
  s.PressAutoPlay();
  int nextReport = 1000;
  const auto limit = static_cast<std::uint64_t>(a.hours * 3600.0 * 1000.0);
  int nextPng = a.pngEvery;
  int pictures = 0;
  bool pngFailed = false;
  const bool done = s.RunUntil(
      [&] {
        const int spins = s.Core().GetStatistics().Spins();
        if (!a.pngDir.empty() && !pngFailed && spins >= nextPng) {
          const std::string path = a.pngDir + "/screen_" + std::to_string(spins) + ".png";
          std::string error;
          if (s.SaveScreenPng(path, &error)) {
            ++pictures;
          } else {
            std::fprintf(stderr, "trufflo-sim: %s; no more pictures\n", error.c_str());
            pngFailed = true;
          }
          nextPng += a.pngEvery;
        }
        if (a.soak && spins >= nextReport) {
          std::printf("%8d spins  %8.1f min virtual  resident %ld KiB\n", spins,
                      static_cast<double>(s.Now()) / 60000.0, ResidentKiB());
          std::fflush(stdout);
          nextReport += 1000;
          s.Game().ForgetClicks();
        }
        return spins >= a.spins || !s.Core().Controller().IsAutoPlay() || stuck;
      },
      limit, 1000);

  const grunzel::GameState g = s.Game().State();
  std::printf("\nvirtual time %.1f min, AutoPlay %s\n", static_cast<double>(s.Now()) / 60000.0,
              s.Core().Controller().IsAutoPlay() ? "running" : "stopped");
  std::printf("program: %s  %s  %s  (status \"%s\")\n", s.Window().StatusText(2).c_str(),
              s.Window().StatusText(3).c_str(), s.Window().StatusText(4).c_str(), s.Window().StatusText(0).c_str());
  std::printf("game:    game %d, %s, tokens %lld, %d spins pressed, %ld clicks\n", g.gameNumber,
              ScreenName(g.screen), static_cast<long long>(g.tokens), gameSpins, clicksLogged);
  if (!a.soak) std::printf("plays:   %zu action lists\n", s.Plays().size());
  if (s.History() != nullptr) s.History()->Flush();
  if (s.History() != nullptr)
    std::printf("history: session %lld in %s, %d spins not written\n", static_cast<long long>(s.History()->SessionId()),
                s.History()->Path().c_str(), s.History()->FailedWrites());
  if (pictures > 0) std::printf("pictures: %d in %s\n", pictures, a.pngDir.c_str());
  if (!done) std::printf("stopped at the time limit before %d spins\n", a.spins);
  if (a.soak) {
    std::printf("soak: longest run of plays without a change of the game: %d (stuck at %d)\n", longestUnchanged,
                kStuckPlays);
    if (stuck || !done || s.Core().GetStatistics().Spins() < a.spins) {
      std::printf("soak FAILED: %s\n", stuck ? "the program is stuck" : "the spins were not reached");
      return 1;
    }
  }
  return 0;
}
