#include "analytics/catalogue/analytics_hit.h"

#include <cstdlib>

#include "analytics/cache/analytics_cache.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/fennix_controller.h"
#include "data/player/player_identity.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/json_fields.h"

namespace dravik::AnalyticsHit {
namespace {

using Params = std::shared_ptr<AnalyticsParams>;

Params Common() { return std::make_shared<AnalyticsParams>(CommonParams()); }
Params Plain() { return std::make_shared<AnalyticsParams>(); }

void Send(std::string name, std::optional<double> value = std::nullopt, std::optional<std::string> text = std::nullopt,
          SharedParams data = nullptr) {
  AnalyticsManager::SendAnalyticsEvent(std::move(name), value, std::move(text), std::move(data));
}

std::string Joined(std::string_view placement, const std::vector<std::string>& extras) {
  std::string s(placement);
  for (auto& e : extras) s += e;
  return s;
}

Params AdParams(const std::string& location, const std::string& placement, const std::vector<std::string>& extras) {
  auto p = Common();
  p->Add("ad_location", location).Add("network_placement", Joined(placement, extras));
  return p;
}

}  // namespace

AnalyticsParams CommonParams() { return AnalyticsParameters::GetPlayerAnalyticsData().GetParams(); }

std::string_view Name(LoginMethod method) {
  switch (method) {
    case LoginMethod::None: return "None";
    case LoginMethod::Facebook: return "Facebook";
    case LoginMethod::Apple: return "Apple";
    case LoginMethod::Velmora: return "Velmora";
    case LoginMethod::Undefined: return "Undefined";
  }
  return "Undefined";
}

std::string_view Name(LoginSource source) {
  // The data model's strings for these are the member names.
  auto s = json::EnumToString(source);
  return s.empty() ? std::string_view("Undefined") : s;
}

std::string_view Name(ItemSource source) {
  auto s = json::EnumToString(source);
  return s.empty() ? std::string_view("Undefined") : s;
}

std::string_view Name(FtueState state) {
  static constexpr std::string_view NAMES[] = {
      "Undefined",      "A_TutorialTrack_1", "A_TutorialTrack_2", "B_CharacterSelect", "C_1_SelectCar",
      "C_2_UnlockCar",  "D_PvPFirst",        "F_License",         "F_PvPSecond",       "G_CarUpgrade",
      "H_PvPThird",     "I_AnyRaceFirst",    "J_DirtLeague",      "K_DailyTrack",      "L_AnyRaceSecond",
      "M_SpecialOffer", "N_PvPLeague",       "X_Complete"};
  auto i = static_cast<size_t>(state);
  return i < std::size(NAMES) ? NAMES[i] : std::string_view("Undefined");
}

std::string ParseName(std::initializer_list<std::string_view> parts) {
  std::string s;
  s.reserve(64);
  bool first = true;
  for (auto p : parts) {
    if (!first) s += "__";
    s += p;
    first = false;
  }
  return s;
}

void CurrentPlatform() {
  auto platform = PlatformHelper::CurrentPlatform();
  std::string_view name = platform == PlatformHelper::PlatformType::Undefined ? "Undefined"
                                                                              : PlatformHelper::PlatformName(platform);
  Send("CurrentPlatform", static_cast<double>(platform), std::string(name));
}

void DeviceAnalytics() {
  const auto& device = AnalyticsParameters::Device();
  auto p = Plain();
  p->Add("gpu_name", device.gpuName)
      .Add("device_name", device.model)
      .Add("os_version", device.operatingSystem)
      .Add("cpu_type", device.cpuType)
      .Add("cpu_core_count", static_cast<int32_t>(device.cpuCoreCount));
  Send("GPUName", std::nullopt, std::nullopt, p);
}

void ReportBalance() {
  if (!AnalyticsParameters::CachedIdentity()) return;
  auto common = Common();
  AnalyticsParams balance;
  AnalyticsParameters::PlayerBalanceStats(balance);
  for (const auto& [key, value] : balance.Entries()) {
    const auto* count = std::get_if<int32_t>(&value);
    Send(key, count ? std::optional<double>(*count) : std::nullopt, std::nullopt, common);
  }
}

// --- Races ---

static Params RaceParams(const RaceAnalyticsRequest* request) {
  return std::make_shared<AnalyticsParams>(AnalyticsParameters::GenerateGameSessionAnalyticsData(request));
}

void RaceStart(const RaceAnalyticsRequest& request) {
  auto p = RaceParams(&request);
  Send("RaceStartCommon", std::nullopt, std::nullopt, p);
  Send(ParseName({"RaceStart", request.ModeName()}), std::nullopt, std::nullopt, p);
}

void RaceAbort(const RaceAnalyticsRequest& request) {
  auto p = RaceParams(&request);
  Send("RaceAbortCommon", std::nullopt, std::nullopt, p);
  Send(ParseName({"RaceAbort", request.ModeName()}), std::nullopt, std::nullopt, p);
}

void RaceFinish(const RaceAnalyticsRequest& request, std::optional<RaceResultAnalytics> playerResult,
                const RaceMissionCounts& missions, std::string scene) {
  auto p = RaceParams(&request);
  if (playerResult) p->Add("position", playerResult->position).Add("time", playerResult->time);
  using enum MissionParameter;
  static constexpr std::pair<const char*, MissionParameter> MISSION_KEYS[] = {
      {"collected_stars", Stars},     {"one_star_drift", OneStarCorner}, {"two_star_drift", TwoStarCorner},
      {"three_star_drift", PerfectCorners}, {"nitro_used", NitroUsages}, {"boost_gained", BoostGains},
      {"jump", Jumps},                {"minigame", MinigameResult}};
  for (auto [key, parameter] : MISSION_KEYS) {
    auto it = missions.find(parameter);
    p->Add(key, it == missions.end() ? int32_t{0} : it->second);
  }
  int32_t position = playerResult ? playerResult->position : 0;
  Send("RaceFinishCommon", position, std::nullopt, p);
  Send(ParseName({"RaceFinish", request.ModeName()}), position, std::nullopt, p);
  if (request.gameMode == GameMode::Career && request.career) {
    bool won = position == 1;
    Send(ParseName({"CareerFinish", won ? "Success" : "Failure"}), request.career->totalNumber,
         request.career->missionId, p);
    if (won && request.career->lastMissionInEpisode)
      Send(ParseName({"EpisodeFinish", std::to_string(request.career->episodeNumber)}), std::nullopt, std::nullopt, p);
  }
  if (request.gameMode == GameMode::Event && request.event && request.event->mapMode)
    Send("EventRaceFinish", request.event->levelNumber, request.event->eventId, p);
  PerformanceAnalytics(std::move(scene));
}

void PerformanceAnalytics(std::string scene) {
  auto data = AnalyticsParameters::GetScenePerformanceAnalyticsData(scene);
  Send("FrameTime", data.averageFrameTime, std::move(scene), std::make_shared<AnalyticsParams>(data.GetParams()));
}

void PlayerCrashed(const RaceAnalyticsRequest* request) {
  std::optional<std::string> track;
  if (request) track = request->trackId;
  Send("PlayerCrashed", 1.0, std::move(track), RaceParams(request));
}

void RaceFeatureUnlocked(std::string featureName) {
  Send(ParseName({"FeatureUnlock", featureName}), 0.0, featureName, Plain());
}

// --- Login ---

void FirstSignup() { Send("FirstStart", std::nullopt, std::nullopt, Common()); }

void StartLoginFlow(LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginFlowStarted", std::nullopt, std::nullopt, p);
}

void LoginStart(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginStart" + std::string(Name(method)), std::nullopt, std::nullopt, p);
  Send("LoginStartCommon", std::nullopt, std::nullopt, p);
}

void LoginSuccess(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginSuccess" + std::string(Name(method)), std::nullopt, std::nullopt, p);
  Send("LoginSuccessCommon", std::nullopt, std::nullopt, p);
  LoginEnd(method, source, 1, std::nullopt);
}

void LoginFail(LoginMethod method, LoginSource source, std::string reason) {
  auto p = Common();
  p->Add("source", std::string(Name(source))).Add("reason", reason);
  Send("LoginFailed" + std::string(Name(method)), 0.0, reason, p);
  Send("LoginFailedCommon", 0.0, reason, p);
  LoginEnd(method, source, -1, reason);
}

void LoginEnd(LoginMethod method, LoginSource source, int result, const std::optional<std::string>& reason) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginEnd" + std::string(Name(method)), result, reason, p);
  Send("LoginEndCommon", result, reason, p);
}

