// Time for the analytics SDK: the wall clock in Unix milliseconds and the waits between send
// attempts. A wait ends early when the SDK stops, so the game quits promptly. Tests inject a clock
// whose waits move its own time instead of sleeping.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dravik::zorrik {

// Raised once at exit; wakes every wait.
class StopSignal {
 public:
  void Raise();
  bool Raised() const;
  // Waits up to this long; false when the signal is (or gets) raised.
  bool WaitFor(double seconds) const;

 private:
  mutable std::mutex mutex;
  mutable std::condition_variable cv;
  bool raised = false;
};

class ZorrikClock {
 public:
  virtual ~ZorrikClock() = default;
  virtual int64_t NowMs() = 0;  // Unix milliseconds, UTC
  // Waits this long unless stopped; false when stopped.
  virtual bool Wait(double seconds, const StopSignal& stop) = 0;
};

class SystemZorrikClock final : public ZorrikClock {
 public:
  int64_t NowMs() override;
  bool Wait(double seconds, const StopSignal& stop) override { return stop.WaitFor(seconds); }
};

// The process's clock unless a test set another (which must outlive the SDK's use of it).
ZorrikClock& Clock();
void SetClock(ZorrikClock* clock);

}  // namespace dravik::zorrik
