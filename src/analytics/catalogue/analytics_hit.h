// The game's analytics vocabulary: one call per kind of game event, made at the moment it happens.
// Each call names its events with the wire texts the dashboards know and hands them to the manager.
// Calls marked "common" start their parameters with the common player parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/dispatch/analytics_event.h"
#include "analytics/dispatch/analytics_parameters.h"
#include "data/enums/customization_type.h"
#include "data/enums/ftue_state.h"
#include "data/enums/item_source.h"
#include "data/enums/login_method.h"
#include "data/enums/login_source.h"
#include "data/enums/mission_parameter.h"
#include "data/enums/resource_type.h"

namespace dravik {
struct NotificationIntentData;
class SettingsAnalytics;
}  // namespace dravik

namespace dravik::AnalyticsHit {

// The common player parameters, from the cached player state; before the player and the static data
// are known the sixteen keys carry -1 and empty texts.
AnalyticsParams CommonParams();

// Member names as analytics sends them.
std::string_view Name(LoginMethod method);
std::string_view Name(LoginSource source);
std::string_view Name(ItemSource source);
std::string_view Name(FtueState state);
// Parts joined by "__".
std::string ParseName(std::initializer_list<std::string_view> parts);

void CurrentPlatform();
// "GPUName" with the device's description (no common parameters).
void DeviceAnalytics();
// One event per balance count, all with one common dictionary; nothing without a cached identity.
void ReportBalance();

// Races, with the race parameters of the request.
struct RaceResultAnalytics {
  int32_t position = 0;
  float time = 0;  // seconds
};
using RaceMissionCounts = std::map<MissionParameter, int32_t>;
void RaceStart(const RaceAnalyticsRequest& request);
void RaceAbort(const RaceAnalyticsRequest& request);
// scene: the active scene, for the performance report sent last.
void RaceFinish(const RaceAnalyticsRequest& request, std::optional<RaceResultAnalytics> playerResult,
                const RaceMissionCounts& missions, std::string scene);
// "FrameTime": how the device ran the scene (no common parameters).
void PerformanceAnalytics(std::string scene);
// The player's car hit a kill volume; request: the current race, if any.
void PlayerCrashed(const RaceAnalyticsRequest* request);
// A race feature unlocked by the tutorial, by its member name.
void RaceFeatureUnlocked(std::string featureName);

// Login (common).
void FirstSignup();
void StartLoginFlow(LoginSource source);
void LoginStart(LoginMethod method, LoginSource source);
void LoginSuccess(LoginMethod method, LoginSource source);
void LoginFail(LoginMethod method, LoginSource source, std::string reason);
void LoginEnd(LoginMethod method, LoginSource source, int result, const std::optional<std::string>& reason);
void LoginLogout(LoginMethod method, LoginSource source);
void LoginCancel(LoginSource source);
void LoginSkip(LoginSource source);
void LoginRefreshSuccess();
void LoginRefreshFailed();
void LoginDuplicateRefreshTokenRetrieved();

// First-time flow and daily track.
void FTUEProgress(FtueState state);
// By the state's wire string, as the online services report it; unknown states send nothing.
void FTUEProgress(std::string_view wireState);
void DailyTrackClaimed(std::string trackId, int32_t rewardIndex);
void DailyTrackFTUE(int32_t index);

// Cars, garage, mentors, licence (common unless said).
void CarUpgrade(std::string carId, const std::string& upgradeType, int32_t targetLevel);
void CarUnlock(std::string carId);
void CarClassUnlock(std::string carClass);
void CarRankingClaim(std::string carId, std::string rewardId);
void CustomizationSet(std::string carId, std::string customizationId, std::string typeId);
// A customisation won; unknown type names send nothing.
void CustomizationGained(std::string carId, std::string customizationId, CustomizationType type);
void CustomizationGained(std::string carId, std::string customizationId, std::string_view wireType);
void MentorLevelUp(std::string mentorId, int32_t level);
void MentorSocialMediaLink(std::string mentorId, std::string mediaId);  // no common parameters
void LicenseMissionClaimed(std::string mission);
void LicenseLevelClaimed(std::string level);
void GarageLevelUp(int32_t level);

// Resources, loot boxes, unlocks (common). Resource kinds outside the currencies and items send nothing.
void InventoryModified(ResourceType type, int32_t amount, std::string source,
                       std::optional<std::string> selectedCarId = std::nullopt);
void InventoryModified(std::string_view wireType, int32_t amount, std::string source);
void LootBoxOpen(ItemSource source, std::string lootboxId, std::string rewards);
void FeatureUnlocked(std::string featureName, ItemSource source, const AnalyticsParams* extras = nullptr);

// Shop (common).
void EnterShop();
// Also "SpecialOfferShownFirst" the first time this product is shown (remembered in the local files).
void SpecialOfferShown(std::string productId, std::string offerId);
void SpecialOfferClicked(std::string productId, std::string offerId);
void SponsorBoxOpen(std::string priceTypeName);
// An item bought with in-game currency, for free or for an advert, as the server confirmed it.
// price: the amount in currency (0 for free or ad items); currencyCode: the price's resource type
// name ("SoftCurrency"), or the price type's ("Free", "Ad"); source: the item's purchase type.
struct ShopPurchaseAnalytics {
  std::string itemId;
  double price = 0;
  std::string currencyCode;
  std::string source;
  bool subscription = false;
  bool specialOffer = false;
};
void PurchaseSuccessAnalytics(const ShopPurchaseAnalytics& purchase);

// Rewarded adverts (common): the ad location's name and its network placement with the extra texts.
void VideoAdStarted(const std::string& location, const std::string& placement,
                    const std::vector<std::string>& extras = {});
// Records the placement as watched.
void VideoAdFinished(const std::string& location, const std::string& placement,
                     std::optional<std::pair<double, std::string>> reward, const std::vector<std::string>& extras = {});
void VideoAdNotAvailable(const std::string& location, const std::string& placement,
                         const std::vector<std::string>& extras = {});
void VideoAdFailure(const std::string& location, const std::string& placement, int32_t code, std::string message,
                    const std::vector<std::string>& extras = {});

// Teams, seasons, leagues (common).
void JoinTeam(int64_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players);
void LeaveTeam(int32_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players);
void TeamClaimBoard(int32_t board, int32_t tier, int32_t round);
void SeasonClaimMission(std::string seasonId, std::string missionId);
void SeasonClaimReward(std::string seasonId, int32_t rewardId, bool isPro);
void ReputationClaimReward(int32_t score);
void LeaguePromote(std::string league, int32_t index, std::string placement, int32_t score, bool firstAchieved);
void LeagueDemote(std::string league, int32_t index, std::string placement, int32_t score);

// Matchmaking (no common parameters). Ranks: those of the room's players that carry one.
void MatchmakingStarted();
void MatchmakingFailed(std::string message, int32_t players, float duration);
void MatchmakingFinished(int32_t players, float duration, std::string carId, const std::vector<int32_t>& ranks,
                         std::optional<int32_t> carHiddenRank);

// Menus, settings, rating, notifications (common).
void EnterMenu(std::string pageId);
void SettingChanged(std::string name, std::string value);
// What the local settings report their changes through (plug it with Settings::Plug).
SettingsAnalytics* SettingsLink();
void GiveRating(bool given);
void ReportProblem(bool reported);
enum class NotificationPermission { Undefined, Enabled, DisabledFromClient, DisabledFromDevice };
void NotificationsState(LoginSource source, NotificationPermission state);
// The game was opened from this notification, interactionSeconds after it fired.
void NotificationClicked(const NotificationIntentData& data, bool fromBackground, int32_t interactionSeconds);

// Errors and data rights. Texts are cleaned of anything shaped like a token before they leave.
void NetworkError(int64_t code, std::string message);
void Exception(std::string exceptionText, int32_t code);
void UserDataRequested();
void UserDataDeleted();

// The rev-timing mini-game (common).
void ZelvaStart(bool extraAttempt);
void ZelvaStepSubmit(int32_t index, bool success, bool jackpot);
void ZelvaRetry(int32_t index, int32_t cost);
void ZelvaGiveUp(int32_t index, int32_t cost);
void ZelvaClaim(int32_t index);

}  // namespace dravik::AnalyticsHit