void LoginLogout(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source))).Add("provider", std::string(Name(method)));
  Send("LoginLogout", 0.0, std::string(Name(method)), p);
}

void LoginCancel(LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginCancel", std::nullopt, std::nullopt, p);
}

void LoginSkip(LoginSource source) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  Send("LoginSkip", std::nullopt, std::nullopt, p);
}

static void RefreshEvent(const char* name) {
  auto p = Common();
  p->Add("source", "IdrunRefresh");
  Send(name, std::nullopt, std::nullopt, p);
}
void LoginRefreshSuccess() { RefreshEvent("LoginRefreshSuccess"); }
void LoginRefreshFailed() { RefreshEvent("LoginRefreshFailed"); }
void LoginDuplicateRefreshTokenRetrieved() { RefreshEvent("LoginDuplicateRefreshTokenRetrieved"); }

// --- First-time flow ---

void FTUEProgress(FtueState state) {
  auto name = std::string(Name(state));
  Send(ParseName({"FTUEProgress", std::to_string(static_cast<int32_t>(state)), name}), 0.0, name, Plain());
}

void FTUEProgress(std::string_view wireState) {
  if (auto state = json::EnumFromString<FtueState>(wireState)) FTUEProgress(*state);
}

void DailyTrackClaimed(std::string trackId, int32_t rewardIndex) {
  auto p = Common();
  p->Add("daily_track_id", std::move(trackId)).Add("daily_track_index", rewardIndex);
  Send("DailyTrackClaim", 0.0, std::nullopt, p);
}

