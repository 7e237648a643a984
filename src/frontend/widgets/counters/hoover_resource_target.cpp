/*
 * Keeps a shared map from resource type to landing spot, filled as spots are enabled and emptied
 * as they are disabled. Lookups try the exact type, then Undefined.
 */
#include "frontend/widgets/counters/hoover_resource_target.h"

#include "toolbox/json_fields.h"

namespace dravik {

std::map<ResourceType, Ref<HooverResourceTarget>>& HooverResourceTarget::Targets() {
  static std::map<ResourceType, Ref<HooverResourceTarget>> targets;
  return targets;
}

ResourceType HooverResourceTarget::Type() const {
  return json::EnumFromString<ResourceType>(resourceType).value_or(ResourceType::Undefined);
}

Ref<HooverResourceTarget> HooverResourceTarget::GetResourceTarget(ResourceType type) {
  auto& targets = Targets();
  for (auto t : {type, ResourceType::Undefined}) {
    auto it = targets.find(t);
    // An entry whose reference is empty is passed over like a missing one.
    if (it != targets.end() && it->second) return it->second;
  }
  return {};
}

void HooverResourceTarget::OnEnable() {
  // OnDisable works out the key again, so resourceType must not change while the spot is enabled,
  // or its entry stays under the old key.
  auto& slot = Targets()[Type()];
  if (!slot) slot = Ref<HooverResourceTarget>(this);
}

void HooverResourceTarget::OnDisable() {
  // Only its own registration: a second spot of the type leaves the first one in place.
  auto& targets = Targets();
  auto it = targets.find(Type());
  if (it != targets.end() && it->second.Get() == this) targets.erase(it);
}

}  // namespace dravik
