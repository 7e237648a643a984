// A timed event as the server's event list defines it: its phases, race, track, ticket and car rules,
// prizes, registration terms and presentation. Times are Unix seconds; the server time is passed in
// (none while it is not known yet).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/collect_button_state.h"
#include "data/enums/event_enums.h"
#include "data/events/event_player_state.h"
#include "data/messages/player_messages.h"

namespace dravik {

struct PlayerIdentity;
using ServerTime = std::optional<int64_t>;

struct DataEventPhase {
  std::string id;
  int64_t startTime = 0;
  int64_t endTime = 0;

  bool HasStarted(ServerTime now) const { return now && *now > startTime; }
  bool HasEnded(ServerTime now) const { return now && *now >= endTime; }
  bool IsRunning(ServerTime now) const { return now && startTime <= *now && *now < endTime; }
  // The phase has ended and the player holds an unclaimed state for it, under a claim type other than None.
  bool CanBeClaimed(EventPhaseClaimType claimType, ServerTime now, const DataEventPlayerState* state) const;

  void Describe(json::Fields& f) { f("id", id)("startTime", startTime)("endTime", endTime); }
};

struct DataEventTrackParameters {
  std::string phaseId;  // empty: every phase
  std::string trackId;
  std::vector<std::string> npcIds;  // one per opponent slot, in order

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("phaseId", phaseId, Optional)("trackId", trackId)("npcIds", npcIds, Optional);
  }
};

struct DataEventTicketParameters {
  int32_t ticketsUsed = 0;  // per race; 0 = free entry
  int32_t ticketsPerPhase = 0;
  int32_t ticketGainDuration = 0;  // seconds per regenerated ticket
  bool unlimitedTicketsForPro = false;
  bool requireFuel = false;  // racing spends the car's fuel
  std::optional<ResourceValue> ticketPrice;  // one entry ticket
  std::vector<int32_t> fragmentsPerRace;     // by placement
  std::optional<int32_t> fragmentsRequired;  // per ticket

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("ticketsUsed", ticketsUsed)("ticketsPerPhase", ticketsPerPhase, Optional)(
        "ticketGainDuration", ticketGainDuration, Optional)("unlimitedTicketsForPro", unlimitedTicketsForPro,
                                                            Optional)("requireFuel", requireFuel, Optional)(
        "ticketPrice", ticketPrice)("fragmentsPerRace", fragmentsPerRace, Optional)("fragmentsRequired",
                                                                                    fragmentsRequired);
  }
};

struct DataEventRewardTier {
  ResourceValue rewardResource;
  int32_t percentile = 0;  // optional in the data: 0 when the tier has none
  int32_t time = 0;        // ms: the slowest time of this tier

  int32_t Percentile() const { return percentile; }
  int32_t Time() const { return time; }

  void Describe(json::Fields& f) {
    f("rewardResource", rewardResource)("percentile", percentile, json::Presence::Optional)("time", time);
  }
};

// Race rules of a phase. Tiers run from the best (fastest) to the easiest.
struct DataEventRaceParameters {
  std::string phaseId;  // empty: every phase
  std::string opponentType;  // wire name of an EventOpponentType
  std::vector<int32_t> startingPositions;
  std::vector<DataEventRewardTier> tieredResources;

  EventOpponentType OpponentType() const { return ParseEnum<EventOpponentType>(opponentType); }
  // The first tier whose time is at least the given one; the last when slower than all; -1 without
  // tiers or for a time of 0 or less.
  int32_t GetTierIndex(int32_t timeMillis) const;
  // The percentile of the tier the time falls into; -1 outside every tier.
  int32_t GetRank(int32_t timeMillis) const;
  // The time that reaches the next better tier: the player's own in the best tier, the easiest
  // tier's without a time or slower than all.
  int32_t GetNextTime(int32_t playerMillis) const;
  // The percentile of the next better tier; -1 in the best tier or without tiers.
  int32_t GetNextRank(int32_t playerMillis) const;
  const DataEventRewardTier* GetTierByRewards(const ResourceValue& reward) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("phaseId", phaseId, Optional)("opponentType", opponentType, Optional)("startingPositions", startingPositions,
                                                                            Optional)(
        "tieredResources", tieredResources, Optional);
  }
};

struct DataEventCarSetup {
  std::string id;
  bool ownershipRequired = false;
  std::optional<ResourceValue> requirement;  // total event resources that unlock the car

  void Describe(json::Fields& f) {
    f("id", id)("ownershipRequired", ownershipRequired, json::Presence::Optional)("requirement", requirement);
  }
};