void DailyTrackFTUE(int32_t index) {
  Send(ParseName({"FTUETrackClaim", std::to_string(index)}), index, std::nullopt, Common());
}

// --- Cars ---

void CarUpgrade(std::string carId, const std::string& upgradeType, int32_t targetLevel) {
  auto p = Common();
  p->Add("upgrade_" + upgradeType, targetLevel);
  Send("CarUpgraded", 0.0, std::move(carId), p);
}

void CarUnlock(std::string carId) {
  auto p = Common();
  p->Add("car_id", carId);
  Send("CarUnlocked", 0.0, std::move(carId), p);
}

void CarClassUnlock(std::string carClass) {
  auto p = Common();
  p->Add("car_class", carClass);
  Send(ParseName({"CarClassUnlocked", carClass}), 0.0, carClass, p);
}

void CarRankingClaim(std::string carId, std::string rewardId) {
  auto p = Common();
  p->Add("car_id", std::move(carId)).Add("reward_id", std::move(rewardId));
  Send("CarRankingClaim", std::nullopt, std::nullopt, p);
}

void CustomizationSet(std::string carId, std::string customizationId, std::string typeId) {
  auto p = Common();
  p->Add("car_id", std::move(carId)).Add("customization_id", std::move(customizationId)).Add("customization_type", typeId);
  Send("CarCustomized", std::nullopt, std::nullopt, p);
  Send(ParseName({"CarCustomized", typeId}), std::nullopt, std::nullopt, p);
}

void MentorLevelUp(std::string mentorId, int32_t level) {
  auto p = Common();
  p->Add("mentor_id", mentorId).Add("level", level);
  Send("MentorLevelUp", level, std::move(mentorId), p);
}

void MentorSocialMediaLink(std::string mentorId, std::string mediaId) {
  auto p = Plain();
  p->Add("mentor_id", mentorId).Add("media", std::move(mediaId));
  Send("MentorLinkOpen", 0.0, std::move(mentorId), p);
}

void LicenseMissionClaimed(std::string mission) {
  auto p = Common();
  p->Add("license_mission", std::move(mission));
  Send("LicenseClaimMission", std::nullopt, std::nullopt, p);
}

void LicenseLevelClaimed(std::string level) {
  auto p = Common();
  p->Add("license_level", std::move(level));
  Send("LicenseClaimLevel", std::nullopt, std::nullopt, p);
}

void GarageLevelUp(int32_t level) { Send(ParseName({"GarageLevelUp", std::to_string(level)}), level, std::nullopt, Common()); }

// --- Resources ---

