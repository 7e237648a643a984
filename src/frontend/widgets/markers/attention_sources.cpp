/*
 * Compares the player's state, the shop, the team track and the events with the marker record, and
 * adds or removes markers in place. Two patterns recur. Claims and rank-ups are rebuilt: the
 * category is emptied and filled from the current state. News is compared with a list of what was
 * seen before, and that list is brought up to date after the comparison, so each thing is
 * announced once. Nothing here saves or redraws; the manager does both after the checks.
 */
#include "frontend/widgets/markers/attention_sources.h"

#include <algorithm>

#include "data/assembly/target_type.h"

namespace dravik::attention {
namespace {
bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Flags that earn a feature badge; CheckFlags records the others without a marker.
const std::vector<FeatureFlag>& TrackedFlags() {
  using enum FeatureFlag;
  static const std::vector<FeatureFlag> flags{Events, Teams, Shop, Profile, Season, Career, Zelva};
  return flags;
}

// Makes the starting record: what the player holds now counts as seen, so the checks that follow
// mark only later gains. Shop items and events are not seeded.
MarkerStorage GenerateFromNewIdentity(const PlayerIdentity& identity) {
  MarkerStorage storage;
  storage.allFlags = identity.flags;
  storage.unlockedClothingIds = identity.unlockedClothing;
  for (auto& car : identity.unlockedCars)
    for (auto& id : CustomizationValue::GetIDs(&car.availableCustomizations))
      if (!Contains(storage.unlockedCustomizationIds, id)) storage.unlockedCustomizationIds.push_back(id);
  for (auto& mentor : identity.mentorStates)
    if (mentor.level > 0 || mentor.tokens > 0) storage.mentorTokens[mentor.id] = mentor.tokens;
  return storage;
}

void CheckFlags(MarkerStorage& storage, const PlayerIdentity& identity) {
  auto& tracked = TrackedFlags();
  for (auto& name : identity.flags) {
    auto flag = json::EnumFromString<FeatureFlag>(name);
    if (!flag || std::find(tracked.begin(), tracked.end(), *flag) == tracked.end()) continue;
    if (Contains(storage.allFlags, name)) continue;
    storage.markers.emplace_back(AttentionCategory::Feature, name, LOC_TAG_NEW, PRIORITY_FEATURE);
  }
  // Names are only ever added here, so a flag that disappears and later returns is not announced a
  // second time.
  for (auto& name : identity.flags)
    if (!Contains(storage.allFlags, name)) storage.allFlags.push_back(name);
}

void CheckRankUps(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  if (!data) return;
  // Rebuilt on each run, so a marker goes by itself once the blueprints are spent or the rank has
  // risen.
  RemoveExistingMarkers(storage, AttentionCategory::RankUp, {});
  if (!identity.HasFlag(FeatureFlag::Garage)) return;
  for (auto& [carId, count] : identity.blueprints) {
    auto* car = data->GetDataWithID<DataCarConfig>(carId);
    if (!car) continue;
    auto& table = car->Blueprints();
    auto owned = std::find_if(identity.unlockedCars.begin(), identity.unlockedCars.end(),
                              [&](const DataCarState& c) { return c.id == carId; });
    if (owned == identity.unlockedCars.end()) {
      // For a car not yet owned, the first entry of the table is the number of blueprints that
      // unlocks it.
      int32_t needed = table.empty() ? -1 : table.front();
      if (count >= needed) storage.markers.emplace_back(AttentionCategory::RankUp, carId, LOC_TAG_NEW, PRIORITY_CAR_UNLOCK);
      continue;
    }
    int32_t rank = owned->rank;
    // The entry at the current rank is the cost of the next one. With a table of 10, 20, 30, a car
    // at rank 1 is marked from 20 blueprints on; at rank 3 the index is past the end, which gives
    // -1 and no marker.
    int32_t needed = rank >= 0 && rank < static_cast<int32_t>(table.size()) ? table[rank] : -1;
    if (needed >= 0 && count >= needed) storage.markers.emplace_back(AttentionCategory::RankUp, carId, "", PRIORITY_NORMAL);
  }
}

void CheckRankingClaims(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  if (!data) return;
  RemoveExistingMarkers(storage, AttentionCategory::CarRanking, {});
  if (!identity.HasFlag(FeatureFlag::Garage)) return;
  for (auto& car : identity.unlockedCars) {
    auto* record = data->GetDataWithID<DataCarConfig>(car.id);
    if (!record) continue;
    int32_t rank = car.matchmakingRank.value_or(0);
    for (auto& rung : record->Rankings()) {
      // A rung counts when the car's rank has reached its limit and its reward is unclaimed. At
      // rank 500 with limits 300 and 600, only the first can count.
      if (rung.limit > rank || Contains(car.claimedRewards, rung.id)) continue;
      storage.markers.emplace_back(AttentionCategory::CarRanking, car.id, LOC_TAG_NEW, PRIORITY_NORMAL);
      // One marker per car is enough, however many rungs wait.
      break;
    }
  }
}

void CheckMentors(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  if (!data) return;
  for (auto& mentor : identity.mentorStates) {
    auto* record = data->GetDataWithID<DataMentor>(mentor.id);
    if (!record) continue;
    int32_t required = record->GetRequiredTokensForLevel(mentor.level);
    if (required < 0) continue;  // at the last level: nothing to announce, and the count stays
    auto stored = storage.mentorTokens.find(mentor.id);
    // A mentor with some progress that no earlier run has recorded.
    bool fresh = stored == storage.mentorTokens.end() && (mentor.level > 0 || mentor.tokens > 0);
    // Marks only the crossing of the threshold. With 10 required, going from 8 to 12 tokens marks;
    // going on from 12 to 15 does not, as that was already announced.
    bool reached = stored != storage.mentorTokens.end() && stored->second < required && mentor.tokens >= required;
    if (fresh || reached) storage.markers.emplace_back(AttentionCategory::Mentor, mentor.id, "", PRIORITY_NORMAL);
    storage.mentorTokens[mentor.id] = mentor.tokens;
  }
}

void CheckShopItems(MarkerStorage& storage, const answer::ShopData& shop, bool hasShopFlag) {
  if (!hasShopFlag) {
    // With the shop closed its markers go, but the list of seen items stays for when it opens
    // again.
    RemoveExistingMarkers(storage, AttentionCategory::ShopItem, {});
    return;
  }
  std::vector<std::string> ids;
  for (auto* item : shop.shopContent.GetAllItems()) {
    ids.push_back(item->id);
    // Seen here means listed by an earlier refresh, not looked at by the player. The free daily
    // box is listed but never marked.
    if (item->ItemType() == PurchaseItemType::FreeDailySponsorBox || Contains(storage.viewedShopItems, item->id)) continue;
    storage.markers.emplace_back(AttentionCategory::ShopItem, item->id, "", PRIORITY_NORMAL);
  }
  // Drops markers of items that left the shop. It keeps only markers with exactly one id, which is
  // why shop markers carry just the item's id.
  ClearExpiredAttentionTargets(storage, AttentionCategory::ShopItem, ids);
  // Replaced, not extended: an item that leaves and later returns counts as new again.
  storage.viewedShopItems = std::move(ids);
}

// The customizations of all owned cars, one entry per value; the first car that has a value
// supplies the entry.
std::vector<CustomizationValue> GetUnlockedCustomizations(const PlayerIdentity& identity) {
  std::vector<CustomizationValue> values;
  for (auto& car : identity.unlockedCars)
    for (auto& value : car.availableCustomizations)
      if (std::none_of(values.begin(), values.end(), [&](auto& v) { return v.value == value.value; }))
        values.push_back(value);
  return values;
}

void CheckCarCustomizations(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  // Leaving early keeps the seen list as it was, so what is unlocked while the garage is closed is
  // announced once it opens.
  if (!data || !identity.HasFlag(FeatureFlag::Garage)) return;
  auto unlocked = GetUnlockedCustomizations(identity);
  std::vector<std::string> ids;
  for (auto& value : unlocked) {
    ids.push_back(value.value);
    auto* item = data->carCustomizations.GetCustomizationItem(value.value);
    if (!item || Contains(storage.unlockedCustomizationIds, value.value)) continue;
    // An item bound to one car goes to the unique category, the rest to the general one.
    auto category = item->carId.value_or("").empty() ? AttentionCategory::Customization
                                                     : AttentionCategory::Customization_Unique;
    // Two ids, the kind and the value, let a badge for the whole kind and a badge for the single
    // item both find this marker.
    storage.markers.emplace_back(category, std::vector<std::string>{EnumText(value.id), value.value}, LOC_TAG_NEW,
                                 PRIORITY_NORMAL);
  }
  storage.unlockedCustomizationIds = std::move(ids);
}

// True when at least one marker was added. As with the customizations, a missing flag or missing
// data leaves the seen list untouched.
bool CheckClothing(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data,
                   const std::vector<std::string>& defaultClothing) {
  if (!data || !identity.HasFlag(FeatureFlag::Profile)) return false;
  bool any = false;
  for (auto& id : identity.unlockedClothing) {
    if (Contains(defaultClothing, id) || Contains(storage.unlockedClothingIds, id)) continue;
    auto* item = data->clothing.GetItem(id);
    if (!item) continue;
    auto slot = TargetTypeAsString(item->AttachSlot()).value_or("");
    // The slot and the item are both ids, so a badge for either one finds the marker.
    storage.markers.emplace_back(AttentionCategory::Clothing, std::vector<std::string>{slot, id}, LOC_TAG_NEW,
                                 PRIORITY_NORMAL);
    any = true;
  }
  storage.unlockedClothingIds = identity.unlockedClothing;
  return any;
}

void CheckLicense(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  // Comes before the checks on data and flag, so license markers also go when either is missing.
  RemoveExistingMarkers(storage, AttentionCategory::License, {});
  if (!data || !identity.HasFlag(FeatureFlag::Profile)) return;
  auto& license = data->license;
  auto& state = identity.licenseState;
  // Searches all levels, not just the current one; null means that the progress belongs to no
  // known mission and is skipped.
  auto findMission = [&](const std::string& id) -> const DataLicenseMission* {
    for (auto& level : license.Levels())
      for (auto& mission : level.missions)
        if (mission.missionId == id) return &mission;
    return nullptr;
  };
  for (auto& [id, progress] : state.missionProgress) {
    auto* mission = findMission(id);
    if (mission && !progress.claimed && progress.progress >= mission->targetValue)
      storage.markers.emplace_back(AttentionCategory::License, id, "", PRIORITY_NORMAL);
  }
  // The level's own reward is considered only after every mission reward has been claimed.
  if (!state.AllMissionsClaimed()) return;
  auto* level = license.GetLevel(state.currentLevel);
  if (level && !state.claimed && !level->Rewards().empty())
    storage.markers.emplace_back(AttentionCategory::License, level->id, "", PRIORITY_NORMAL);
}

void CheckTeamMissions(MarkerStorage& storage, const answer::TeamsTrackWrapper& track, const StaticDataBlob* data) {
  // Without static data the old marker stays; without a track or a board it is removed.
  if (!data) return;
  RemoveExistingMarkers(storage, AttentionCategory::TeamMissionClaim, {});
  if (!track.teamsTrack) return;
  auto& team = *track.teamsTrack;
  auto* board = data->teamsData.GetBoard(team.CurrentTierId(), team.CurrentBoardId());
  if (!board) return;
  for (auto& mission : board->missions)
    if (team.IsMissionRewardClaimable(mission)) {
      storage.markers.emplace_back(AttentionCategory::TeamMissionClaim, std::to_string(mission.missionId), "",
                                   PRIORITY_CLAIMABLE);
      // The first claimable mission is enough: there is at most one team marker at a time.
      return;
    }
}

// Renews the event markers and returns the promos to open. A promo counts as viewed as soon as it
// is returned, so the caller must show it.
std::vector<DataDynamicPopup> UpdateEventMarkers(MarkerStorage& storage, const answer::GetEvents& events,
                                                 const PlayerIdentity& identity, std::optional<int64_t> serverTime) {
  std::vector<DataDynamicPopup> promos;
  // Without the server's time no event can be told running: the record stays as it was, or every
  // event would count as new again and its promo open again once the time is back.
  if (!serverTime) return promos;
  auto active = events.ActiveEvents(*serverTime);
  std::vector<std::string> activeIds;
  activeIds.reserve(active.size());
  for (auto& event : active) activeIds.push_back(event.id);
  // Markers of events that are no longer active go first; those of running events stay until the
  // player clears them.
  ClearExpiredAttentionTargets(storage, AttentionCategory::NewEvent, activeIds);
  RemoveExistingMarkers(storage, AttentionCategory::EventClaim, {});
  std::vector<std::string> viewed, viewedPromos;
  for (auto& event : active) {
    auto& promo = event.uiDefinition.promoPopup;
    if (promo && promo->autoDisplay) {
      if (!Contains(storage.viewedEventPromos, event.id)) promos.push_back(*promo);
      // Recorded whether or not it was just returned, so the promo does not come back while its
      // event stays active.
      viewedPromos.push_back(event.id);
    }
    auto* ongoing = event.GetOngoingPhase(serverTime);
    // The phase is part of the key, so each new phase is news again: event e1 moving from phase
    // index 0 to 1 changes the key from "e1 - 0" to "e1 - 1". A dash stands for no ongoing phase.
    std::string phase = ongoing ? std::to_string(event.GetPhaseIndex(ongoing->id)) : "-";
    const DataEventPlayerState* player = nullptr;
    for (auto& s : identity.eventStates)
      if (s.id == event.id) {
        player = &s;
        break;
      }
    // An event the player has no state for is Undefined, so it is never skipped as ending below.
    auto state = player ? event.GetEventState(serverTime, player) : EventState::Undefined;
    if (player && event.DisplayPrizeTab() && event.rewards && event.rewards->Type() == EventRewardType::Track &&
        event.GetUnclaimedRewardCount(player) > 0)
      storage.markers.emplace_back(AttentionCategory::EventClaim, event.id, "", PRIORITY_NORMAL);
    // Placed after the claim check: an ending event can still show unclaimed rewards, but it is
    // not announced as new and its key is not recorded.
    if (state == EventState::Ending) continue;
    auto key = event.id + " - " + phase;
    if (!Contains(storage.viewedEvents, key))
      storage.markers.emplace_back(AttentionCategory::NewEvent, event.id, LOC_TAG_NEW, PRIORITY_NORMAL);
    viewed.push_back(std::move(key));
  }
  // Both lists are replaced by those of the active events, so entries of finished events do not
  // pile up.
  storage.viewedEvents = std::move(viewed);
  storage.viewedEventPromos = std::move(viewedPromos);
  return promos;
}

}  // namespace dravik::attention
