#include "recog/engine.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace trufflo {

namespace {

// Positions of the board string that name clickable controls.
constexpr int kFirstControl = 0;
constexpr int kLastControl = 9;

// A point packed into one word, so that it is always stored and read whole.
std::uint64_t Pack(Point p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
         static_cast<std::uint32_t>(p.y);
}

Point Unpack(std::uint64_t word) {
  return Point{static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32)),
               static_cast<std::int32_t>(static_cast<std::uint32_t>(word))};
}

}  // namespace

HaloSearchResult FindHaloMove(const CellList& cells, Point haloPoint) {
  HaloSearchResult result;
  const int count = static_cast<int>(cells.size());
  auto value = [&](int index) { return cells[static_cast<std::size_t>(index)].value; };
  auto found = [&](int target) {
    const mainType& cell = cells[static_cast<std::size_t>(target)];
    result.found = true;
    result.target = target;
    result.move = Move{haloPoint, Point{cell.x, cell.y}};
    return result;
  };

  // i is the right cell of a window of three neighbours in one row; only
  // rows with a row above can hold a gap whose symbol is known.
  for (int i = count - 1; i - 2 >= 0; --i) {
    const int row = i / kColumns;
    if (row != (i - 2) / kColumns || row == 0) continue;

    // Gap on the left: the two right cells and the cell above the gap agree.
    if (i - 7 >= 0) {
      const int v = value(i);
      if (value(i - 1) == v && value(i - 7) == v && value(i - 2) != v) return found(i - 2);
    }
    // Gap in the middle.
    if (i - 6 >= 0) {
      const int v = value(i);
      if (value(i - 2) == v && value(i - 6) == v && value(i - 1) != v) return found(i - 1);
    }
    // Gap on the right: the symbol above the gap decides.
    if (i - 5 >= 0) {
      const int v = value(i - 5);
      if (value(i - 1) == v && value(i - 2) == v && value(i) != v) return found(i);
    }
  }
  return result;
}

struct Engine::SearchState {
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

  std::atomic<bool> thinking{false};
  std::atomic<std::uint64_t> first{Pack(kNoPoint)};
  std::atomic<std::uint64_t> second{Pack(kNoPoint)};

  void Reset() {
    first.store(Pack(kNoPoint));
    second.store(Pack(kNoPoint));
  }
};

Engine::Engine(const GameModel& model, RandomSource random, WorkerLauncher launcher)
    : model_(model),
      random_(std::move(random)),
      launcher_(std::move(launcher)),
      state_(std::make_shared<SearchState>()) {
  if (!random_) random_ = [] { return std::rand(); };
  if (!launcher_) launcher_ = [this](std::function<void()> work) { return LaunchOwnThread(std::move(work)); };
}

Engine::~Engine() {
  // A search still running at exit must not outlive the engine's thread.
  if (worker_.joinable()) worker_.join();
}

bool Engine::LaunchOwnThread(std::function<void()> work) {
  // The previous worker has cleared the flag (its last step) before any new
  // search starts, so this join returns at once.
  if (worker_.joinable()) worker_.join();
  try {
    worker_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

ActionList Engine::ChooseActions(const BoardString& board) {
  SearchState& state = *state_;
  const bool idle = !state.thinking.load(std::memory_order_acquire);
  if (idle) {
    lastBoard_ = board;
    previousCells_ = model_.cells;
  }

  // The request is used up by this call whatever the call decides.
  const bool recompute = recompute_.exchange(false);
  const bool changed = searchedBoard_ != lastBoard_ || previousCells_ != searchedCells_ || recompute;

  // A position past the end of a short string shows no control.
  const int scanEnd = std::min(kLastControl + 1, static_cast<int>(board.size()));
  for (int k = kFirstControl; k < scanEnd; ++k) {
    if (board[static_cast<std::size_t>(k)] == kControlShown) {
      searchedBoard_.clear();
      ResetMove();
      return ActionList{k};
    }
  }

  for (const PointList* picks : {&model_.pickA, &model_.pickB}) {
    if (picks->empty()) continue;
    const auto n = static_cast<long long>(picks->size());
    long long index = static_cast<long long>(random_()) % n;
    if (index < 0) index += n;
    // A pick is a single click: no target cell from an earlier halo move.
    state.second.store(Pack(kNoPoint));
    state.first.store(Pack((*picks)[static_cast<std::size_t>(index)]));
    return ActionList{kPlayMove};
  }

  if (idle && changed) StartSearch();

  const Point first = Unpack(state.first.load());
  if (first.x >= 0 && first.y >= 0) return ActionList{kPlayMove};
  return ActionList{};
}

void Engine::StartSearch() {
  searchedBoard_ = lastBoard_;
  searchedCells_ = previousCells_;
  ResetMove();
  state_->thinking.store(true, std::memory_order_release);

  // The worker reads its own copies: the reader keeps rewriting the live
  // cell list and halo point while it runs.
  auto work = [state = state_, cells = searchedCells_, halo = model_.haloPoint] {
    const HaloSearchResult result = FindHaloMove(cells, halo);
    if (result.found) state->second.store(Pack(result.move.second));
    state->first.store(Pack(result.move.first));
    // Last step: whoever sees the flag clear also sees the move.
    state->thinking.store(false, std::memory_order_release);
  };
  if (!launcher_(std::move(work))) state_->thinking.store(false, std::memory_order_release);
}

void Engine::ResetMove() { state_->Reset(); }

bool Engine::IsThinking() const { return state_->thinking.load(std::memory_order_acquire); }

Move Engine::ChosenMove() const {
  return Move{Unpack(state_->first.load()), Unpack(state_->second.load())};
}

void Engine::RequestRecompute() { recompute_.store(true); }

}  // namespace trufflo
