/*
 * Reads the system's clocks as seconds: the steady clock for intervals, the system clock for
 * calendar time.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace dravik {

double SystemRealClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemWallClock::UtcNow() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Looked up afresh on each call, so it follows daylight saving; positive east of UTC.
int SystemWallClock::LocalOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace dravik
