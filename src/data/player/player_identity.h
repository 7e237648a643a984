// The player's state as the server keeps it: profile, inventory, cars, driver, progress, flags and
// tutorials. Nearly every screen reads the cached copy; Refresh_ operations patch that copy before
// the server's answer arrives.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/import_part.h"
#include "data/common/player_icon.h"
#include "data/common/resource_value.h"
#include "data/enums/feature_flag.h"
#include "data/enums/feature_tutorial.h"
#include "data/enums/ftue_state.h"
#include "data/events/event_player_state.h"
#include "data/player/account_records.h"
#include "data/player/avatar_state.h"
#include "data/player/car_state.h"
#include "data/player/mentor_state.h"
#include "data/player/progress_states.h"
#include "data/player/zelva_state.h"

namespace dravik {

struct PlayerIdentity {
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/player/get";

  std::string playerId;
  std::string publicId;
  std::string playerName;
  std::string language;
  std::string selectedCarID;
  std::string ftueState;                    // wire name of a FtueState
  std::vector<std::string> flags;           // wire names of FeatureFlag values
  std::vector<std::string> shownTutorials;  // wire names of FeatureTutorial values
  std::map<std::string, std::string> groups;  // A/B test id -> group id
  std::vector<ResourceValue> inventory;
  std::vector<IdValue<int32_t>> blueprints;  // car id -> blueprint count
  std::vector<DataImportPart> availableImportParts;
  std::vector<DataCarState> unlockedCars;
  std::vector<std::string> unlockedClothing;
  std::vector<std::string> unlockedIcons;
  std::vector<std::string> unlockedBadges;
  std::vector<DataMentorState> mentorStates;
  DataAvatarState avatarState;
  DataPlayerIcon playerIcon;
  DataGarageState garageState;
  DataLicenseState licenseState;
  DataReputationTrackState reputationState;
  DataCareerState career;
  std::vector<DataEventPlayerState> eventStates;
  DataLoyaltyTrackState loyaltyTrackState;
  std::optional<DataZelvaState> zelvaState;
  std::vector<DataTeamSeasonBadges> earnedBadges;
  std::optional<int64_t> teamMultiplyTimestamp;  // Unix seconds: end of the team-mission multiplier
  std::optional<DataSubscription> subscriptionData;
  std::optional<DataActiveRegion> activeRegion;
  std::vector<DataAdState> adStates;
  DataPlayerStatistics statistics;

  // The display name; youText (the localised "you") while the first-time flow is before car selection.
  std::string PlayerName(std::string_view youText) const;
  FtueState GetFtueState() const { return ParseEnum<FtueState>(ftueState); }
  std::vector<FeatureFlag> Flags() const { return ParseEnumArray<FeatureFlag>(flags); }
  bool HasFlag(FeatureFlag flag) const;
  bool IsLeagueUnlocked() const { return HasFlag(FeatureFlag::PvpLeague); }
  std::vector<FeatureTutorial> ShownTutorials() const { return ParseEnumArray<FeatureTutorial>(shownTutorials); }
  const std::map<std::string, std::string>& Groups() const { return groups; }
  const std::vector<DataCarState>& UnlockedCars() const { return unlockedCars; }
  const std::vector<std::string>& UnlockedClothing() const { return unlockedClothing; }
  const std::vector<std::string>& UnlockedIcons() const { return unlockedIcons; }
  const std::vector<IdValue<int32_t>>& Blueprints() const { return blueprints; }
  const std::vector<DataImportPart>& AvailableImportParts() const { return availableImportParts; }
  const DataReputationTrackState& ReputationState() const { return reputationState; }

