/*
 * Matching, removal and selection over plain marker records, with no saving and no drawing. Badges
 * look markers up through IsMatch, while removal goes through the stricter IsMarkerMatch. The
 * storage is edited in place, so saving and redrawing stay with the caller.
 */
#include "frontend/widgets/markers/attention_data.h"

#include <algorithm>

namespace dravik::attention {
namespace {
bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

bool IsMatch(AttentionCategory category, const std::string& id, const AttentionData& marker) {
  return marker.Category() == category && (id.empty() || Contains(marker.ids, id));
}

bool IsMarkerMatch(const AttentionData& marker, AttentionCategory category, const std::vector<std::string>& ids) {
  if (marker.Category() != category) return false;
  // With no ids this is true for the whole category. Ids {a} match a marker holding {a, b}, but
  // ids {a, b} do not match one holding only {a}.
  return std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return Contains(marker.ids, id); });
}

bool RemoveExistingMarkers(MarkerStorage& storage, AttentionCategory category, const std::vector<std::string>& ids) {
  bool removed = false;
  // Going backwards, an erase shifts only entries that were already checked, so none is skipped.
  for (size_t i = storage.markers.size(); i-- > 0;) {
    if (!IsMarkerMatch(storage.markers[i], category, ids)) continue;
    storage.markers.erase(storage.markers.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  return removed;
}

void ClearExpiredAttentionTargets(MarkerStorage& storage, AttentionCategory category,
                                  const std::vector<std::string>& activeIds) {
  for (size_t i = storage.markers.size(); i-- > 0;) {
    auto& marker = storage.markers[i];
    if (marker.Category() != category) continue;
    if (marker.ids.size() == 1 && Contains(activeIds, marker.ids.front())) continue;
    storage.markers.erase(storage.markers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

const AttentionData* PickMarker(const MarkerStorage& storage, const std::vector<AttentionDetails>& keys) {
  const AttentionData* result = nullptr;
  for (auto& marker : storage.markers) {
    bool matches = std::any_of(keys.begin(), keys.end(),
                               [&](const AttentionDetails& key) { return IsMatch(key.category, key.id, marker); });
    if (!matches) continue;
    if (!result || marker.priority > result->priority) result = &marker;
  }
  // Points into storage.markers, so it holds only until that list next changes; null when nothing
  // matches.
  return result;
}

}  // namespace dravik::attention