struct DataEventCarParameters {
  std::string phaseId;  // empty: every phase
  bool useFixedStats = false;  // every car races at its minimum stats
  std::vector<DataEventCarSetup> cars;

  const std::vector<DataEventCarSetup>& Cars() const { return cars; }
  // The last setup whose requirement the player's total event resources meet; none when none is met.
  const DataEventCarSetup* GetLatestCar(const DataEventPlayerState& state) const;
  // The setup after the latest: the first when none is met, none after the last.
  const DataEventCarSetup* GetNextCar(const DataEventPlayerState& state) const;
  // The car is listed and, when ownership is required, the player owns it. An empty list lets any
  // owned car race.
  bool IsAvailable(std::string_view carId, const PlayerIdentity& identity) const;

  void Describe(json::Fields& f) {
    f("phaseId", phaseId, json::Presence::Optional)("useFixedStats", useFixedStats, json::Presence::Optional)("cars",
                                                                                                            cars);
  }
};

// A custom setting of an event that maps keys to values (streak bonuses by streak length, for example).
template <class T>
struct DataEventDictionary {
  std::map<std::string, T> values;

  void Describe(json::Fields& f) { f("values", values); }
};

// A custom integer setting of an event (a durability maximum, a streak limit).
struct DataEventCustomIntValue {
  int32_t maxValue = 0;
  std::string messageTag;
  std::optional<ResourceValue> price;

  void Describe(json::Fields& f) {
    f("maxValue", maxValue)("messageTag", messageTag, json::Presence::Optional)("price", price);
  }
};

// A custom table of integers by key.
struct DataEventIntDictionary {
  std::map<std::string, int32_t> values;

  void Describe(json::Fields& f) { f("values", values); }
};

struct DataEventParameters {
  std::string phaseClaimType;  // wire name of an EventPhaseClaimType
  std::vector<std::string> elements;
  std::vector<DataEventTrackParameters> trackParams;
  DataEventTicketParameters ticketParams;
  std::optional<bool> randomizeNames;
  std::optional<bool> overrideCarVisuals;
  std::vector<DataEventRaceParameters> raceParams;
  std::optional<std::vector<DataEventCarParameters>> carParams;
  std::map<std::string, Json> customData;

  EventPhaseClaimType PhaseClaimType() const { return ParseEnum<EventPhaseClaimType>(phaseClaimType); }
  bool RandomizeNames() const { return randomizeNames.value_or(false); }
  bool OverrideCarVisuals() const { return overrideCarVisuals.value_or(false); }
  // The single entry without a phase id, else the entry of that phase; null when none matches.
  const DataEventTrackParameters* GetTrackParams(std::string_view phaseId) const;
  const DataEventRaceParameters* GetRaceParams(std::string_view phaseId) const;
  const DataEventCarParameters* GetCarParams(std::string_view phaseId) const;
  bool IsElementInUse(std::string_view elementId) const;
  // Subscribers race without tickets while their season pass is active.
  bool HasInfiniteTickets(ServerTime now, const PlayerIdentity* identity) const;
  // The custom data under the key read as T; none when missing or of another shape.
  template <class T>
  std::optional<T> ReadCustomData(const std::string& key) const {
    auto it = customData.find(key);
    if (it == customData.end()) return std::nullopt;
    return json::FromTree<T>(it->second, false);
  }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("phaseClaimType", phaseClaimType, Optional)("elements", elements, Optional)("trackParams", trackParams)(
        "ticketParams", ticketParams)("randomizeNames", randomizeNames)("overrideCarVisuals", overrideCarVisuals)(
        "raceParams", raceParams)("carParams", carParams)("customData", customData, Optional);
  }
};

struct DataEventUICommon {
  std::string eventName;  // text key
  std::string eventIconColor;
  std::string logoImageUrl;
  std::string splashImageUrl;
  std::string shortDescription;  // text key

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("eventName", eventName)("eventIconColor", eventIconColor, Optional)("logoImageUrl", logoImageUrl, Optional)(
        "splashImageUrl", splashImageUrl, Optional)("shortDescription", shortDescription, Optional);
  }
};

struct DataEventUIInfoItem {
  std::string contentText;  // text key
  std::string imageUrl;
  std::string headerText;  // text key

  void Describe(json::Fields& f) {
    f("contentText", contentText)("imageUrl", imageUrl, json::Presence::Optional)("headerText", headerText,
                                                                                  json::Presence::Optional);
  }
};

struct DataEventUIInfo {
  std::string pageHeader;  // text key
  std::vector<DataEventUIInfoItem> items;