void InventoryModified(ResourceType type, int32_t amount, std::string source, std::optional<std::string> selectedCarId) {
  auto p = Common();
  p->Add("source", source.empty() ? std::string("Undefined") : std::move(source));
  std::string wire(json::EnumToString(type));
  switch (type) {
    case ResourceType::SoftCurrency:
    case ResourceType::HardCurrency:
    case ResourceType::StoreToken: p->Add("itemId", wire).Add("item_type", "CURRENCY"); break;
    case ResourceType::Fuel:
    case ResourceType::ImportPart:
    case ResourceType::MentorToken:
    case ResourceType::Customization: p->Add("itemId", wire); break;
    case ResourceType::Blueprint:
      p->Add("itemId", "BLUEPRINT");
      if (selectedCarId) p->Add("car_id", *selectedCarId);
      break;
    default: return;
  }
  std::string name = std::string("Currency") + (amount < 0 ? "Used" : "Gained") + wire;
  // In 64 bits, so that the smallest int32 has an absolute value.
  Send(std::move(name), static_cast<double>(std::llabs(static_cast<int64_t>(amount))), std::nullopt, p);
}

void InventoryModified(std::string_view wireType, int32_t amount, std::string source) {
  if (auto type = json::EnumFromString<ResourceType>(wireType)) InventoryModified(*type, amount, std::move(source));
}

void LootBoxOpen(ItemSource source, std::string lootboxId, std::string rewards) {
  auto p = Common();
  std::string name(Name(source));
  p->Add("source", name).Add("lootbox_rewards", std::move(rewards)).Add("LOOTBOX", std::move(lootboxId));
  Send("LootboxOpen", 0.0, name, p);
}

void FeatureUnlocked(std::string featureName, ItemSource source, const AnalyticsParams* extras) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  if (extras) p->Append(*extras);
  Send("Unlock_Feature_" + featureName, 0.0, featureName, p);
}

// --- Shop ---

void EnterShop() { Send("EnterShop", 0.0, std::nullopt, Common()); }

void SpecialOfferShown(std::string productId, std::string offerId) {
  auto p = Common();
  p->Add("iap_id", productId).Add("offer_id", std::move(offerId));
  Send("SpecialOfferShown", 0.0, productId, p);
  if (!AnalyticsHelper::IsSpecialOfferShown(productId)) {
    Send("SpecialOfferShownFirst", 0.0, productId, p);
    AnalyticsHelper::SpecialOfferShown(productId);
  }
}

void SpecialOfferClicked(std::string productId, std::string offerId) {
  auto p = Common();
  p->Add("iap_id", productId).Add("offer_id", std::move(offerId));
  Send("SpecialOfferClicked", 0.0, std::move(productId), p);
}

void SponsorBoxOpen(std::string priceTypeName) {
  auto p = Common();
  p->Add("item_type", priceTypeName);
  Send("SponsorBoxOpen", 0.0, std::move(priceTypeName), p);
}

void PurchaseSuccessAnalytics(const ShopPurchaseAnalytics& purchase) {
  const auto* identity = AnalyticsParameters::CachedIdentity();
  if (!identity) return;
  auto p = Common();
  p->Add("iap_id", purchase.itemId).Add("iap_currency_code", purchase.currencyCode).Add("iap_source", purchase.source);
  if (identity->statistics.purchaseCount <= 1) Send("IAPSuccessFirst", purchase.price, std::nullopt, p);
  Send("IAPSuccess", purchase.price, std::nullopt, p);
  if (purchase.subscription) Send("IAPSubscriptionSuccess", purchase.price, std::nullopt, p);
  else if (purchase.specialOffer) Send("IAPSpecialOfferSuccess", purchase.price, std::nullopt, p);
  AnalyticsHelper::SavePurchase(purchase.itemId);
}

// --- Adverts ---

void VideoAdStarted(const std::string& location, const std::string& placement, const std::vector<std::string>& extras) {
  Send("VideoAdStarted", std::nullopt, std::nullopt, AdParams(location, placement, extras));
}

void VideoAdFinished(const std::string& location, const std::string& placement,
                     std::optional<std::pair<double, std::string>> reward, const std::vector<std::string>& extras) {
  auto p = AdParams(location, placement, extras);
  if (reward) Send("VideoAdFinished", reward->first, reward->second, p);
  else Send("VideoAdFinished", std::nullopt, std::nullopt, p);
  AnalyticsHelper::AdViewed(placement);
}

