#include "frontend/widgets/markers/attention_sources.h"

#include <algorithm>

namespace dravik::attention {
namespace {
bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

const std::vector<FeatureFlag>& TrackedFlags() {
  using enum FeatureFlag;
  static const std::vector<FeatureFlag> flags{Events, Teams, Shop, Profile, Season, Career, Zelva};
  return flags;
}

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
  for (auto& name : identity.flags)
    if (!Contains(storage.allFlags, name)) storage.allFlags.push_back(name);
}

void CheckRankUps(MarkerStorage& storage, const PlayerIdentity& identity, const StaticDataBlob* data) {
  if (!data) return;
  RemoveExistingMarkers(storage, AttentionCategory::RankUp, {});
  if (!identity.HasFlag(FeatureFlag::Garage)) return;
  for (auto& [carId, count] : identity.blueprints) {
    auto* car = data->GetDataWithID<DataCarConfig>(carId);
    if (!car) continue;
    auto& table = car->Blueprints();
    auto owned = std::find_if(identity.unlockedCars.begin(), identity.unlockedCars.end(),
                              [&](const DataCarState& c) { return c.id == carId; });
    if (owned == identity.unlockedCars.end()) {
      int32_t needed = table.empty() ? -1 : table.front();
      if (count >= needed) storage.markers.emplace_back(AttentionCategory::RankUp, carId, LOC_TAG_NEW, PRIORITY_CAR_UNLOCK);
      continue;
    }
    int32_t rank = owned->rank;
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
      if (rung.limit > rank || Contains(car.claimedRewards, rung.id)) continue;
      storage.markers.emplace_back(AttentionCategory::CarRanking, car.id, LOC_TAG_NEW, PRIORITY_NORMAL);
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
    bool fresh = stored == storage.mentorTokens.end() && (mentor.level > 0 || mentor.tokens > 0);
    bool reached = stored != storage.mentorTokens.end() && stored->second < required && mentor.tokens >= required;
    if (fresh || reached) storage.markers.emplace_back(AttentionCategory::Mentor, mentor.id, "", PRIORITY_NORMAL);
    storage.mentorTokens[mentor.id] = mentor.tokens;
  }
}

void CheckShopItems(MarkerStorage& storage, const answer::ShopData& shop, bool hasShopFlag) {
  if (!hasShopFlag) {
    RemoveExistingMarkers(storage, AttentionCategory::ShopItem, {});
    return;
  }
  std::vector<std::string> ids;
  for (auto* item : shop.shopContent.GetAllItems()) {
    ids.push_back(item->id);
    if (item->ItemType() == PurchaseItemType::FreeDailySponsorBox || Contains(storage.viewedShopItems, item->id)) continue;
    storage.markers.emplace_back(AttentionCategory::ShopItem, item->id, "", PRIORITY_NORMAL);
  }
  ClearExpiredAttentionTargets(storage, AttentionCategory::ShopItem, ids);
  storage.viewedShopItems = std::move(ids);
}

}  // namespace dravik::attention
