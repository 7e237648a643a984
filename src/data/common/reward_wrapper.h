// The rewards a server call granted, with the perks and overflows they triggered and the season
// missions they moved.
#pragma once

#include <optional>
#include <vector>

#include "data/common/resource_value.h"
#include "data/season/season_mission.h"

namespace dravik {

struct RewardWrapper {
  std::vector<ResourceValue> rewards;
  std::optional<std::vector<DataPerkActivation>> triggeredPerks;
  std::optional<std::vector<DataOverflowActivation>> triggeredOverflows;
  std::optional<std::vector<DataSeasonMission>> seasonMissions;

  const std::vector<ResourceValue>& Rewards() const { return rewards; }
  // The first triggered perk whose gain has that type, or null.
  const DataPerkActivation* GetTriggeredPerk(ResourceType type) const { return GetMatchingPerk(type, triggeredPerks); }
  // The perk activation whose gained resource has the reward's type; null also without a list.
  static const DataPerkActivation* GetMatchingPerk(ResourceType type,
                                                   const std::optional<std::vector<DataPerkActivation>>& perks) {
    if (perks)
      for (auto& p : *perks)
        if (p.resourceGain.ID() == type) return &p;
    return nullptr;
  }
  // The overflow whose overflow resource matches the reward in type and amount; null also without a list.
  static const DataOverflowActivation* GetMatchingOverflow(
      const ResourceValue& reward, const std::optional<std::vector<DataOverflowActivation>>& overflows) {
    if (overflows)
      for (auto& o : *overflows)
        if (o.overflowResource.ID() == reward.ID() &&
            o.overflowResource.ValueAsInteger() == reward.ValueAsInteger())
          return &o;
    return nullptr;
  }

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("triggeredPerks", triggeredPerks)(
        "triggeredOverflows", triggeredOverflows)("seasonMissions", seasonMissions);
  }
};

}  // namespace dravik