void VideoAdNotAvailable(const std::string& location, const std::string& placement,
                         const std::vector<std::string>& extras) {
  Send("VideoAdNotAvailable", std::nullopt, std::nullopt, AdParams(location, placement, extras));
}

void VideoAdFailure(const std::string& location, const std::string& placement, int32_t code, std::string message,
                    const std::vector<std::string>& extras) {
  auto p = AdParams(location, placement, extras);
  p->Add("error_code", std::to_string(code)).Add("error_message", message);
  Send("VideoAdFailure", code, std::move(message), p);
}

// --- Teams, seasons, leagues ---

static Params TeamParams(int32_t tier, int32_t board, int32_t round, int32_t players, const std::string& name) {
  auto p = Common();
  p->Add("team_mission_tier", tier).Add("team_mission_board", board).Add("team_mission_round", round);
  p->Add("player_count", players).Add("team_name", name);
  return p;
}

void JoinTeam(int64_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players) {
  Send("TeamJoin", static_cast<double>(teamId), teamName, TeamParams(tier, board, round, players, teamName));
}

void LeaveTeam(int32_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players) {
  Send("TeamLeave", teamId, teamName, TeamParams(tier, board, round, players, teamName));
}

void TeamClaimBoard(int32_t board, int32_t tier, int32_t round) {
  auto p = Common();
  p->Add("team_mission_board", board).Add("team_mission_tier", tier).Add("team_mission_round", round);
  Send("TeamBoardClaim", std::nullopt, std::nullopt, p);
}

void SeasonClaimMission(std::string seasonId, std::string missionId) {
  auto p = Common();
  p->Add("season_id", std::move(seasonId)).Add("season_mission_id", std::move(missionId));
  Send("SeasonMissionClaim", std::nullopt, std::nullopt, p);
}

void SeasonClaimReward(std::string seasonId, int32_t rewardId, bool isPro) {
  auto p = Common();
  p->Add("season_id", std::move(seasonId)).Add("season_reward_id", rewardId).Add("pro_reward", BoolText(isPro));
  Send("SeasonRewardClaim", std::nullopt, std::nullopt, p);
}

void ReputationClaimReward(int32_t score) {
  auto p = Common();
  p->Add("reputation_score", score);
  Send("ReputationRewardClaim", std::nullopt, std::nullopt, p);
}

void LeaguePromote(std::string league, int32_t index, std::string placement, int32_t score, bool firstAchieved) {
  auto p = Common();
  p->Add("league_placement", std::move(placement)).Add("league_score", score).Add("league_first_achieved", firstAchieved);
  p->Add("league", league).Add("league_index", index);
  Send("LeaguePromote", std::nullopt, std::nullopt, p);
  Send(ParseName({"LeaguePromote", league}), std::nullopt, std::nullopt, p);
}

void LeagueDemote(std::string league, int32_t index, std::string placement, int32_t score) {
  auto p = Common();
  p->Add("league_placement", std::move(placement)).Add("league_score", score).Add("league", league).Add("league_index", index);
  Send("LeagueDemote", std::nullopt, std::nullopt, p);
  Send(ParseName({"LeagueDemote", league}), std::nullopt, std::nullopt, p);
}

// --- Matchmaking ---

void MatchmakingStarted() { Send("MatchmakingStarted"); }

void MatchmakingFailed(std::string message, int32_t players, float duration) {
  auto p = Plain();
  p->Add("matchmake_players", players).Add("matchmake_duration", duration);
  if (!message.empty()) p->Add("error_message", message);
  Send(message.empty() ? "MatchmakingCancelled" : "MatchmakingError", std::nullopt, std::nullopt, p);
}

