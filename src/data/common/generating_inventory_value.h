// A counter that refills with time, like a car's fuel or an event's tickets: the stored value gains
// generatedValue every interval seconds since epoch, up to generatedMax.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct GeneratingInventoryValue {
  std::string id;
  int32_t value = 0;
  int32_t generatedMax = 0;
  int64_t epoch = 0;  // Unix seconds
  int32_t generatedValue = 0;
  int64_t interval = 0;  // seconds per generated step

  // The value at a server time (Unix seconds); the stored value without a time or an interval.
  int32_t GetCurrentValue(std::optional<int64_t> time) const;
  // When the next unit arrives; -1 when full or without time, interval or epoch.
  int64_t GetNextTimestamp(std::optional<int64_t> time) const;
  // Countdown to the next unit as "HH:MM:SS", with "Nd " in front past a day; none when full.
  std::optional<std::string> GetProgressTimer(std::optional<int64_t> time) const;

  void Describe(json::Fields& f) {
    f("id", id, json::Presence::Optional)("value", value)("generatedMax", generatedMax)("epoch", epoch)(
        "generatedValue", generatedValue)("interval", interval);
  }
};

}  // namespace dravik