  int64_t GetResourceCount(ResourceType type) const;
  int32_t Reputation() const { return static_cast<int32_t>(GetResourceCount(ResourceType::Reputation)); }
  // The owned car's state, or null.
  const DataCarState* FindCarState(std::string_view carId) const;
  // The owned car's state; a new state with that id and no stats when not owned.
  DataCarState GetCarState(std::string_view carId) const;
  // The owned state, else a minimum-level dummy of that car.
  DataCarState GetCarStateOrDummy(const DataCarConfig& config) const;
  // The state of the selected car (a new one with its id when not owned).
  DataCarState GetActiveCarState() const { return GetCarState(selectedCarID); }
  bool IsCarUnlocked(std::string_view carId) const { return FindCarState(carId) != nullptr; }
  int32_t GetCarBlueprints(std::string_view carId) const;
  int32_t GetAvailableImportPartsCount(Rarity rarity, CarTier tier, StatId stat) const;
  DataMentorState GetMentorState(std::string_view mentorId) const;
  int32_t GetMentorLevel(std::string_view mentorId) const { return GetMentorState(mentorId).level; }
  int32_t GetMentorTokenCount(std::string_view mentorId) const { return GetMentorState(mentorId).tokens; }
  const DataEventPlayerState* GetEventState(std::string_view eventId) const;
  // True without a state for the placement.
  bool IsAdAvailable(std::string_view placement) const;
  int32_t GetCarBlueprintsTotalCount() const;
  int32_t GetAvailableImportPartsTotalCount() const;
  int32_t GetMentorTokensTotalCount() const;

  // Patches of the cached copy, made before the server confirms.
  DataCarState* GetCarStateToRefresh(std::string_view carId);
  void Refresh_AddResource(ResourceType type, int64_t delta);
  void Refresh_CarUpgrade(std::string_view carId, StatId stat, int32_t level);
  // Sets the inventory count of the part's kind (added when new).
  void Refresh_ImportPartsAvailable(const DataImportPart& part);
  void Refresh_Blueprints(std::string_view carId, int32_t count);
  void Refresh_GarageState(const DataGarageState& state) { garageState = state; }
  void Refresh_PlayerIcon(std::string iconId) { playerIcon.iconId = std::move(iconId); }
  void Refresh_PlayerBadge(std::string badgeId) { playerIcon.badgeId = std::move(badgeId); }
  // Replaces what is given; clothing slots not named keep their items.
  void Refresh_AvatarState(std::optional<Gender> gender, std::optional<Color> skinTone,
                           const std::map<TargetType, std::string>& clothing);
  void Refresh_MentorStates(std::vector<DataMentorState> states) { mentorStates = std::move(states); }
  void Refresh_EventState(const DataEventPlayerState& state);

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("playerId", playerId)("publicId", publicId)("playerName", playerName, Optional)("language", language, Optional)(
        "selectedCarID", selectedCarID, Optional)("ftueState", ftueState, Optional)("flags", flags, Optional)(
        "shownTutorials", shownTutorials, Optional)("groups", groups, Optional)("inventory", inventory, Optional)(
        "blueprints", blueprints, Optional)("availableImportParts", availableImportParts, Optional)(
        "unlockedCars", unlockedCars, Optional)("unlockedClothing", unlockedClothing, Optional)(
        "unlockedIcons", unlockedIcons, Optional)("unlockedBadges", unlockedBadges, Optional)(
        "mentorStates", mentorStates, Optional)("avatarState", avatarState, Optional)("playerIcon", playerIcon,
                                                                                      Optional)(
        "garageState", garageState, Optional)("licenseState", licenseState, Optional)(
        "reputationState", reputationState, Optional)("career", career, Optional)("eventStates", eventStates,
                                                                                  Optional)(
        "loyaltyTrackState", loyaltyTrackState, Optional)("zelvaState", zelvaState)("earnedBadges", earnedBadges,
                                                                                   Optional)(
        "teamMultiplyTimestamp", teamMultiplyTimestamp)("subscriptionData", subscriptionData)(
        "activeRegion", activeRegion)("adStates", adStates, Optional)("statistics", statistics, Optional);
  }
};

}  // namespace dravik
