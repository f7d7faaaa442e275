#pragma once
// `trufflo --platform sim`: the stand-in game in a simulated browser on a
// simulated desktop, a live view of it, and what the demo adds to the
// program's window (the bug-report window, the game's record) and report.
#include <cstdint>
#include <memory>

#include "app/control/program_report.h"
#include "frontend/qt/main_window.h"
#include "platform/platform.h"

namespace trufflo::qt {

class SimScreenView;
class SimWorld;

class SimDemo {
 public:
  /// A new game decided by `seed`, its desktop shown in a window of its own.
  explicit SimDemo(std::uint64_t seed);
  ~SimDemo();
  SimDemo(const SimDemo&) = delete;
  SimDemo& operator=(const SimDemo&) = delete;

  /// The simulated desktop the program plays on.
  Platform& GetPlatform();
  /// Lets the program's bug report show as a window of the simulated desktop.
  void Wire(CBaseTemplateDlg::Environment& env);
  /// Tells the game's record of every board the program reads.
  void Observe(CBaseTemplateDlg& window);
  /// The stand-in game's own record of the play, beside the program's fields.
  void AddReportLines(ProgramReport& report) const;

 private:
  std::unique_ptr<SimWorld> world_;
  std::unique_ptr<SimScreenView> view_;
};

}  // namespace trufflo::qt
