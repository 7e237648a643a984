// The red dots of the menus in data form: what kinds of news exist, the key a badge stands for, one
// stored marker, and the whole record that is kept between runs (with what the player has already seen).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik {

enum class AttentionCategory : int32_t {
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  Undefined = 0,
  Feature = 1,
  RankUp = 2,
  GarageLevel = 3,
  Mentor = 4,
  TeamMissionClaim = 5,
  Obsolete_ShopSponsorBox = 6,
  Obsolete_Customization = 7,
  TeamSeasonEnd = 8,
  NewEvent = 9,
  Clothing = 10,
  Customization = 11,
  CarRanking = 12,
  Customization_Unique = 13,
  License = 14,
  Season = 15,
  ShopItem = 16,
  EventClaim = 17,
  ChatMessage = 18,
  Zelva = 19,
  // NOLINTEND(readability-identifier-naming)
};
  // NOLINTEND(readability-identifier-naming)

// The key that a badge represents; an empty id stands for any marker of the category.
struct AttentionDetails {
  AttentionCategory category = AttentionCategory::Undefined;
  std::string id;

  AttentionCategory Category() const { return category; }
  const std::string& Id() const { return id; }
};

// One stored marker. The category is kept as a plain number in the stored form.
struct AttentionData {
  int32_t category = 0;
  std::vector<std::string> ids;
  std::string tag;  // label key, empty for none; carried, read by no screen
  int32_t priority = 0;

  AttentionData() = default;
  AttentionData(AttentionCategory c, std::vector<std::string> i, std::string t, int32_t p)
      : category(static_cast<int32_t>(c)), ids(std::move(i)), tag(std::move(t)), priority(p) {}
  AttentionData(AttentionCategory c, std::string id, std::string t, int32_t p)
      : AttentionData(c, std::vector<std::string>{std::move(id)}, std::move(t), p) {}

  AttentionCategory Category() const { return static_cast<AttentionCategory>(category); }
  const std::vector<std::string>& Ids() const { return ids; }
  const std::string& Tag() const { return tag; }
  int32_t Priority() const { return priority; }

  void Describe(json::Fields& f) { f("category", category)("ids", ids)("tag", tag)("priority", priority); }
};

// Everything the markers keep between runs.
struct MarkerStorage {
  int32_t version = 0;
  std::vector<AttentionData> markers;  // in insertion order: among equal priorities the first wins
  std::vector<std::string> allFlags;
  std::vector<std::string> viewedEvents;
  std::vector<std::string> viewedEventPromos;
  std::vector<std::string> viewedShopItems;
  std::vector<std::string> unlockedClothingIds;
  std::vector<std::string> unlockedCustomizationIds;
  std::map<std::string, int32_t> mentorTokens;

  void Describe(json::Fields& f) {
    f("version", version)("markers", markers)("allFlags", allFlags)("viewedEvents", viewedEvents)(
        "viewedEventPromos", viewedEventPromos)("viewedShopItems", viewedShopItems)(
        "unlockedClothingIds", unlockedClothingIds)("unlockedCustomizationIds", unlockedCustomizationIds)(
        "mentorTokens", mentorTokens);
  }
};

namespace attention {

inline constexpr int32_t STORAGE_VERSION = 1;
inline constexpr int32_t PRIORITY_NORMAL = 0;
inline constexpr int32_t PRIORITY_CAR_UNLOCK = 500;
inline constexpr int32_t PRIORITY_CLAIMABLE = 750;
inline constexpr int32_t PRIORITY_FEATURE = 1000;
inline constexpr const char* LOC_TAG_NEW = "ATTENTION_TAG_NEW";

// The category is equal and the id is empty or one of the marker's ids.
bool IsMatch(AttentionCategory category, const std::string& id, const AttentionData& marker);
// The category is equal and every given id is one of the marker's ids (none given: any).
bool IsMarkerMatch(const AttentionData& marker, AttentionCategory category, const std::vector<std::string>& ids);
// Removes every matching marker; true when any went.
bool RemoveExistingMarkers(MarkerStorage& storage, AttentionCategory category, const std::vector<std::string>& ids);
// Removes each marker of the category unless it has exactly one id and that id is active.
void ClearExpiredAttentionTargets(MarkerStorage& storage, AttentionCategory category,
                                  const std::vector<std::string>& activeIds);
// The marker that a badge with these keys shows: the highest priority, the first stored among equals.
const AttentionData* PickMarker(const MarkerStorage& storage, const std::vector<AttentionDetails>& keys);

}  // namespace attention
}  // namespace dravik