  void Describe(json::Fields& f) { f("pageHeader", pageHeader)("items", items); }
};

struct DataEventLeaderboardReward {
  int32_t maxPlacement = 0;
  std::string customRewardUrl;
  std::optional<ResourceValue> ingameReward;

  void Describe(json::Fields& f) {
    f("maxPlacement", maxPlacement)("customRewardUrl", customRewardUrl, json::Presence::Optional)("ingameReward",
                                                                                                ingameReward);
  }
};

struct DataEventLeaderboardFooter {
  std::string titleTag, subtitleTag, imageUrl;

  void Describe(json::Fields& f) {
    f("titleTag", titleTag)("subtitleTag", subtitleTag, json::Presence::Optional)("imageUrl", imageUrl,
                                                                                  json::Presence::Optional);
  }
};

struct DataEventLeaderboardDefinition {
  std::string phaseId;  // empty: the whole event
  std::string id;
  std::string tabLocalizationTag;
  std::vector<std::string> tabLocalizationParams;
  std::vector<DataEventLeaderboardReward> leaderboardRewards;
  std::optional<DataEventLeaderboardFooter> rewardsFooter;

  // The first reward whose maxPlacement is at least the placement; null for a negative placement.
  const DataEventLeaderboardReward* GetLeaderboardReward(int32_t placement) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("phaseId", phaseId, Optional)("id", id)("tabLocalizationTag", tabLocalizationTag)(
        "tabLocalizationParams", tabLocalizationParams, Optional)("leaderboardRewards", leaderboardRewards,
                                                                  Optional)("rewardsFooter", rewardsFooter);
  }
};

struct DataEventUIDefinition {
  DataEventUICommon common;
  std::string resultsType;  // wire name of an EventResultsType
  bool showInfo = false;
  std::vector<std::string> hudTypes;  // wire names of resource types shown in the race HUD
  std::optional<DataDynamicPopup> promoPopup;
  std::vector<DataEventUIInfo> infoPages;
  std::vector<DataEventLeaderboardDefinition> leaderboard;

  EventResultsType ResultsType() const { return ParseEnum<EventResultsType>(resultsType); }
  const std::string& EventIconColor() const { return common.eventIconColor; }
  bool ShouldDisplayInHUD(ResourceType type) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("common", common)("resultsType", resultsType, Optional)("showInfo", showInfo, Optional)("hudTypes", hudTypes,
                                                                                              Optional)(
        "promoPopup", promoPopup)("infoPages", infoPages, Optional)("leaderboard", leaderboard, Optional);
  }
};

struct DataEventRewardItem {
  std::string id;
  ResourceValue reward;
  ResourceValue requirement;  // the price or unlock amount, in event resources
  int32_t limit = 0;          // claims allowed; 0 or less = unlimited

  int64_t CostValue() const { return requirement.ValueAsInteger(); }

  void Describe(json::Fields& f) {
    f("id", id)("reward", reward)("requirement", requirement)("limit", limit, json::Presence::Optional);
  }
};

struct DataEventRewards {
  std::string type;  // wire name of an EventRewardType
  std::string tabTitleTag;
  std::optional<int32_t> rewardClaimLimit;
  std::vector<DataEventRewardItem> items;
  std::optional<std::vector<ResourceValue>> resourceCost;  // prices of one unit of each event resource

  EventRewardType Type() const { return ParseEnum<EventRewardType>(type); }
  const std::vector<DataEventRewardItem>& Items() const { return items; }
  const ResourceValue* GetResourceCost(ResourceType type) const;

  void Describe(json::Fields& f) {
    f("type", type)("tabTitleTag", tabTitleTag, json::Presence::Optional)("rewardClaimLimit", rewardClaimLimit)(
        "items", items)("resourceCost", resourceCost);
  }
};

// The consent form of an event's terms, on the identity service.
struct DataEventIdrunData {
  std::optional<std::string> baseUrl;  // the identity service's API root
  std::string formAlias, source, campaignId;

  void Describe(json::Fields& f) {
    f("baseUrl", baseUrl)("formAlias", formAlias)("source", source)("campaignId", campaignId);
  }
};

struct DataEventTerms {
  bool requiresLogin = false;
  std::string termsTitle, termsContent, privacyTitle, privacyContent;  // text keys
  std::string termsUrlRaw;
  DataEventIdrunData idrunData;

  void Describe(json::Fields& f) {
    f("requiresLogin", requiresLogin)("termsTitle", termsTitle)("termsContent", termsContent)(
        "privacyTitle", privacyTitle)("privacyContent", privacyContent)("termsUrlRaw", termsUrlRaw,
                                                                        json::Presence::Optional)(
        "idrunData", idrunData);
  }
};

