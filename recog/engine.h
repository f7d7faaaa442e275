#pragma once
// The move engine: chooses the next action for a board string, searching for
// a halo move on one background worker.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "recog/model.h"

namespace trufflo {

/// Result of the halo pattern search.
struct HaloSearchResult {
  bool found = false;
  /// Index of the target cell in the cell list; -1 when not found.
  int target = -1;
  /// First point: the halo point when found, else (-1, -1). Second point:
  /// the target cell's centre when found, else (-1, -1).
  Move move;
};

/// The halo pattern search on a cell list: in a row of three neighbours two
/// share a symbol, the third differs, and the symbol above the gap is the
/// shared one. Pure; used by the engine's worker and by the board reader.
HaloSearchResult FindHaloMove(const CellList& cells, Point haloPoint);

class Engine {
 public:
  /// Source of pseudo-random numbers in [0, RAND_MAX], drawn as r mod n.
  using RandomSource = std::function<int()>;
  /// Starts `work` on a background thread; false when no thread could be
  /// started (the work is then not run). The engine joins the thread of its
  /// own launcher before it is destroyed. An injected launcher owns its
  /// threads: it is to finish or drop the work before the engine goes; work
  /// that still runs later writes only into state it shares with the engine
  /// and so is harmless.
  using WorkerLauncher = std::function<bool(std::function<void()> work)>;

  /// An engine over `model` (the shared model by default). Without a random
  /// source it draws from std::rand; without a launcher it runs each search
  /// on a std::thread of its own.
  explicit Engine(const GameModel& model = SharedGameModel(), RandomSource random = {},
                  WorkerLauncher launcher = {});
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The action list for `board`: {k} for the first visible control of
  /// positions 0 to 9 (positions past the end of a short string show none),
  /// {15} for a pick item (a single point) or a stored halo move, else empty.
  /// May start the halo search and return before it ends; the move is then
  /// ready once IsThinking() reads false. Returns at once. Called, like
  /// ResetMove and RequestRecompute, from one thread only.
  ActionList ChooseActions(const BoardString& board);

  /// Sets both move points to (-1, -1).
  void ResetMove();
  /// True from the start of a search until its move has been stored
  /// (acquire: the stored move is visible once this reads false).
  bool IsThinking() const;
  /// The current move; each point is read whole, never half written.
  Move ChosenMove() const;
  /// Asks the next ChooseActions to treat the board as changed (options confirmed).
  void RequestRecompute();

 private:
  // The thinking flag and the move: written by the worker, read anywhere.
  struct SearchState;

  void StartSearch();
  bool LaunchOwnThread(std::function<void()> work);

  const GameModel& model_;
  RandomSource random_;
  WorkerLauncher launcher_;
  std::shared_ptr<SearchState> state_;
  // The snapshot of the last call made while no search ran.
  BoardString lastBoard_;
  CellList previousCells_;
  // What the last search was started for; an empty board forces a new one.
  BoardString searchedBoard_;
  CellList searchedCells_;
  std::atomic<bool> recompute_{false};
  // The worker of the default launcher; joined before the next starts.
  std::thread worker_;
};

}  // namespace trufflo
