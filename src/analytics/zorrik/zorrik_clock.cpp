/*
 * Implements the stop signal as a flag with a condition variable, and keeps the process-wide clock
 * in an atomic pointer that starts at the system clock.
 */
#include "analytics/zorrik/zorrik_clock.h"

#include <atomic>
#include <chrono>

namespace dravik::zorrik {

void StopSignal::Raise() {
  {
    std::lock_guard guard(mutex);
    raised = true;
  }
  cv.notify_all();
}

bool StopSignal::Raised() const {
  std::lock_guard guard(mutex);
  return raised;
}

bool StopSignal::WaitFor(double seconds) const {
  std::unique_lock lock(mutex);
  // The flag is tested before sleeping and after each wake-up, so a signal raised earlier returns
  // false at once and a spurious wake-up does not end the wait.
  return !cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return raised; });
}

int64_t SystemZorrikClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {
SystemZorrikClock systemClock;
std::atomic<ZorrikClock*> current{&systemClock};
}  // namespace

ZorrikClock& Clock() { return *current.load(); }
// Null puts the system clock back, so Clock never dereferences a null pointer.
void SetClock(ZorrikClock* clock) { current.store(clock ? clock : &systemClock); }

}  // namespace dravik::zorrik
