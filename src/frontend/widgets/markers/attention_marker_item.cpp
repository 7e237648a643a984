/*
 * Ties one badge on screen to the manager: enabling registers it, disabling takes it off, and the
 * manager answers through Refresh with the marker to show. The registered flag lets SetDetails
 * tell a first registration from a mere change of keys.
 */
#include "frontend/widgets/markers/attention_marker_item.h"

#include <algorithm>

#include "frontend/widgets/markers/attention_marker_manager.h"

namespace dravik {

void AttentionMarkerItem::Awake() { Refresh(nullptr); }

void AttentionMarkerItem::OnEnable() {
  // A dynamic item without keys has nothing to look up yet; SetDetails registers it once they
  // arrive.
  if (dynamic && !initialized) return;
  registered = true;
  AttentionMarkerManager::RegisterMarker(*this);
}

void AttentionMarkerItem::OnDisable() {
  registered = false;
  AttentionMarkerManager::UnregisterMarker(*this);
}

void AttentionMarkerItem::SetDetails(std::vector<AttentionDetails> details) {
  if (!dynamic) return;
  data = std::move(details);
  initialized = true;
  if (Owner().ActiveInHierarchy() && !registered) {
    registered = true;
    AttentionMarkerManager::RegisterMarker(*this);
  } else if (auto manager = AttentionMarkerManager::Instance()) {
    // Already registered, or inactive: only the look is renewed, and an inactive item registers
    // when it is enabled.
    manager->RefreshMarkerState(*this);
  }
}

void AttentionMarkerItem::Refresh(const AttentionData* marker) {
  bool feature = marker && marker->Category() == AttentionCategory::Feature;
  if (rootFeature) rootFeature->SetActive(feature);
  if (rootGeneric) rootGeneric->SetActive(marker && !feature);
}

bool AttentionMarkerItem::HasCategory(AttentionCategory category) const {
  return std::any_of(data.begin(), data.end(), [&](const AttentionDetails& d) { return d.category == category; });
}

bool AttentionMarkerItem::ShowsGeneric() const { return rootGeneric && rootGeneric->ActiveSelf(); }
bool AttentionMarkerItem::ShowsFeature() const { return rootFeature && rootFeature->ActiveSelf(); }

}  // namespace dravik
