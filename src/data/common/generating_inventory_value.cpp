/*
 * Computes a refilling counter from its stored value and a given time, without changing the
 * record.
 */
#include "data/common/generating_inventory_value.h"

#include <algorithm>

#include <fmt/format.h>

namespace dravik {

int32_t GeneratingInventoryValue::GetCurrentValue(std::optional<int64_t> time) const {
  if (!time || interval <= 0) return value;
  // An epoch still in the future counts as no steps.
  int64_t steps = std::max<int64_t>(0, (*time - epoch) / interval);
  // A value already above generatedMax has no room and is kept, not cut down.
  int64_t room = std::max<int64_t>(0, int64_t{generatedMax} - value);
  // Steps can be huge after a long absence: cap before multiplying.
  int64_t gained = std::min(room, std::min(steps, room) * std::max<int64_t>(0, generatedValue));
  return static_cast<int32_t>(value + gained);
}

int64_t GeneratingInventoryValue::GetNextTimestamp(std::optional<int64_t> time) const {
  if (!time || interval <= 0 || epoch == 0) return -1;
  if (GetCurrentValue(time) >= generatedMax) return -1;
  int64_t steps = std::max<int64_t>(0, (*time - epoch) / interval);
  // With epoch 1000, interval 60 and time 1130, two steps have passed, so the next is due at 1180.
  return epoch + (steps + 1) * interval;
}

std::optional<std::string> GeneratingInventoryValue::GetProgressTimer(std::optional<int64_t> time) const {
  int64_t next = GetNextTimestamp(time);
  if (!time || next < 0) return std::nullopt;
  int64_t left = std::max<int64_t>(0, next - *time);
  int64_t days = left / 86400;
  left %= 86400;
  // 90061 seconds left become "1d 01:01:01".
  std::string clock = fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
  return days > 0 ? fmt::format("{}d {}", days, clock) : clock;
}

}  // namespace dravik
