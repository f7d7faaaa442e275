#pragma once
// Window timers on the Qt event loop: one QTimer per timer number, ticking
// the sink on the user-interface thread; pumping processes the queued events.
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/timers.h"

namespace trufflo::qt {

class QtTimerHost final : public QObject, public TimerHost {
 public:
  explicit QtTimerHost(TimerSink& sink) : sink_(sink) {}

  /// Starts or restarts timer `id`: the first tick `intervalMs` from now.
  void SetTimer(int id, std::uint32_t intervalMs) override;
  /// Stops timer `id`; a timer that does not run is ignored.
  void KillTimer(int id) override;
  /// Processes every event waiting now, timer ticks among them.
  void PumpMessages() override;

  bool IsRunning(int id) const { return timers_.count(id) != 0; }

 private:
  TimerSink& sink_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace trufflo::qt
