#include "standin/game/game.h"

#include <algorithm>
#include <string>

#include "standin/game/render.h"

namespace grunzel {

namespace {

// Row of each column for the nine paylines, in the order LINES enables them.
constexpr int kPaylines[9][5] = {
    {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
    {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1},
};
// Line pays in bets for 3, 4 and 5 equal symbols: clover, plum, rose, sun.
constexpr int kLinePays[4][3] = {{2, 5, 10}, {3, 8, 20}, {4, 10, 25}, {6, 15, 40}};
// How often each symbol comes up (out of 100).
constexpr int kSymbolWeights[4] = {32, 28, 25, 15};
constexpr int kBonusSuns = 5;
constexpr int kBigWinStakes = 5;

const char* const kSymbolNames[4] = {"clover", "plum", "rose", "sun"};

int DrawSymbol(Rng& rng) {
  int r = rng.Below(100);
  for (int v = 0; v < 4; ++v) {
    if (r < kSymbolWeights[v]) return v;
    r -= kSymbolWeights[v];
  }
  return 0;
}

std::int64_t Clamp(std::int64_t tokens) { return std::clamp<std::int64_t>(tokens, 0, kMaxTokens); }

bool InBox(const Box& b, Spot origin, Spot p) { return b.Moved(origin.x, origin.y).Contains(p.x, p.y); }

int Distance2(Spot a, Spot b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

Spot PickCentre(Screen screen, int slot) {
  const Spot o = OriginOf(screen);
  const Spot s = screen == Screen::GiftPick ? layout::GiftSlot(slot) : layout::TruffleSlot(slot);
  return Spot{o.x + s.x, o.y + s.y};
}

// The cell under a page point on the slot machine, or -1.
int CellAt(Spot p) {
  const Spot o = layout::kSlotOrigin;
  for (int i = 0; i < kCells; ++i)
    if (InBox(layout::CellBox(i % 5, i / 5), o, p)) return i;
  return -1;
}

// The halo (1..3) under a page point, or 0.
int HaloAt(Spot p, int halos) {
  const Spot o = layout::kSlotOrigin;
  for (int k = 1; k <= halos; ++k) {
    const Spot c = layout::HaloCentre(k);
    if (Distance2(p, Spot{o.x + c.x, o.y + c.y}) <= 17 * 17) return k;
  }
  return 0;
}

std::int64_t Stake(const World& w) { return static_cast<std::int64_t>(w.lines) * w.bet; }

}  // namespace

int ScreenKindOf(Screen screen) {
  switch (screen) {
    case Screen::Welcome:
    case Screen::FreeSpinsIntro: return 6;
    case Screen::Slot: return 4;
    case Screen::BonusIntro: return 7;
    case Screen::GiftPick: return 2;
    case Screen::TrufflePick: return 3;
    case Screen::BonusEnd: return 1;
    case Screen::GameOver: return 5;
  }
  return 0;
}

Spot OriginOf(Screen screen) {
  switch (screen) {
    case Screen::Welcome:
    case Screen::FreeSpinsIntro: return layout::kWelcomeOrigin;
    case Screen::Slot:
    case Screen::GameOver: return layout::kSlotOrigin;
    case Screen::BonusIntro: return layout::kBonusIntroOrigin;
    case Screen::GiftPick: return layout::kGiftOrigin;
    case Screen::TrufflePick: return layout::kTruffleOrigin;
    case Screen::BonusEnd: return layout::kBonusEndOrigin;
  }
  return Spot{};
}

Game::Game(std::uint64_t seed) {
  world_.rng = Rng(seed);
  for (int& v : world_.cells) v = DrawSymbol(world_.rng);
  StartGame();
}

Game Game::FromScene(const Scene& scene, std::uint64_t seed) {
  Game g;
  World& w = g.world_;
  w.rng = Rng(seed);
  w.screen = scene.screen;
  w.style = scene.style;
  w.tokens = Clamp(scene.tokens);
  w.lines = std::clamp(scene.lines, 1, 9);
  w.bet = std::clamp(scene.bet, 1, 10);
  w.lastResult = Clamp(scene.lastResult);
  w.award = Clamp(scene.award);
  w.halos = scene.screen == Screen::GameOver ? 0 : std::clamp(scene.halos, 0, 3);  // a game ends with them
  w.haloNote = scene.haloNote && scene.screen == Screen::Slot;
  w.bigWinNote = scene.bigWinNote && scene.screen == Screen::Slot;
  w.cells = scene.cells;
  for (int& v : w.cells) v = std::clamp(v, 0, 3);
  w.freeSpinsLeft = std::max(scene.freeSpinsLeft, 0);
  w.freeMode = w.freeSpinsLeft > 0;
  w.gameNumber = std::max(scene.gameNumber, 1);
  if (scene.spinning && scene.screen == Screen::Slot) {
    w.spinning = true;
    w.spinEndsAt = kSpinMs;
    for (int& v : w.nextCells) v = DrawSymbol(w.rng);
  }
  const int slots = scene.screen == Screen::GiftPick ? layout::kGiftSlots : layout::kTruffleSlots;
  for (std::size_t i = 0; i < scene.pickSlots.size(); ++i) {
    const int slot = scene.pickSlots[i];
    if (slot < 0 || slot >= slots) continue;
    BonusItem item;
    item.slot = slot;
    item.form = scene.screen == Screen::GiftPick && i < scene.pickForms.size() ? (scene.pickForms[i] != 0 ? 1 : 0) : 0;
    item.prize = 5 + w.rng.Below(36);
    w.picks.push_back(item);
  }
  return g;
}

Scene RandomScene(Screen screen, std::uint64_t seed) {
  Rng rng(seed * 0x2545F4914F6CDD1Dull + 77);
  Scene s;
  s.screen = screen;
  s.style = screen == Screen::GameOver ? rng.Below(3) : (screen == Screen::BonusIntro ? rng.Below(2) : 0);
  // Token counts of every length the game reaches.
  static constexpr std::int64_t kScale[] = {10, 100, 1000, 10000, 100000, 1000000};
  s.tokens = rng.Below(static_cast<int>(kScale[rng.Below(6)]));
  s.lines = 1 + rng.Below(9);
  s.bet = 1 + rng.Below(10);
  s.lastResult = rng.Chance(1, 4) ? 0 : rng.Below(static_cast<int>(kScale[rng.Below(4)]));
  s.award = screen == Screen::BonusEnd ? 5 + rng.Below(static_cast<int>(kScale[rng.Below(4)])) : 0;
  s.halos = rng.Below(4);
  if (screen == Screen::Slot) {
    s.haloNote = rng.Chance(1, 3);
    s.bigWinNote = rng.Chance(1, 3);
    s.spinning = rng.Chance(1, 5);
    s.freeSpinsLeft = rng.Chance(1, 3) ? 1 + rng.Below(kFreeSpins) : 0;
  }
  for (int& v : s.cells) v = DrawSymbol(rng);
  const int slots = screen == Screen::GiftPick ? layout::kGiftSlots : layout::kTruffleSlots;
  if (screen == Screen::GiftPick || screen == Screen::TrufflePick) {
    std::vector<int> all(static_cast<std::size_t>(slots));
    for (int i = 0; i < slots; ++i) all[static_cast<std::size_t>(i)] = i;
    const int count = 3 + rng.Below(slots - 2);
    for (int i = 0; i < count; ++i) {
      const int j = i + rng.Below(slots - i);
      std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
      s.pickSlots.push_back(all[static_cast<std::size_t>(i)]);
      s.pickForms.push_back(rng.Below(2));
    }
    std::sort(s.pickSlots.begin(), s.pickSlots.end());
  }
  s.gameNumber = 1 + rng.Below(5);
  return s;
}

Canvas Game::Render() const {
  Canvas page(kPageWidth, kPageHeight);
  DrawPage(world_, page);
  return page;
}

GameState Game::State() const {
  const World& w = world_;
  GameState s;
  s.screen = w.screen;
  s.screenKind = ScreenKindOf(w.screen);
  s.origin = OriginOf(w.screen);
  switch (w.screen) {
    case Screen::Welcome: s.anchorId = 171; break;
    case Screen::FreeSpinsIntro: s.anchorId = 205; break;
    case Screen::Slot: s.anchorId = w.freeMode ? 194 : 157; break;
    case Screen::BonusIntro: s.anchorId = w.style == 0 ? 173 : 174; break;
    case Screen::GiftPick: s.anchorId = 184; break;
    case Screen::TrufflePick: s.anchorId = 182; break;
    case Screen::BonusEnd: s.anchorId = 994; break;
    case Screen::GameOver: s.anchorId = w.style == 0 ? 998 : (w.style == 1 ? 997 : 996); break;
  }
  auto set = [&](int k) { s.controls[static_cast<std::size_t>(k)] = 'X'; };
  const bool machine = w.screen == Screen::Slot || w.screen == Screen::GameOver;
  if (machine) {
    for (int i = 0; i < kCells; ++i) {
      const Spot c = layout::CellCentre(i % 5, i / 5);
      s.cells.push_back(CellTruth{w.cells[static_cast<std::size_t>(i)],
                                  Spot{layout::kSlotOrigin.x + c.x, layout::kSlotOrigin.y + c.y}});
    }
  }
  switch (w.screen) {
    case Screen::Welcome:
    case Screen::FreeSpinsIntro: set(0); break;
    case Screen::BonusEnd: set(1); break;
    case Screen::BonusIntro: set(8); break;
    case Screen::GameOver: set(9); break;
    case Screen::Slot:
      if (w.bigWinNote) set(2);
      if (w.haloNote) set(7);
      // The machine's buttons answer only while no note waits for its own.
      if (!w.spinning && !w.haloNote && !w.bigWinNote) {
        set(4);
        set(5);
        set(6);
      }
      for (int k = 1; k <= w.halos - (w.haloHeld ? 1 : 0); ++k) set(10 + k);
      break;
    default: break;
  }
  if (w.screen == Screen::GiftPick || w.screen == Screen::TrufflePick)
    for (const BonusItem& item : w.picks) s.picks.push_back(PickTruth{PickCentre(w.screen, item.slot), item.form});
  s.spinning = w.spinning;
  s.halos = w.halos;
  s.haloHeld = w.haloHeld;
  s.tokens = w.tokens;
  s.lines = w.lines;
  s.bet = w.bet;
  s.lastResult = w.lastResult;
  s.award = w.screen == Screen::BonusEnd ? w.award : 0;
  s.freeSpinsLeft = w.freeSpinsLeft;
  s.gameNumber = w.gameNumber;
  return s;
}

void Game::Advance(std::uint64_t ms) {
  now_ += ms;
  if (world_.spinning && now_ >= world_.spinEndsAt) {
    FinishSpin();
    ++version_;
  }
}

ClickRecord Game::Click(int x, int y) {
  ClickRecord rec;
  rec.timeMs = now_;
  rec.at = Spot{x, y};
  rec.screen = world_.screen;
  const bool held = world_.haloHeld;
  HandleClick(rec);
  // A held halo put back on the top row is no act, yet the rack shows it again.
  if (rec.acted || world_.haloHeld != held) ++version_;
  clicks_.push_back(rec);
  return rec;
}

void Game::StartGame() {
  World& w = world_;
  w.screen = Screen::Welcome;
  w.tokens = kStartTokens;
  w.lastResult = 0;
  w.award = 0;
  w.halos = 0;
  w.haloHeld = w.haloNote = w.bigWinNote = w.spinning = false;
  w.freeSpinsLeft = 0;
  w.freeMode = false;
  w.picks.clear();
}

void Game::StartSpin() {
  World& w = world_;
  w.spinIsFree = w.freeSpinsLeft > 0;
  if (w.spinIsFree) {
    --w.freeSpinsLeft;
  } else {
    w.tokens -= Stake(w);
  }
  for (int& v : w.nextCells) v = DrawSymbol(w.rng);
  w.spinning = true;
  w.spinEndsAt = now_ + kSpinMs;
}

void Game::FinishSpin() {
  World& w = world_;
  w.spinning = false;
  w.cells = w.nextCells;
  std::int64_t win = 0;
  for (int line = 0; line < w.lines; ++line) {
    const int first = w.cells[static_cast<std::size_t>(kPaylines[line][0] * 5)];
    int run = 1;
    while (run < 5 && w.cells[static_cast<std::size_t>(kPaylines[line][run] * 5 + run)] == first) ++run;
    if (run >= 3) win += static_cast<std::int64_t>(w.bet) * kLinePays[first][run - 3];
  }
  w.lastResult = win;
  w.tokens = Clamp(w.tokens + win);
  const int suns = static_cast<int>(std::count(w.cells.begin(), w.cells.end(), 3));
  // Decide the bonus and the halo offer with fixed draws, so a seed's
  // sequence does not depend on which of them applies.
  const int bonusKind = w.rng.Below(3);
  const bool haloOffer = w.rng.Chance(1, 5);
  if (!w.spinIsFree && suns >= kBonusSuns) {
    if (bonusKind == 2) {
      w.screen = Screen::FreeSpinsIntro;
    } else {
      w.screen = Screen::BonusIntro;
      w.style = bonusKind;  // 0 truffles, 1 gifts
    }
    return;
  }
  if (win >= kBigWinStakes * Stake(w)) w.bigWinNote = true;
  if (haloOffer && w.halos < 3) w.haloNote = true;
  if (w.freeSpinsLeft == 0) w.freeMode = false;
  AfterPlay();
}

void Game::AfterPlay() {
  World& w = world_;
  if (w.freeSpinsLeft == 0 && w.tokens < Stake(w) && !w.haloNote && !w.bigWinNote) {
    w.screen = Screen::GameOver;
    w.style = (w.gameNumber - 1) % 3;
    w.halos = 0;
    w.haloHeld = false;
  }
}

void Game::DropHalo(int cell, ClickRecord& rec) {
  World& w = world_;
  w.haloHeld = false;
  if (cell < 5) {
    rec.effect = "halo put back: nothing above cell " + std::to_string(cell);
    return;
  }
  const int before = w.cells[static_cast<std::size_t>(cell)];
  const int v = w.cells[static_cast<std::size_t>(cell - 5)];
  w.cells[static_cast<std::size_t>(cell)] = v;
  --w.halos;
  rec.acted = true;
  // The run of equal symbols through the cell in its row.
  const int row = cell / 5, col = cell % 5;
  int left = col, right = col;
  while (left > 0 && w.cells[static_cast<std::size_t>(row * 5 + left - 1)] == v) --left;
  while (right < 4 && w.cells[static_cast<std::size_t>(row * 5 + right + 1)] == v) ++right;
  const int run = right - left + 1;
  rec.effect = "halo on cell " + std::to_string(cell) + ": " + kSymbolNames[before] + " -> " + kSymbolNames[v];
  if (run >= 3) {
    const std::int64_t win = static_cast<std::int64_t>(w.bet) * 3 * kLinePays[v][0];
    w.lastResult = win;
    w.tokens = Clamp(w.tokens + win);
    rec.effect += ", " + std::to_string(run) + " in a row pays " + std::to_string(win);
  } else {
    rec.effect += ", no row";
  }
}

void Game::HandleClick(ClickRecord& rec) {
  World& w = world_;
  const Spot p = rec.at;
  const Spot o = OriginOf(w.screen);
  auto control = [&](int k, const char* effect) {
    rec.target = Target::Control;
    rec.index = k;
    rec.acted = true;
    rec.effect = effect;
  };
  switch (w.screen) {
    case Screen::Welcome:
    case Screen::FreeSpinsIntro:
      if (InBox(layout::kPlayButton, o, p)) {
        control(0, w.screen == Screen::Welcome ? "play: to the slot machine" : "start: free spins");
        if (w.screen == Screen::FreeSpinsIntro) {
          w.freeSpinsLeft = kFreeSpins;
          w.freeMode = true;
        }
        w.screen = Screen::Slot;
      }
      return;
    case Screen::BonusIntro:
      if (InBox(layout::kBonusBar, o, p)) {
        control(8, w.style == 0 ? "bonus: to the truffle pick" : "bonus: to the gift pick");
        w.screen = w.style == 0 ? Screen::TrufflePick : Screen::GiftPick;
        const int slots = w.screen == Screen::GiftPick ? layout::kGiftSlots : layout::kTruffleSlots;
        const int count = 3 + w.rng.Below(slots - 2);
        w.picks.clear();
        std::vector<int> all(static_cast<std::size_t>(slots));
        for (int i = 0; i < slots; ++i) all[static_cast<std::size_t>(i)] = i;
        for (int i = 0; i < count; ++i) {
          const int j = i + w.rng.Below(slots - i);
          std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
        }
        std::sort(all.begin(), all.begin() + count);
        for (int i = 0; i < count; ++i) {
          BonusItem item;
          item.slot = all[static_cast<std::size_t>(i)];
          item.form = w.screen == Screen::GiftPick ? w.rng.Below(2) : 0;
          item.prize = 5 + w.rng.Below(36);
          w.picks.push_back(item);
        }
      }
      return;
    case Screen::GiftPick:
    case Screen::TrufflePick:
      for (std::size_t i = 0; i < w.picks.size(); ++i) {
        if (Distance2(p, PickCentre(w.screen, w.picks[i].slot)) <= layout::kPickRadius * layout::kPickRadius) {
          rec.target = Target::PickItem;
          rec.index = static_cast<int>(i);
          rec.acted = true;
          w.award = static_cast<std::int64_t>(w.picks[i].prize) * w.bet;
          rec.effect = "picked item " + std::to_string(i) + ": prize " + std::to_string(w.award);
          w.picks.clear();
          w.screen = Screen::BonusEnd;
          return;
        }
      }
      return;
    case Screen::BonusEnd:
      if (InBox(layout::kCollectButton, o, p)) {
        control(1, "collect: award paid");
        w.tokens = Clamp(w.tokens + w.award);
        w.lastResult = w.award;
        w.award = 0;
        w.screen = Screen::Slot;
        AfterPlay();
      }
      return;
    case Screen::GameOver:
      if (InBox(layout::kPlayAgainHit, o, p)) {
        control(9, "play again: next game");
        ++w.gameNumber;
        StartGame();
      }
      return;
    case Screen::Slot: break;
  }

  // The slot machine: first what lies under the point, then what it does.
  const int cell = CellAt(p);
  int hit = -1;
  if (w.bigWinNote && InBox(layout::kOkButton, o, p)) {
    hit = 2;
  } else if (w.haloNote && InBox(layout::kTakeButton, o, p)) {
    hit = 7;
  } else if (InBox(layout::kSpinButton, o, p)) {
    hit = 6;
  } else if (InBox(layout::kLinesButton, o, p)) {
    hit = 5;
  } else if (InBox(layout::kBetButton, o, p)) {
    hit = 4;
  } else if (InBox(layout::kInfoButton, o, p)) {
    hit = 3;
  }
  const int halo = hit < 0 ? HaloAt(p, w.halos) : 0;
  if (hit >= 0) {
    rec.target = Target::Control;
    rec.index = hit;
  } else if (halo > 0) {
    rec.target = Target::Halo;
    rec.index = halo;
  } else if (cell >= 0) {
    rec.target = Target::Cell;
    rec.index = cell;
  }

  if (w.haloHeld) {
    if (cell >= 0) {
      DropHalo(cell, rec);
    } else {
      w.haloHeld = false;
      rec.acted = true;
      rec.effect = "halo put back";
    }
    return;
  }
  if (w.haloNote || w.bigWinNote) {
    if (hit == 2) {
      rec.acted = true;
      rec.effect = "big win noted";
      w.bigWinNote = false;
    } else if (hit == 7) {
      rec.acted = true;
      rec.effect = "halo taken";
      w.haloNote = false;
      w.halos = std::min(w.halos + 1, 3);
    } else {
      rec.effect = "ignored: a note is shown";
      return;
    }
    AfterPlay();
    return;
  }
  if (w.spinning) {
    rec.effect = "ignored: the reels are turning";
    return;
  }
  switch (hit) {
    case 6:
      rec.acted = true;
      if (w.freeSpinsLeft == 0 && w.tokens < Stake(w)) {
        rec.effect = "spin refused: the stake cannot be paid, game over";
        AfterPlay();
      } else {
        rec.effect = w.freeSpinsLeft > 0 ? "free spin" : "spin";
        StartSpin();
      }
      return;
    case 5: {
      const int before = w.lines;
      w.lines = w.lines % 9 + 1;
      rec.acted = true;
      rec.effect = "lines " + std::to_string(before) + " -> " + std::to_string(w.lines);
      return;
    }
    case 4: {
      const int before = w.bet;
      w.bet = w.bet % 10 + 1;
      rec.acted = true;
      rec.effect = "bet " + std::to_string(before) + " -> " + std::to_string(w.bet);
      return;
    }
    case 3: rec.effect = "info: nothing to show"; return;
    default: break;
  }
  if (halo > 0) {
    w.haloHeld = true;
    rec.acted = true;
    rec.effect = "halo picked up";
  } else if (cell >= 0) {
    rec.effect = "symbol: nothing to do";
  }
}

}  // namespace grunzel
