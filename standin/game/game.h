#pragma once
// Grunzel, the slot game that the assistant plays: its rules, its screens,
// and what it tells about itself.
//
// Rules
//   - A game starts with 1000 tokens on the welcome screen; PLAY opens the
//     slot machine.
//   - A spin costs lines x bet tokens (lines 1..9, bet 1..10; the LINES and
//     BET buttons step them, 9 -> 1 and 10 -> 1). Each of the 15 cells shows
//     one of four symbols: clover (value 0, no listed colour), plum (1),
//     rose (2) and sun (3). The reels turn for 3200 ms of game time
//     (Advance), long enough for a player who looks every 3 s to see them
//     turn, and stop on fresh symbols.
//   - Wins: each of the first `lines` of nine paylines pays when it starts at
//     the left reel with 3, 4 or 5 equal symbols: bet x kLinePays. Paylines:
//     middle, top, bottom row, V, inverted V, two steps and two bowls (see
//     kPaylines in game.cpp).
//   - After a spin: a win of at least 5 x the stake shows the big-win note
//     (OK button, control 2); with fewer than three halos, one spin in five
//     offers a halo (TAKE button, control 7). Five or more suns start a
//     bonus: the gift pick, the truffle pick or five free spins.
//   - Halos: click a halo to pick it up, then click a symbol below the top
//     row: the symbol turns into the symbol directly above it. If that makes
//     three or more equal symbols in a row through the cell, the row pays
//     bet x 3 x the symbol's three-of-a-kind pay. A click anywhere else (or
//     on the top row) puts the halo back.
//   - Bonus: the bonus intro's bar opens the pick screen; the picked item's
//     prize (a multiple of the bet) is shown on the bonus-complete screen and
//     paid by COLLECT. Free spins cost nothing and show the machine in violet.
//   - When the stake can no longer be paid (after a spin, after a bonus, or
//     when SPIN is pressed), the game is over: the play-again panel replaces
//     SPIN; PLAY AGAIN starts the next game on the welcome screen. The
//     panel's style follows the game number (998, 997, 996 in turn).
//   - While a note is shown, only its button answers (the machine's buttons
//     are drawn off); while the reels turn, nothing on the machine answers.
// Everything is decided by the seed; time passes only through Advance.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "standin/game/canvas.h"
#include "standin/game/layout.h"
#include "standin/game/rng.h"

