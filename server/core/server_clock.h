// The server's clock: Unix seconds from the system clock plus an offset that tests can move, so
// timers, fuel and expiries can be walked forward without waiting. Once set, it stands still and
// moves only when advanced, so a test never sees a second tick by between two calls.
#pragma once

#include <atomic>
#include <cstdint>

namespace dravik::server {

class ServerClock {
 public:
  // Unix seconds, as sent in x-time.
  int64_t Now() const;
  // Moves the clock forward (or back, with a negative value).
  void Advance(int64_t seconds) { offset += seconds; }
  // Makes Now() read this value from here on, until advanced.
  void Set(int64_t unixSeconds);

 private:
  std::atomic<int64_t> offset{0};
  std::atomic<bool> frozen{false};
};

}  // namespace dravik::server
