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

enum class TimeFormat {
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  DDOpt_HHMMSS_Zeroed = 0,  // "hh:mm:ss", with "d:" in front from one day
  DHOrHHMMSS_Zeroed = 1,    // "2d 5h" (localised suffixes) from one day, else "hh:mm:ss"
  OptHH_MMSS_Zeroed = 2,    // "mm:ss", with "hh:" in front from one hour
};
  // NOLINTEND(readability-identifier-naming)
// A duration as text; negative durations show as zero, none as "??:??:??".
std::string GetFormattedTime(std::optional<double> seconds, TimeFormat format);
float LongTimeToFloat(int64_t millis);

}  // namespace dravik::TimeUtils