// What an event registration with consent sends to the identity service, in this order.
struct DataIdrunConsent {
  std::string language, country, formAlias, campaignId, participationUrl, source;
  std::vector<std::string> policyTypes;

  void Describe(json::Fields& f) {
    f("language", language)("country", country)("formAlias", formAlias)("campaignId", campaignId)(
        "participationUrl", participationUrl)("source", source)("policyTypes", policyTypes);
  }
};

struct DataEvent {
  static constexpr int32_t NO_RANK = -1;

  std::string id;
  std::string type;  // wire name of an EventMode
  int64_t startTime = 0;
  int64_t endTime = 0;
  std::vector<DataEventPhase> phases;  // in time order
  DataEventParameters parameters;
  DataEventUIDefinition uiDefinition;
  std::optional<DataEventRewards> rewards;
  std::optional<DataEventTerms> terms;

  EventMode Mode() const { return ParseEnum<EventMode>(type); }
  const std::vector<DataEventPhase>& Phases() const { return phases; }
  const DataEventPhase* FirstEventPhase() const { return phases.empty() ? nullptr : &phases.front(); }
  const DataEventPhase* LastEventPhase() const { return phases.empty() ? nullptr : &phases.back(); }
  const DataEventPhase* GetPhase(std::string_view phaseId) const;
  int32_t GetPhaseIndex(std::string_view phaseId) const;
  // The first phase running at the server time (start <= now < end).
  const DataEventPhase* GetOngoingPhase(ServerTime now) const;
  // In order: the first phase that the player can still claim (ended, unclaimed state, claim type
  // other than None), or the first phase running now; null when none.
  const DataEventPhase* GetActivePhase(ServerTime now, const DataEventPlayerState* state) const;
  EventState GetEventState(ServerTime now, const DataEventPlayerState* state) const;
  bool CanBuyEntrance() const { return parameters.ticketParams.ticketPrice.has_value(); }
  // Prizes shown on a tab of their own: a reward track or a store.
  bool DisplayPrizeTab() const;
  // The rewards, in order, whose requirement the player's current event resources reach.
  std::vector<const DataEventRewardItem*> GetAvailableRewardsByScore(const DataEventPlayerState* state) const;
  // Affordable rewards minus claims, capped by the claim limit plus extra claims minus claims; never below 0.
  int32_t GetUnclaimedRewardCount(const DataEventPlayerState* state) const;
  // Locked below the item's cost, Collectable while claims remain, else Collected.
  static CollectButtonState GetButtonState(const DataEventPlayerState& state, const DataEventRewardItem& item);
  // The player may race: free entry, a ticket at the server time, or unlimited tickets with an active pass.
  bool HasTickets(const DataEventPlayerState& state, ServerTime now, const PlayerIdentity* identity) const;
  // The player's race time on a board (its id in the board's phase state); -1 when none.
  static int32_t GetLeaderboardResult(const DataEventPlayerState& state, const DataEventLeaderboardDefinition& board);

  void Describe(json::Fields& f) {
    f("id", id)("type", type)("startTime", startTime)("endTime", endTime)("phases", phases)("parameters", parameters)(
        "uiDefinition", uiDefinition)("rewards", rewards)("terms", terms);
  }
};

// One row of an event leaderboard.
struct DataEventLeaderboardEntry {
  std::string playerName;
  std::string publicId;
  int32_t raceTime = 0;  // ms

  // A row for the player with that time.
  static DataEventLeaderboardEntry CreatePlayerEntry(const PlayerIdentity& identity, std::string_view youText,
                                                     int32_t raceTime);
  bool IsPlayer(const PlayerIdentity* identity) const;

  void Describe(json::Fields& f) { f("playerName", playerName)("publicId", publicId)("raceTime", raceTime); }
};

// An event's tickets after a race.
struct DataEventTicketState {
  std::string eventId;
  int32_t gainedFragments = 0;
  int32_t oldTicketCount = 0;
  int32_t oldFragmentCount = 0;
  GeneratingInventoryValue newTicketCount;
  int32_t newFragmentCount = 0;

  void Describe(json::Fields& f) {
    f("eventId", eventId)("gainedFragments", gainedFragments)("oldTicketCount", oldTicketCount)(
        "oldFragmentCount", oldFragmentCount)("newTicketCount", newTicketCount)("newFragmentCount", newFragmentCount);
  }
};

}  // namespace dravik
