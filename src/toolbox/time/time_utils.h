// Time conversions and the race and event time texts. "Now" comes from the world's wall clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dravik::TimeUtils {

// Whole UTC seconds since 1970 (truncated) plus the offset.
int64_t GetUnixTimestampSeconds(int64_t offsetSeconds = 0);
constexpr int64_t DaysToSeconds(int64_t days) { return days * 86400; }

// "m:ss.fff", minutes unpadded, milliseconds rounded half to even.
std::string GetFormattedSmallTime(float seconds);
// "- 1.250" for a positive difference (ahead), "+ 1.250" otherwise.
std::string GetFormattedTimeDifference(float seconds);
// Milliseconds as "m:ss.fff"; "-:--.---" when absent or not positive.
std::string MillisToFormattedEventTime(std::optional<int64_t> millis);

// Seconds to milliseconds as floor(time * 1000) in single precision; an infinite or NaN product gives
// the lowest 32-bit integer.
int64_t FloatTimeToLong(float seconds);
float LongTimeToFloat(int64_t millis);

}  // namespace dravik::TimeUtils
