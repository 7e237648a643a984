/*
 * Looks up values in one player's event state: phases, resource counts, claims and custom texts. A
 * miss is an ordinary result, given as null, 0, -1 or none depending on the method. Both custom
 * number readers go through ToInt, so they agree on what counts as an integer.
 */
#include "data/events/event_player_state.h"

#include <charconv>

namespace dravik {
namespace {

// The whole text must be one int32: "12a" stops at the 'a' and fails, as do a leading space, a
// leading '+' and an out-of-range value.
std::optional<int32_t> ToInt(std::string_view text) {
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

// The result points into phases, so it must not be kept across a change to that list.
const DataEventPhaseState* DataEventPlayerState::GetPhaseState(std::string_view phaseId) const {
  if (phases.empty()) return nullptr;
  if (phaseId.empty()) return &phases.front();
  for (auto& p : phases)
    if (p.id == phaseId) return &p;
  return nullptr;
}

const DataEventPhaseState* DataEventPlayerState::LatestClaimedPhaseState() const {
  for (auto& p : phases)
    if (p.claimed) return &p;
  return nullptr;
}

int64_t DataEventPlayerState::GetResourceCount(ResourceType type, bool total) const {
  for (auto& r : total ? totalResources : resources)
    if (r.ID() == type) return r.ValueAsInteger();
  return 0;
}

int32_t DataEventPlayerState::GetClaimedRewardCount(const std::string& rewardId) const {
  auto it = claimed.find(rewardId);
  return it == claimed.end() ? 0 : it->second;
}

bool DataEventPlayerState::HasCustomData(const std::vector<std::string>& keys) const {
  for (auto& k : keys)
    if (!customData.contains(k)) return false;
  return true;
}

// A stored "-1" cannot be told from a missing key.
int32_t DataEventPlayerState::ReadCustomInteger(const std::string& key) const {
  auto it = customData.find(key);
  if (it == customData.end()) return -1;
  return ToInt(it->second).value_or(-1);
}

std::optional<std::vector<int32_t>> DataEventPlayerState::ReadCustomIntegerArray(const std::string& key) const {
  auto it = customData.find(key);
  if (it == customData.end()) return std::nullopt;
  std::vector<int32_t> values;
  std::string_view rest = it->second;
  // "3|5" gives 3, then 5; "3|" leaves an empty last piece, which fails the whole array.
  while (true) {
    auto bar = rest.find(DataEventCustomKeys::ARRAY_SEPARATOR);
    auto n = ToInt(rest.substr(0, bar));
    if (!n) return std::nullopt;
    values.push_back(*n);
    if (bar == std::string_view::npos) return values;
    rest.remove_prefix(bar + 1);
  }
}

}  // namespace dravik
