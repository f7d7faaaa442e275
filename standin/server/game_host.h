#pragma once
// The stand-in game hosted for many request threads at once: one game behind
// one mutex, its time following the wall clock, its pictures as PNG files,
// and its record kept as the program would count it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "standin/game/game.h"
#include "standin/truth/statistics_record.h"
#include "ui/settings/settings.h"

namespace grunzel::server {

struct HostOptions {
  std::uint64_t seed = 1;
  /// Game milliseconds per wall-clock millisecond (above 0); 1 plays in
  /// real time, tests use more to see spins end sooner.
  double speed = 1.0;
  /// The program's settings the record counts with (they decide which
  /// screens read as the end of a spin).
  trufflo::Settings settings;
  /// A file to append a line per click and per refused request to; empty: none.
  std::string logPath;
};

/// What the game shows at one moment.
struct Look {
  GameState state;
  std::uint64_t version = 0;
  std::uint64_t timeMs = 0;  ///< game time
  std::size_t clicks = 0;    ///< clicks logged so far
};

/// The game's version at one moment.
struct VersionMark {
  std::uint64_t version = 0;
  std::uint64_t timeMs = 0;
};

/// One click as the game logged it, with its place in the log.
struct LoggedClick {
  std::size_t seq = 0;  ///< index in the click log, from 0
  ClickRecord record;
};

/// A click just made and the game's version right after it.
struct ClickAnswer {
  LoggedClick click;
  std::uint64_t version = 0;
};

/// The game's picture at one version.
struct Frame {
  std::uint64_t version = 0;
  std::shared_ptr<const std::string> png;  ///< the PNG file's bytes
};

/// The record counted by the program's statistics rules (see record.h).
struct RecordView {
  int spins = 0;
  int best = 0;
  int tokens = 0;
  std::string spinsText, bestText, tokensText;  ///< "Spins: 3" etc.; empty before the first count
  int spinsPressed = 0;                          ///< clicks that started a spin
  std::size_t clicks = 0;
  /// Clicks that hit no control, halo, cell or pick item: a player who saw
  /// the picture never makes one, so each is a click on a stale reading.
  std::size_t clicksOnNothing = 0;
  std::uint64_t timeMs = 0;
};

class GameHost {
 public:
  explicit GameHost(const HostOptions& options);
  virtual ~GameHost() = default;
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  /// The game now.
  Look Now();
  /// A click at page point (x, y), at the current game time.
  ClickAnswer Click(int x, int y);
  /// The picture now, as a PNG without colour-space chunks (encoded once
  /// per version).
  Frame CurrentFrame();
  /// Waits until the version differs from `after` (a click, or turning reels
  /// stopping) or `maxWait` has passed, or the host is closing; then the
  /// version now.
  VersionMark WaitForChange(std::uint64_t after, std::chrono::milliseconds maxWait);
  /// The click log from index `since` on (empty past its end); `total`
  /// receives the log's length.
  std::vector<LoggedClick> ClicksSince(std::size_t since, std::size_t& total);
  /// The record so far.
  RecordView Record();
  /// Appends a line to the log file, if there is one.
  void Log(const std::string& line);
  /// Wakes every waiter and makes later waits answer at once (shutdown).
  void Close();

 private:
  /// Lets game time catch up with the wall clock. Callers hold mutex_.
  void SyncLocked();
  /// Feeds the record one reading of the game as it is now. Callers hold mutex_.
  void ObserveLocked();
  /// The wall-clock moment at which the game reaches game time `ms`.
  std::chrono::steady_clock::time_point WallTimeOf(std::uint64_t ms) const;

  const double speed_;
  const std::chrono::steady_clock::time_point start_;

  // Lock order: mutex_ before frameMutex_ and logMutex_, never the other
  // way round.
  std::mutex mutex_;  // the game, its record and the waiters
  std::condition_variable changed_;
  Game game_;
  trufflo::truth::StatisticsRecord record_;
  int spinsPressed_ = 0;
  std::size_t clicksOnNothing_ = 0;
  bool closed_ = false;

  std::mutex frameMutex_;
  Frame frame_;  // the last picture encoded

  std::mutex logMutex_;
  std::ofstream log_;
};

/// The PNG bytes of a game picture: 8-bit RGBA, no gAMA, iCCP, sRGB or cHRM
/// chunk, so browsers show the pixels without colour management.
std::string CanvasPng(const Canvas& canvas);

}  // namespace grunzel::server
