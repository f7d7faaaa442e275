#include "frontend/qt/qt_timer_host.h"

#include <QCoreApplication>

namespace trufflo::qt {

void QtTimerHost::SetTimer(int id, std::uint32_t intervalMs) {
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    // Window timers are exact to the millisecond the system gives; the
    // play pace is counted in them.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { sink_.OnTimer(id); });
  }
  timer->start(static_cast<int>(intervalMs == 0 ? 1 : intervalMs));
}

void QtTimerHost::KillTimer(int id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // A handler may kill its own timer while Qt is inside that timer's
  // signal: delete it later, not now.
  it->second.release()->deleteLater();
  timers_.erase(it);
}

void QtTimerHost::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace trufflo::qt