void MatchmakingFinished(int32_t players, float duration, std::string carId, const std::vector<int32_t>& ranks,
                         std::optional<int32_t> carHiddenRank) {
  int32_t minimum = INT32_MAX, maximum = INT32_MIN;
  float sum = 0;
  for (int32_t r : ranks) {
    minimum = std::min(minimum, r);
    maximum = std::max(maximum, r);
    sum += static_cast<float>(r);
  }
  int32_t average = ranks.empty() ? 0 : static_cast<int32_t>(sum / static_cast<float>(ranks.size()));
  // The range wraps in 32 bits: with no ranked player it reads 1, as the dashboards expect.
  auto range = static_cast<int32_t>(static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum));
  auto p = Plain();
  p->Add("matchmake_players", players).Add("matchmake_duration", duration).Add("car_id", std::move(carId));
  p->Add("matchmake_rank_max", maximum).Add("matchmake_rank_min", minimum).Add("matchmake_rank_average", average);
  p->Add("matchmake_rank_range", range);
  if (carHiddenRank)
    p->Add("matchmake_rank_avg_diff",
           static_cast<int32_t>(static_cast<uint32_t>(*carHiddenRank) - static_cast<uint32_t>(average)));
  else p->Add("matchmake_rank_avg_diff", std::monostate{});
  Send("MatchmakingFinished", std::nullopt, std::nullopt, p);
}

// --- Menus, settings, notifications ---

void EnterMenu(std::string pageId) {
  auto p = Common();
  p->Add("menu_id", pageId);
  Send("MenuEntered", 0.0, pageId, p);
  FennixController::TrackScreen(pageId);
}

void SettingChanged(std::string name, std::string value) {
  auto p = Common();
  p->Add("setting_name", std::move(name)).Add("setting_value", std::move(value));
  Send("SettingChanged", std::nullopt, std::nullopt, p);
}

void GiveRating(bool given) {
  auto p = Common();
  p->Add("rating_given", BoolText(given));
  Send("RatingGiven", 0.0, std::string(BoolText(given)), p);
}

void ReportProblem(bool reported) {
  auto p = Common();
  p->Add("problem_reported", BoolText(reported));
  Send("ProblemReported", 0.0, std::string(BoolText(reported)), p);
}

void NotificationsState(LoginSource source, NotificationPermission state) {
  auto p = Common();
  p->Add("source", std::string(Name(source)));
  const char* name = state == NotificationPermission::Enabled              ? "NotificationsEnabled"
                     : state == NotificationPermission::DisabledFromDevice ? "NotificationsDisabledSoft"
                                                                           : "NotificationsDisabledHard";
  Send(name, std::nullopt, std::nullopt, p);
}

// --- Errors ---

void NetworkError(int64_t code, std::string message) {
  auto p = Plain();
  p->Add("error_code", code).Add("error_message", std::move(message));
  Send("NetworkError", static_cast<double>(code), std::nullopt, p);
}

void Exception(std::string exceptionText, int32_t code) {
  auto p = Plain();
  p->Add("error_code", code).Add("exception", std::move(exceptionText));
  Send("Exception", code, std::nullopt, p);
}

void UserDataRequested() { Send("UserDataRequested", std::nullopt, std::nullopt, Common()); }
void UserDataDeleted() { Send("UserDataDeleted", std::nullopt, std::nullopt, Common()); }

// --- Zelva ---

void ZelvaStart(bool extraAttempt) {
  Send(ParseName({"ZelvaStart", extraAttempt ? "Paid" : "Free"}), 0.0, std::nullopt, Common());
}

void ZelvaStepSubmit(int32_t index, bool success, bool jackpot) {
  auto p = Common();
  p->Add("zelva_step_index", index).Add("zelva_success", BoolText(success));
  if (!success) {
    Send("ZelvaFailure", index, std::nullopt, p);
    return;
  }
  Send("ZelvaSuccess", index, std::nullopt, p);
  if (jackpot) Send(ParseName({"ZelvaSuccess", "Jackpot"}), index, std::nullopt, p);
}

void ZelvaRetry(int32_t index, int32_t cost) {
  auto p = Common();
  p->Add("zelva_step_index", index).Add("zelva_retry_cost", cost);
  Send("ZelvaRetry", index, std::nullopt, p);
}

void ZelvaGiveUp(int32_t index, int32_t cost) {
  auto p = Common();
  p->Add("zelva_step_index", index).Add("zelva_retry_cost", cost);
  Send("ZelvaGiveUp", index, std::nullopt, p);
}

void ZelvaClaim(int32_t index) {
  auto p = Common();
  p->Add("zelva_step_index", index);
  Send("ZelvaClaim", index, std::nullopt, p);
}

}  // namespace dravik::AnalyticsHit
