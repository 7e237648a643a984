/*
 * Turns seconds and milliseconds into display text and reads the wall clock; nothing here keeps
 * state. The race texts round to whole milliseconds first and split that integer afterwards, so a
 * carry reaches the seconds and minutes by itself. The longer durations are floored to whole
 * seconds instead and then split by the chosen format.
 */
#include "toolbox/time/time_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::TimeUtils {

int64_t GetUnixTimestampSeconds(int64_t offsetSeconds) {
  return static_cast<int64_t>(std::trunc(World::Get().Wall().UtcNow())) + offsetSeconds;
}

namespace {
// Whole milliseconds of a duration, halves to even.
int64_t Millis(double seconds) { return static_cast<int64_t>(std::nearbyint(seconds * 1000.0)); }

std::string MinutesSecondsMillis(int64_t millis) {
  return fmt::format("{}:{:02}.{:03}", millis / 60000, (millis / 1000) % 60, millis % 1000);
}
}  // namespace

std::string GetFormattedSmallTime(float seconds) {
  // 59.9996 s becomes 60000 ms and prints "1:00.000", never "0:60.000".
  int64_t ms = Millis(seconds);
  // The sign comes off before the split because the remainder of a negative number is negative;
  // -1.5 gives "-0:01.500".
  if (ms < 0) return "-" + MinutesSecondsMillis(-ms);
  return MinutesSecondsMillis(ms);
}

std::string GetFormattedTimeDifference(float seconds) {
  int64_t ms = std::llabs(Millis(seconds));
  // The sign follows the unrounded input, so 0.0001 prints "- 0.000" while exact zero prints "+
  // 0.000".
  return fmt::format("{} {}.{:03}", seconds > 0 ? "-" : "+", ms / 1000, ms % 1000);
}

std::string MillisToFormattedEventTime(std::optional<int64_t> millis) {
  if (!millis || *millis <= 0) return "-:--.---";
  return MinutesSecondsMillis(*millis);
}

int64_t FloatTimeToLong(float seconds) {
  float product = seconds * 1000.0f;
  // Converting a non-finite float to an integer is undefined, so it is caught before the cast.
  if (!std::isfinite(product)) return std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(std::floor(product));
}

float LongTimeToFloat(int64_t millis) { return static_cast<float>(millis) / 1000.0f; }

std::string GetFormattedTime(std::optional<double> seconds, TimeFormat format) {
  if (!seconds || std::isnan(*seconds)) return "??:??:??";
  auto total = static_cast<int64_t>(std::max(0.0, std::floor(*seconds)));
  // 93784 s splits into 1 day, 2 hours, 3 minutes and 4 seconds.
  int64_t days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, secs = total % 60;
  switch (format) {
    case TimeFormat::DDOpt_HHMMSS_Zeroed:
      if (days > 0) return fmt::format("{}:{:02}:{:02}:{:02}", days, hours, minutes, secs);
      return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    case TimeFormat::DHOrHHMMSS_Zeroed:
      if (days > 0)
        return LocalizationHelper::Format("TIME_DAYS_SHORT", {std::to_string(days)}) + " " +
               LocalizationHelper::Format("TIME_HOURS_SHORT", {std::to_string(hours)});
      return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    case TimeFormat::OptHH_MMSS_Zeroed:
      // Uses the full hour count, not the hours within a day: 90000 s gives "25:00:00".
      if (total >= 3600) return fmt::format("{:02}:{:02}:{:02}", total / 3600, minutes, secs);
      return fmt::format("{:02}:{:02}", minutes, secs);
  }
  return "??:??:??";
}

}  // namespace dravik::TimeUtils
