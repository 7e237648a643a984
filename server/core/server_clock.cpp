/*
 * Adds a movable offset to the system's Unix seconds, or to zero once frozen, when the offset
 * alone is the time.
 */
#include "server/core/server_clock.h"

#include <chrono>

namespace dravik::server {
namespace {

int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t ServerClock::Now() const { return (frozen ? 0 : SystemSeconds()) + offset.load(); }

void ServerClock::Set(int64_t unixSeconds) {
  frozen = true;
  offset = unixSeconds;
}

}  // namespace dravik::server
