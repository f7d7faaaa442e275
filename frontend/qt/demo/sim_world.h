#pragma once
// A simulated desktop with the stand-in game in a simulated browser, for
// running the program where no real game is at hand. Its virtual clock
// follows the real one, so the game plays at its own pace on screen.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_platform.h"
#include "standin/simrun/game_record.h"
#include "ui/settings/settings.h"

namespace grunzel {
class GamePage;
}

namespace trufflo::qt {

class SimWorld final : public QObject {
 public:
  /// A 1600 x 1000 desktop with a browser showing a new game decided by
  /// `seed`, played with `settings`.
  SimWorld(std::uint64_t seed, const Settings& settings);
  ~SimWorld() override;

  sim::SimPlatform& Platform() { return platform_; }
  sim::SimBrowser& Browser() { return *browser_; }
  grunzel::GamePage& Page() { return *page_; }
  /// Shows or takes away the program's bug-report window on the simulated
  /// desktop, where the program itself looks for it.
  void ShowBugReportWindow(bool open);
  /// The game's own record of the play, to be told of every board reading.
  simrun::GameRecord& Record() { return *record_; }

 private:
  /// Moves virtual time on by the real time that passed since the last call.
  void Follow();

  sim::SimPlatform platform_{1600, 1000};
  std::unique_ptr<grunzel::GamePage> page_;
  std::unique_ptr<sim::SimBrowser> browser_;
  std::unique_ptr<simrun::GameRecord> record_;
  WindowId bugReport_ = kNoWindow;
  QTimer ticker_;
  QElapsedTimer real_;
};

}  // namespace trufflo::qt
