#pragma once
// Window timers of the system, bound to a message-only window of our own:
// they tick on the thread that created the host, when its messages are
// dispatched, and a late timer ticks once (WM_TIMER is coalesced).
#include <cstdint>

#include "platform/timers.h"

namespace trufflo::win32 {

class Win32TimerHost final : public TimerHost {
 public:
  /// Creates the message-only window whose WM_TIMER messages tick `sink`.
  explicit Win32TimerHost(TimerSink& sink);
  /// Destroys the window; its timers end with it.
  ~Win32TimerHost() override;
  Win32TimerHost(const Win32TimerHost&) = delete;
  Win32TimerHost& operator=(const Win32TimerHost&) = delete;

  /// SetTimer on the window (setting a running id restarts it).
  void SetTimer(int id, std::uint32_t intervalMs) override;
  /// KillTimer on the window.
  void KillTimer(int id) override;
  /// PeekMessage / TranslateMessage / DispatchMessage until the thread's
  /// queue is empty (every window of the thread, not only ours).
  void PumpMessages() override;

  /// Handles one message of the window (called by its window procedure).
  void OnTimerMessage(int id) { sink_.OnTimer(id); }

 private:
  TimerSink& sink_;
  /// The window's handle, kept as a number: no system type leaves the backend.
  std::uintptr_t window_ = 0;
};

}  // namespace trufflo::win32
