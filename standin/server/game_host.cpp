#include "standin/server/game_host.h"

#include <algorithm>
#include <cstdio>

#include "tools/png/png_writer.h"
#include "standin/truth/game_names.h"

namespace grunzel::server {

using Clock = std::chrono::steady_clock;

std::string CanvasPng(const Canvas& canvas) {
  const std::vector<std::uint8_t> png = trufflo::EncodePng(canvas.Width(), canvas.Height(), canvas.Rgba());
  return std::string(png.begin(), png.end());
}

GameHost::GameHost(const HostOptions& options)
    : speed_(options.speed > 0 ? options.speed : 1.0),
      start_(Clock::now()),
      game_(options.seed),
      record_(options.settings) {
  ObserveLocked();  // the welcome screen: nobody else can see the host yet
  if (!options.logPath.empty()) log_.open(options.logPath, std::ios::app);
}

void GameHost::SyncLocked() {
  const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  const auto target = static_cast<std::uint64_t>(elapsed * speed_);
  if (target <= game_.Now()) return;
  const std::uint64_t before = game_.Version();
  game_.Advance(target - game_.Now());
  if (game_.Version() != before) {
    ObserveLocked();
    changed_.notify_all();
  }
}

void GameHost::ObserveLocked() {
  // The record reads every picture the game settles on. A held halo is left
  // out: the program drops a halo in the same action that picks it up and
  // so never reads that picture (on it the spin button would count as the
  // end of a spin before the halo's win is shown).
  const GameState s = game_.State();
  if (!s.haloHeld) record_.Observe(s);
}

Clock::time_point GameHost::WallTimeOf(std::uint64_t ms) const {
  // One millisecond late rather than early, so that the game has surely got
  // there when a waiter wakes.
  const std::chrono::duration<double, std::milli> wall(static_cast<double>(ms) / speed_ + 1.0);
  return start_ + std::chrono::ceil<Clock::duration>(wall);
}

Look GameHost::Now() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  return Look{game_.State(), game_.Version(), game_.Now(), game_.Clicks().size()};
}

ClickAnswer GameHost::Click(int x, int y) {
  std::lock_guard lock(mutex_);
  SyncLocked();
  const std::uint64_t before = game_.Version();
  ClickAnswer a;
  a.click.record = game_.Click(x, y);
  a.click.seq = game_.Clicks().size() - 1;
  if (trufflo::truth::IsSpinPress(a.click.record)) ++spinsPressed_;
  if (a.click.record.target == Target::Nothing) ++clicksOnNothing_;
  a.version = game_.Version();
  if (a.version != before) {
    ObserveLocked();
    changed_.notify_all();
  }
  const ClickRecord& r = a.click.record;
  char line[160];
  std::snprintf(line, sizeof line, "%10.3f s  click #%zu at %d,%d on %s: %s %d%s, ", static_cast<double>(r.timeMs) / 1000.0,
                a.click.seq, x, y, trufflo::truth::ScreenName(r.screen), trufflo::truth::TargetName(r.target), r.index,
                r.acted ? "" : " (no act)");
  Log(line + r.effect);
  return a;
}

Frame GameHost::CurrentFrame() {
  std::unique_lock lock(mutex_);
  SyncLocked();
  const std::uint64_t version = game_.Version();
  {
    std::lock_guard cached(frameMutex_);
    if (frame_.png && frame_.version == version) return frame_;
  }
  const Canvas picture = game_.Render();
  lock.unlock();  // encoding takes a while and needs only the picture
  Frame made{version, std::make_shared<const std::string>(CanvasPng(picture))};
  std::lock_guard cached(frameMutex_);
  if (!frame_.png || frame_.version < version) frame_ = made;
  return made;
}

VersionMark GameHost::WaitForChange(std::uint64_t after, std::chrono::milliseconds maxWait) {
  const Clock::time_point deadline = Clock::now() + maxWait;
  std::unique_lock lock(mutex_);
  for (;;) {
    SyncLocked();
    if (closed_ || game_.Version() != after || Clock::now() >= deadline) break;
    // Nobody notifies when turning reels stop (time only passes when it is
    // looked at): wake then and look.
    Clock::time_point wake = deadline;
    if (game_.Inner().spinning) wake = std::min(wake, WallTimeOf(game_.Inner().spinEndsAt));
    changed_.wait_until(lock, wake);
  }
  return VersionMark{game_.Version(), game_.Now()};
}

std::vector<LoggedClick> GameHost::ClicksSince(std::size_t since, std::size_t& total) {
  std::lock_guard lock(mutex_);
  const auto& clicks = game_.Clicks();
  total = clicks.size();
  std::vector<LoggedClick> out;
  for (std::size_t i = since; i < clicks.size(); ++i) out.push_back(LoggedClick{i, clicks[i]});
  return out;
}

RecordView GameHost::Record() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  RecordView r;
  r.spins = record_.Spins();
  r.best = record_.Best();
  r.tokens = record_.Tokens();
  r.spinsText = record_.StatusText(trufflo::kSpinsField);
  r.bestText = record_.StatusText(trufflo::kBestField);
  r.tokensText = record_.StatusText(trufflo::kTokensField);
  r.spinsPressed = spinsPressed_;
  r.clicks = game_.Clicks().size();
  r.clicksOnNothing = clicksOnNothing_;
  r.timeMs = game_.Now();
  return r;
}

void GameHost::Log(const std::string& line) {
  std::lock_guard lock(logMutex_);
  if (!log_.is_open()) return;
  // Paths come from clients: one line per entry whatever they hold.
  for (char c : line) log_ << (static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  log_ << '\n';
  log_.flush();
}

void GameHost::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace grunzel::server