namespace grunzel {

enum class Screen { Welcome, FreeSpinsIntro, Slot, BonusIntro, GiftPick, TrufflePick, BonusEnd, GameOver };

/// The screen kind the assistant's locate step assigns to a screen (1 to 7).
int ScreenKindOf(Screen screen);
/// The screen's origin (the centre of its anchor) in page coordinates.
Spot OriginOf(Screen screen);

inline constexpr int kCells = 15;
inline constexpr int kStartTokens = 1000;
inline constexpr int kSpinMs = 3200;
inline constexpr int kFreeSpins = 5;
inline constexpr std::int64_t kMaxTokens = 99999999;

/// One symbol of the reel window, as the game shows it.
struct CellTruth {
  int value = 0;  ///< 0 clover, 1 plum, 2 rose, 3 sun
  Spot centre;    ///< page coordinates
  friend bool operator==(const CellTruth&, const CellTruth&) = default;
};

/// One item of a pick screen.
struct PickTruth {
  Spot centre;   ///< page coordinates
  int form = 0;  ///< gifts: 0 box (picture 185), 1 pouch (204); truffles: 0
  friend bool operator==(const PickTruth&, const PickTruth&) = default;
};

/// What the game shows now.
struct GameState {
  Screen screen = Screen::Welcome;
  int screenKind = 6;
  int anchorId = 171;  ///< the numbered picture the anchor shows
  Spot origin;         ///< page coordinates of the anchor's centre
  /// Sixteen flags, 'X' where the control of that board position is shown
  /// and answers clicks: 0 PLAY/START, 1 COLLECT, 2 OK, 4 BET, 5 LINES,
  /// 6 SPIN, 7 TAKE, 8 bonus bar, 9 PLAY AGAIN, 11..13 halos 1..3.
  std::string controls = std::string(16, '.');
  std::vector<CellTruth> cells;  ///< 15 row-major on the slot machine (also at game over), else empty
  bool spinning = false;
  int halos = 0;
  bool haloHeld = false;
  std::vector<PickTruth> picks;
  std::int64_t tokens = 0;
  int lines = 1;
  int bet = 1;
  std::int64_t lastResult = 0;  ///< the last spin's or halo's win, as the win display shows it
  std::int64_t award = 0;       ///< the bonus prize on the bonus-complete screen, else 0
  int freeSpinsLeft = 0;
  int gameNumber = 1;
};

/// What a click landed on.
enum class Target { Nothing, Control, Halo, Cell, PickItem };

/// One click the game received and what it did with it.
struct ClickRecord {
  std::uint64_t timeMs = 0;  ///< game time of the click
  Spot at;                   ///< page coordinates
  Screen screen = Screen::Welcome;  ///< the screen the click landed on
  Target target = Target::Nothing;
  int index = -1;      ///< control position (0..9), halo (1..3), cell (0..14) or pick item
  bool acted = false;  ///< whether the game changed
  std::string effect;  ///< what happened, in words
};

/// A state to set the game into directly (tools and tests).
struct Scene {
  Screen screen = Screen::Slot;
  /// Game over: panel style 0 (998), 1 (997), 2 (996). Bonus intro: 0 the
  /// truffle bonus (173), 1 the gift bonus (174).
  int style = 0;
  std::int64_t tokens = kStartTokens;
  int lines = 9;
  int bet = 1;
  std::int64_t lastResult = 0;
  std::int64_t award = 0;
  int halos = 0;
  bool haloNote = false;
  bool bigWinNote = false;
  bool spinning = false;
  int freeSpinsLeft = 0;  ///< above 0: the machine in free-spin colours
  std::array<int, kCells> cells{};
  /// Pick screens: the occupied slots and, for gifts, each item's form.
  std::vector<int> pickSlots;
  std::vector<int> pickForms;
  int gameNumber = 1;
};

/// An item of a pick screen as the game keeps it.
struct BonusItem {
  int slot = 0;
  int form = 0;
  int prize = 0;  ///< in bets
};

/// The game's inner state.
struct World {
  Screen screen = Screen::Welcome;
  int style = 0;
  std::int64_t tokens = kStartTokens;
  int lines = 9;
  int bet = 1;
  std::int64_t lastResult = 0;
  std::int64_t award = 0;
  int halos = 0;
  bool haloHeld = false;
  bool haloNote = false;
  bool bigWinNote = false;
  bool spinning = false;
  bool spinIsFree = false;
  std::uint64_t spinEndsAt = 0;
  int freeSpinsLeft = 0;
  bool freeMode = false;  ///< the machine in free-spin colours
  std::array<int, kCells> cells{};
  std::array<int, kCells> nextCells{};  ///< where the turning reels will stop
  std::vector<BonusItem> picks;
  int gameNumber = 1;
  Rng rng;
};

/// A random but consistent scene on `screen` (tests and tools).
Scene RandomScene(Screen screen, std::uint64_t seed);

class Game {
 public:
  /// A new game on the welcome screen, everything decided by `seed`.
  explicit Game(std::uint64_t seed);
  /// A game set into `scene`; later events are decided by `seed`.
  static Game FromScene(const Scene& scene, std::uint64_t seed);

  /// The whole page as the browser shows it.
  Canvas Render() const;
  /// What the game shows now.
  GameState State() const;
  /// A click at page point (x, y); recorded in the click log.
  ClickRecord Click(int x, int y);
  /// Lets `ms` milliseconds of game time pass (turning reels stop).
  void Advance(std::uint64_t ms);
  std::uint64_t Now() const { return now_; }
  /// Changes whenever what Render() draws may have changed (a click that
  /// acted, a spin that finished), so that a viewer redraws only then.
  std::uint64_t Version() const { return version_; }
  /// Every click so far, oldest first.
  const std::vector<ClickRecord>& Clicks() const { return clicks_; }
  /// Empties the click log (long runs that look only at recent clicks).
  void ForgetClicks() { clicks_.clear(); }

  /// The game's inner state, as the drawing code reads it.
  const World& Inner() const { return world_; }

 private:
  Game() = default;
  void StartGame();
  void StartSpin();
  void FinishSpin();
  void AfterPlay();
  void DropHalo(int cell, ClickRecord& rec);
  void HandleClick(ClickRecord& rec);

  World world_;
  std::uint64_t now_ = 0;
  std::uint64_t version_ = 0;
  std::vector<ClickRecord> clicks_;
};

}  // namespace grunzel
