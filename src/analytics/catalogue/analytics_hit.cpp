/*
 * Gives the game one function per analytics event, which picks the event name, an optional number,
 * an optional text and a parameter block, and passes them through Send to AnalyticsManager. Blocks
 * start either from the cached player's common parameters or empty, and the function then adds its
 * own keys. Several functions send the same block under a general and a more specific name, so the
 * keys are added before the first Send. A few also record state elsewhere, such as purchases,
 * watched adverts, offers already shown or the current screen. Overloads that take wire text drop
 * values they don't know without sending anything.
 */
#include "analytics/catalogue/analytics_hit.h"

#include <cstdlib>

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_constants.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/notifications/notification_manager.h"
#include "analytics/services/fennix_controller.h"
#include "data/player/player_identity.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/json_fields.h"
#include "toolbox/settings/settings.h"

namespace dravik::AnalyticsHit {
using namespace AnalyticsConstants;  // NOLINT(google-build-using-namespace): the catalogue is made of them
namespace {

using Params = std::shared_ptr<AnalyticsParams>;

// Builds a new block on each call, so a caller can add keys without touching the block of another
// event.
Params Common() { return std::make_shared<AnalyticsParams>(CommonParams()); }
// For events that go out without the player's common parameters, such as device data, matchmaking
// and errors.
Params Plain() { return std::make_shared<AnalyticsParams>(); }

// An absent value and 0.0 are different things here: callers pass nullopt for an event without a
// number and an explicit 0.0 for one that carries a zero. The same goes for a missing text.
void Send(std::string name, std::optional<double> value = std::nullopt, std::optional<std::string> text = std::nullopt,
          SharedParams data = nullptr) {
  AnalyticsManager::SendAnalyticsEvent(std::move(name), value, std::move(text), std::move(data));
}

// Nothing is put between the parts, so extras must bring their own separators: "shop" with "_a"
// and "_b" gives "shop_a_b".
std::string Joined(std::string_view placement, const std::vector<std::string>& extras) {
  std::string s(placement);
  for (auto& e : extras) s += e;
  return s;
}

Params AdParams(const std::string& location, const std::string& placement, const std::vector<std::string>& extras) {
  auto p = Common();
  p->Add(DATA_KEY_AD_LOCATION, location).Add(DATA_KEY_NETWORK_PLACEMENT, Joined(placement, extras));
  return p;
}

}  // namespace

AnalyticsParams CommonParams() { return AnalyticsParameters::GetPlayerAnalyticsData().GetParams(); }

// These texts end up inside event names, for example in LoginStart, so changing one renames
// events. The return after the switch covers numbers outside the enumeration.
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
  // An empty text means that no string is known for the value, and "Undefined" keeps the parameter
  // from going out blank.
  return s.empty() ? std::string_view("Undefined") : s;
}

std::string_view Name(ItemSource source) {
  auto s = json::EnumToString(source);
  return s.empty() ? std::string_view("Undefined") : s;
}

std::string_view Name(FtueState state) {
  // Indexed by the numeric value of the state, so the order must follow the enumeration: number 3
  // gives "B_CharacterSelect" and 17 "X_Complete". A new state needs its entry at the matching
  // position.
  static constexpr std::string_view NAMES[] = {
      "Undefined",      "A_TutorialTrack_1", "A_TutorialTrack_2", "B_CharacterSelect", "C_1_SelectCar",
      "C_2_UnlockCar",  "D_PvPFirst",        "F_License",         "F_PvPSecond",       "G_CarUpgrade",
      "H_PvPThird",     "I_AnyRaceFirst",    "J_DirtLeague",      "K_DailyTrack",      "L_AnyRaceSecond",
      "M_SpecialOffer", "N_PvPLeague",       "X_Complete"};
  auto i = static_cast<size_t>(state);
  // A number past the 18 entries gives "Undefined" and doesn't read beyond the table.
  return i < std::size(NAMES) ? NAMES[i] : std::string_view("Undefined");
}

// The separator goes between parts only, and an empty part still gets its separators. The parts
// are views, but the result owns its characters, so callers can pass temporaries such as
// std::to_string within the call.
std::string ParseName(std::initializer_list<std::string_view> parts) {
  std::string s;
  s.reserve(64);
  bool first = true;
  for (auto p : parts) {
    if (!first) s += EVENT_NAME_SEPARATOR;
    s += p;
    first = false;
  }
  return s;
}

void CurrentPlatform() {
  auto platform = PlatformHelper::CurrentPlatform();
  std::string_view name = platform == PlatformHelper::PlatformType::Undefined ? "Undefined"
                                                                              : PlatformHelper::PlatformName(platform);
  // The number is the enumeration value itself, so renumbering the platforms would change the
  // reported data.
  Send(EVENT_CURRENT_PLATFORM, static_cast<double>(platform), std::string(name));
}

void DeviceAnalytics() {
  const auto& device = AnalyticsParameters::Device();
  auto p = Plain();
  p->Add(DATA_KEY_GPU_NAME, device.gpuName)
      .Add(DATA_KEY_DEVICE_NAME, device.model)
      .Add(DATA_KEY_OS_VERSION, device.operatingSystem)
      .Add(DATA_KEY_CPU_TYPE, device.cpuType)
      .Add(DATA_KEY_CPU_CORE_COUNT, static_cast<int32_t>(device.cpuCoreCount));
  // All device fields travel under the GPU event's name; there is no separate event for the other
  // ones.
  Send(EVENT_GPU_NAME, std::nullopt, std::nullopt, p);
}

void ReportBalance() {
  // Without a cached player there is no balance to report, so no event goes out at all.
  if (!AnalyticsParameters::CachedIdentity()) return;
  auto common = Common();
  AnalyticsParams balance;
  AnalyticsParameters::PlayerBalanceStats(balance);
  for (const auto& [key, value] : balance.Entries()) {
    const auto* count = std::get_if<int32_t>(&value);
    // The balance key itself becomes the event name, one event per entry. Only int32 entries
    // deliver a number; an entry of another type is still sent, but without a value. All of them
    // share one common block.
    Send(key, count ? std::optional<double>(*count) : std::nullopt, std::nullopt, common);
  }
}

// --- Races ---

static Params RaceParams(const RaceAnalyticsRequest* request) {
  // The request may be null, as PlayerCrashed passes its own pointer on unchecked; the callee has
  // to cope with a missing race.
  return std::make_shared<AnalyticsParams>(AnalyticsParameters::GenerateGameSessionAnalyticsData(request));
}

void RaceStart(const RaceAnalyticsRequest& request) {
  auto p = RaceParams(&request);
  // Every start is sent twice with the same block: once under a name shared by all modes, once
  // with the mode's name attached. RaceAbort and RaceFinish keep to this pattern.
  Send(EVENT_RACE_START_COMMON, std::nullopt, std::nullopt, p);
  Send(ParseName({EVENT_RACE_START_PREFIX, request.ModeName()}), std::nullopt, std::nullopt, p);
}

void RaceAbort(const RaceAnalyticsRequest& request) {
  auto p = RaceParams(&request);
  Send(EVENT_RACE_ABORT_COMMON, std::nullopt, std::nullopt, p);
  Send(ParseName({EVENT_RACE_ABORT_PREFIX, request.ModeName()}), std::nullopt, std::nullopt, p);
}

void RaceFinish(const RaceAnalyticsRequest& request, std::optional<RaceResultAnalytics> playerResult,
                const RaceMissionCounts& missions, std::string scene) {
  auto p = RaceParams(&request);
  // Without a result the two keys are left out, while the mission keys below are present in every
  // finish event.
  if (playerResult) p->Add(DATA_KEY_POSITION, playerResult->position).Add(DATA_KEY_TIME, playerResult->time);
  using enum MissionParameter;
  static constexpr std::pair<const char*, MissionParameter> MISSION_KEYS[] = {
      {DATA_KEY_COLLECTED_STARS, Stars},
      {DATA_KEY_ONE_STAR_DRIFT, OneStarCorner},
      {DATA_KEY_TWO_STAR_DRIFT, TwoStarCorner},
      {DATA_KEY_THREE_STAR_DRIFT, PerfectCorners},
      {DATA_KEY_NITRO_USED, NitroUsages},
      {DATA_KEY_BOOST_GAINED, BoostGains},
      {DATA_KEY_JUMP, Jumps},
      {DATA_KEY_MINIGAME, MinigameResult}};
  for (auto [key, parameter] : MISSION_KEYS) {
    auto it = missions.find(parameter);
    // A mission that wasn't counted is reported as 0, so that each finish event has the same set
    // of mission keys.
    p->Add(key, it == missions.end() ? int32_t{0} : it->second);
  }
  // Position 0 stands for no result. It can't be mistaken for a win, which needs exactly 1.
  int32_t position = playerResult ? playerResult->position : 0;
  Send(EVENT_RACE_FINISH_COMMON, position, std::nullopt, p);
  Send(ParseName({EVENT_RACE_FINISH_PREFIX, request.ModeName()}), position, std::nullopt, p);
  // The mode alone isn't enough, as the career details are optional and are dereferenced below.
  // For a won last mission of episode 3, five events go out in all: the common and the mode
  // finish, the career success, the finish of episode 3, and the frame time at the end.
  if (request.gameMode == GameMode::Career && request.career) {
    bool won = position == 1;
    Send(ParseName({EVENT_CAREER_FINISH_PREFIX, won ? EVENT_SUCCESS : EVENT_FAILURE}), request.career->totalNumber,
         request.career->missionId, p);
    if (won && request.career->lastMissionInEpisode)
      Send(ParseName({EVENT_EPISODE_FINISH_PREFIX, std::to_string(request.career->episodeNumber)}), std::nullopt,
           std::nullopt, p);
  }
  // Only event races on a map report a level; other event races stop at the two general finish
  // events.
  if (request.gameMode == GameMode::Event && request.event && request.event->mapMode)
    Send(EVENT_EVENT_RACE_FINISH, request.event->levelNumber, request.event->eventId, p);
  PerformanceAnalytics(std::move(scene));
}

void PerformanceAnalytics(std::string scene) {
  // The data is fetched before scene is moved into the event, so these two steps can't change
  // places.
  auto data = AnalyticsParameters::GetScenePerformanceAnalyticsData(scene);
  Send(EVENT_FRAME_TIME, data.averageFrameTime, std::move(scene), std::make_shared<AnalyticsParams>(data.GetParams()));
}

void PlayerCrashed(const RaceAnalyticsRequest* request) {
  std::optional<std::string> track;
  // A crash outside a race has no request; the event then goes out without a track text.
  if (request) track = request->trackId;
  Send(EVENT_PLAYER_CRASHED, 1.0, std::move(track), RaceParams(request));
}

void RaceFeatureUnlocked(std::string featureName) {
  // The feature is part of the event name and also the text, and the block holds no player
  // parameters.
  Send(ParseName({EVENT_FEATURE_UNLOCK_PREFIX, featureName}), 0.0, featureName, Plain());
}

// --- Login ---

void FirstSignup() { Send(EVENT_FIRST_START, std::nullopt, std::nullopt, Common()); }

void StartLoginFlow(LoginSource source) {
  // The source alone is recorded, since no login method has been chosen at this point in the call.
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  Send(EVENT_LOGIN_FLOW_STARTED, std::nullopt, std::nullopt, p);
}

void LoginStart(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  // The method's name is joined straight to the prefix, without the separator that ParseName would
  // add. The prefix constants therefore decide how the full name looks.
  Send(EVENT_LOGIN_START_PREFIX + std::string(Name(method)), std::nullopt, std::nullopt, p);
  Send(EVENT_LOGIN_START_COMMON, std::nullopt, std::nullopt, p);
}

void LoginSuccess(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  Send(EVENT_LOGIN_SUCCESS_PREFIX + std::string(Name(method)), std::nullopt, std::nullopt, p);
  Send(EVENT_LOGIN_SUCCESS_COMMON, std::nullopt, std::nullopt, p);
  // LoginSuccess and LoginFail report the end themselves, with 1 and -1 as results. A caller that
  // also calls LoginEnd would count the same login twice.
  LoginEnd(method, source, 1, std::nullopt);
}

void LoginFail(LoginMethod method, LoginSource source, std::string reason) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source))).Add(DATA_KEY_REASON, reason);
  // The reason is needed four times, in the block, in both events and in LoginEnd, so it is copied
  // and never moved.
  Send(EVENT_LOGIN_FAILED_PREFIX + std::string(Name(method)), 0.0, reason, p);
  Send(EVENT_LOGIN_FAILED_COMMON, 0.0, reason, p);
  LoginEnd(method, source, -1, reason);
}

void LoginEnd(LoginMethod method, LoginSource source, int result, const std::optional<std::string>& reason) {
  // Starts from a fresh block, so the reason key that LoginFail added isn't in the end events;
  // there the reason travels as the text only.
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  Send(EVENT_LOGIN_END_PREFIX + std::string(Name(method)), result, reason, p);
  Send(EVENT_LOGIN_END_COMMON, result, reason, p);
}

void LoginLogout(LoginMethod method, LoginSource source) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source))).Add(DATA_KEY_PROVIDER, std::string(Name(method)));
  Send(EVENT_LOGIN_LOGOUT, 0.0, std::string(Name(method)), p);
}

void LoginCancel(LoginSource source) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  Send(EVENT_LOGIN_CANCEL, std::nullopt, std::nullopt, p);
}

void LoginSkip(LoginSource source) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  Send(EVENT_LOGIN_SKIP, std::nullopt, std::nullopt, p);
}

// A token refresh has no LoginSource passed in, so a fixed source text marks all three refresh
// events.
static void RefreshEvent(const char* name) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, "IdrunRefresh");
  Send(name, std::nullopt, std::nullopt, p);
}
void LoginRefreshSuccess() { RefreshEvent(EVENT_LOGIN_REFRESH_SUCCESS); }
void LoginRefreshFailed() { RefreshEvent(EVENT_LOGIN_REFRESH_FAILED); }
void LoginDuplicateRefreshTokenRetrieved() { RefreshEvent(EVENT_LOGIN_DUPLICATE_REFRESH_TOKEN_RETRIEVED); }

// --- First-time flow ---

void FTUEProgress(FtueState state) {
  auto name = std::string(Name(state));
  // Both the number and the name go into the event name: state 3 gives the prefix, "3" and
  // "B_CharacterSelect", joined by separators. Changing either the number or the name of a state
  // therefore starts a new event name.
  Send(ParseName({EVENT_FTUE_PROGRESS_PREFIX, std::to_string(static_cast<int32_t>(state)), name}), 0.0, name, Plain());
}

void FTUEProgress(std::string_view wireState) {
  if (auto state = json::EnumFromString<FtueState>(wireState)) FTUEProgress(*state);
}

void DailyTrackClaimed(std::string trackId, int32_t rewardIndex) {
  auto p = Common();
  p->Add(DATA_KEY_DAILY_TRACK_ID, std::move(trackId)).Add(DATA_KEY_DAILY_TRACK_INDEX, rewardIndex);
  Send(EVENT_DAILY_TRACK_CLAIM, 0.0, std::nullopt, p);
}

void DailyTrackFTUE(int32_t index) {
  // The index is part of the name, so each step of the track is an event of its own, with the
  // index as its value too.
  Send(ParseName({EVENT_FTUE_TRACK_CLAIM_PREFIX, std::to_string(index)}), index, std::nullopt, Common());
}

// --- Cars ---

void CarUpgrade(std::string carId, const std::string& upgradeType, int32_t targetLevel) {
  auto p = Common();
  // The upgrade type is part of the parameter key and the level is its value, so each type gets
  // its own key. The car's id is passed only as the event text.
  p->Add(DATA_KEY_UPGRADE + upgradeType, targetLevel);
  Send(EVENT_CAR_UPGRADED, 0.0, std::move(carId), p);
}

void CarUnlock(std::string carId) {
  auto p = Common();
  // Copied here because the next line moves carId into the event; moving it at this point would
  // send an empty text.
  p->Add(DATA_KEY_CAR_ID, carId);
  Send(EVENT_CAR_UNLOCKED, 0.0, std::move(carId), p);
}

void CarClassUnlock(std::string carClass) {
  auto p = Common();
  p->Add(DATA_KEY_CAR_CLASS, carClass);
  Send(ParseName({EVENT_CAR_CLASS_UNLOCKED_PREFIX, carClass}), 0.0, carClass, p);
}

void CarRankingClaim(std::string carId, std::string rewardId) {
  auto p = Common();
  p->Add(DATA_KEY_CAR_ID, std::move(carId)).Add(DATA_KEY_REWARD_ID, std::move(rewardId));
  Send(EVENT_CAR_RANKING_CLAIM, std::nullopt, std::nullopt, p);
}

void CustomizationSet(std::string carId, std::string customizationId, std::string typeId) {
  auto p = Common();
  p->Add(DATA_KEY_CAR_ID, std::move(carId))
      .Add(DATA_KEY_CUSTOMIZATION_ID, std::move(customizationId))
      .Add(DATA_KEY_CUSTOMIZATION_TYPE, typeId);
  // One event counts every customization, the second adds the type to the same name.
  Send(EVENT_CAR_CUSTOMIZED, std::nullopt, std::nullopt, p);
  Send(ParseName({EVENT_CAR_CUSTOMIZED, typeId}), std::nullopt, std::nullopt, p);
}

// Gives the member name for the parameter, whereas the event name in CustomizationGained uses the
// wire text from json::EnumToString. The two can differ, so they shouldn't be swapped for each
// other.
static std::string_view MemberName(CustomizationType type) {
  switch (type) {
    case CustomizationType::Undefined: return "Undefined";
    case CustomizationType::Decal: return "Decal";
    case CustomizationType::Paint: return "Paint";
    case CustomizationType::DecalColor: return "DecalColor";
    case CustomizationType::PaintColor: return "PaintColor";
    case CustomizationType::Color: return "Color";
  }
  return "Undefined";
}

void CustomizationGained(std::string carId, std::string customizationId, CustomizationType type) {
  auto p = Common();
  // The type travels as the enumeration; back-ends that need text get its member name.
  p->Add(DATA_KEY_CAR_ID, std::move(carId))
      .Add(DATA_KEY_CUSTOMIZATION_ID, std::move(customizationId))
      .Add(DATA_KEY_CUSTOMIZATION_TYPE, std::string(MemberName(type)));
  Send(ParseName({EVENT_GAINED, EVENT_CUSTOMIZATION, json::EnumToString(type)}), std::nullopt, std::nullopt, p);
}

void CustomizationGained(std::string carId, std::string customizationId, std::string_view wireType) {
  if (auto type = json::EnumFromString<CustomizationType>(wireType))
    CustomizationGained(std::move(carId), std::move(customizationId), *type);
}

void MentorLevelUp(std::string mentorId, int32_t level) {
  auto p = Common();
  // mentorId is copied into the block first and moved into the event text afterwards; the order
  // matters.
  p->Add(DATA_KEY_MENTOR_ID, mentorId).Add(DATA_KEY_LEVEL, level);
  Send(EVENT_MENTOR_LEVEL_UP, level, std::move(mentorId), p);
}

void MentorSocialMediaLink(std::string mentorId, std::string mediaId) {
  auto p = Plain();
  p->Add(DATA_KEY_MENTOR_ID, mentorId).Add(DATA_KEY_MEDIA, std::move(mediaId));
  Send(EVENT_MENTOR_LINK_OPEN, 0.0, std::move(mentorId), p);
}

void LicenseMissionClaimed(std::string mission) {
  auto p = Common();
  p->Add(DATA_KEY_LICENSE_MISSION, std::move(mission));
  Send(EVENT_LICENSE_CLAIM_MISSION, std::nullopt, std::nullopt, p);
}

void LicenseLevelClaimed(std::string level) {
  auto p = Common();
  p->Add(DATA_KEY_LICENSE_LEVEL, std::move(level));
  Send(EVENT_LICENSE_CLAIM_LEVEL, std::nullopt, std::nullopt, p);
}

void GarageLevelUp(int32_t level) {
  Send(ParseName({EVENT_GARAGE_LEVEL_UP_PREFIX, std::to_string(level)}), level, std::nullopt, Common());
}

// --- Resources ---

void InventoryModified(ResourceType type, int32_t amount, std::string source, std::optional<std::string> selectedCarId) {
  auto p = Common();
  // A blank source is replaced so that the key always has a readable value.
  p->Add(DATA_KEY_SOURCE, source.empty() ? std::string("Undefined") : std::move(source));
  std::string wire(json::EnumToString(type));
  switch (type) {
    case ResourceType::SoftCurrency:
    case ResourceType::HardCurrency:
    // Only these three types are labelled as currency; the next group sends its id without an item
    // type.
    case ResourceType::StoreToken: p->Add(DATA_KEY_ITEM_ID, wire).Add(DATA_KEY_ITEM_TYPE, "CURRENCY"); break;
    case ResourceType::Fuel:
    case ResourceType::ImportPart:
    case ResourceType::MentorToken:
    case ResourceType::Customization: p->Add(DATA_KEY_ITEM_ID, wire); break;
    case ResourceType::Blueprint:
      // All blueprints share one fixed item id, so the car id is what tells them apart. It is left
      // out when no car is known.
      p->Add(DATA_KEY_ITEM_ID, "BLUEPRINT");
      if (selectedCarId) p->Add(DATA_KEY_CAR_ID, *selectedCarId);
      break;
    // Any other type leaves here, and the block built so far is discarded without an event.
    default: return;
  }
  // The sign picks the word and the value is sent without it: -50 is reported as 50 used, 50 as 50
  // gained. A change of 0 counts as gained.
  std::string name = std::string(EVENT_CURRENCY_PREFIX) + (amount < 0 ? EVENT_USED : EVENT_GAINED) + wire;
  // In 64 bits, so that the smallest int32 has an absolute value.
  Send(std::move(name), static_cast<double>(std::llabs(static_cast<int64_t>(amount))), std::nullopt, p);
}

void InventoryModified(std::string_view wireType, int32_t amount, std::string source) {
  auto type = json::EnumFromString<ResourceType>(wireType);
  if (!type) return;
  // Blueprints are counted for the selected car of the cached player.
  std::optional<std::string> car;
  // The car is looked up for every type, though only the blueprint case uses it. An empty id is
  // treated like no car, so no blank car id is reported.
  if (const auto* identity = AnalyticsParameters::CachedIdentity(); identity && !identity->selectedCarID.empty())
    car = identity->selectedCarID;
  InventoryModified(*type, amount, std::move(source), std::move(car));
}

void LootBoxOpen(ItemSource source, std::string lootboxId, std::string rewards) {
  auto p = Common();
  std::string name(Name(source));
  p->Add(DATA_KEY_SOURCE, name)
      .Add(DATA_KEY_LOOTBOX_REWARDS, std::move(rewards))
      .Add(DATA_KEY_LOOTBOX, std::move(lootboxId));
  Send(EVENT_LOOTBOX_OPEN, 0.0, name, p);
}

void FeatureUnlocked(std::string featureName, ItemSource source, const AnalyticsParams* extras) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  // The extras are optional and null means none. They are added after the source and before the
  // event is sent.
  if (extras) p->Append(*extras);
  Send(std::string(EVENT_UNLOCK_PREFIX) + EVENT_FEATURE_PREFIX + featureName, 0.0, featureName, p);
}

// --- Shop ---

void EnterShop() { Send(EVENT_ENTER_SHOP, 0.0, std::nullopt, Common()); }

void SpecialOfferShown(std::string productId, std::string offerId) {
  auto p = Common();
  p->Add(DATA_KEY_IAP_ID, productId).Add(DATA_KEY_OFFER_ID, std::move(offerId));
  Send(EVENT_SPECIAL_OFFER_SHOWN, 0.0, productId, p);
  // The check has to run before the product is marked as shown, otherwise the first showing would
  // never be reported. It goes by product id alone, so the same product in another offer isn't a
  // first showing again.
  if (!AnalyticsHelper::IsSpecialOfferShown(productId)) {
    Send(EVENT_SPECIAL_OFFER_SHOWN_FIRST, 0.0, productId, p);
    AnalyticsHelper::SpecialOfferShown(productId);
  }
}

void SpecialOfferClicked(std::string productId, std::string offerId) {
  auto p = Common();
  p->Add(DATA_KEY_IAP_ID, productId).Add(DATA_KEY_OFFER_ID, std::move(offerId));
  Send(EVENT_SPECIAL_OFFER_CLICKED, 0.0, std::move(productId), p);
}

void SponsorBoxOpen(std::string priceTypeName) {
  auto p = Common();
  p->Add(DATA_KEY_ITEM_TYPE, priceTypeName);
  Send(EVENT_SPONSOR_BOX_OPEN, 0.0, std::move(priceTypeName), p);
}

void PurchaseSuccessAnalytics(const ShopPurchaseAnalytics& purchase) {
  const auto* identity = AnalyticsParameters::CachedIdentity();
  // Without a cached player this leaves before anything happens: no event is sent and the purchase
  // isn't saved either.
  if (!identity) return;
  auto p = Common();
  p->Add(DATA_KEY_IAP_ID, purchase.itemId)
      .Add(DATA_KEY_IAP_CURRENCY_CODE, purchase.currencyCode)
      .Add(DATA_KEY_IAP_SOURCE, purchase.source);
  // Both 0 and 1 pass, so the first purchase is recognized whether or not the cached statistics
  // already include it.
  if (identity->statistics.purchaseCount <= 1) Send(EVENT_IAP_SUCCESS_FIRST, purchase.price, std::nullopt, p);
  Send(EVENT_IAP_SUCCESS, purchase.price, std::nullopt, p);
  // A purchase flagged as both counts as a subscription only; the general success event has gone
  // out in either case.
  if (purchase.subscription)
    Send(EVENT_IAP_SUBSCRIPTION_SUCCESS, purchase.price, std::nullopt, p);
  else if (purchase.specialOffer)
    Send(EVENT_IAP_SPECIAL_OFFER_SUCCESS, purchase.price, std::nullopt, p);
  // Saves the item after its events have been handed over, so the block above was built from the
  // state before this purchase was recorded.
  AnalyticsHelper::SavePurchase(purchase.itemId);
}

// --- Adverts ---

void VideoAdStarted(const std::string& location, const std::string& placement, const std::vector<std::string>& extras) {
  Send(EVENT_VIDEO_AD_STARTED, std::nullopt, std::nullopt, AdParams(location, placement, extras));
}

void VideoAdFinished(const std::string& location, const std::string& placement,
                     std::optional<std::pair<double, std::string>> reward, const std::vector<std::string>& extras) {
  auto p = AdParams(location, placement, extras);
  // An advert without a reward is sent with neither number nor text, which keeps it apart from a
  // reward of 0.
  if (reward)
    Send(EVENT_VIDEO_AD_FINISHED, reward->first, reward->second, p);
  else
    Send(EVENT_VIDEO_AD_FINISHED, std::nullopt, std::nullopt, p);
  // Recorded under the bare placement, without the extras that the event's placement parameter
  // includes.
  AnalyticsHelper::AdViewed(placement);
}

void VideoAdNotAvailable(const std::string& location, const std::string& placement,
                         const std::vector<std::string>& extras) {
  Send(EVENT_VIDEO_AD_NOT_AVAILABLE, std::nullopt, std::nullopt, AdParams(location, placement, extras));
}

void VideoAdFailure(const std::string& location, const std::string& placement, int32_t code, std::string message,
                    const std::vector<std::string>& extras) {
  auto p = AdParams(location, placement, extras);
  // The code is added as text here, while the event's value carries it as a number. The message is
  // copied first because the Send below moves it.
  p->Add(DATA_KEY_ERROR_CODE, std::to_string(code)).Add(DATA_KEY_ERROR_MESSAGE, message);
  Send(EVENT_VIDEO_AD_FAILURE, code, std::move(message), p);
}

// --- Teams, seasons, leagues ---

static Params TeamParams(int32_t tier, int32_t board, int32_t round, int32_t players, const std::string& name) {
  // Takes tier, board and round in that order, whereas TeamClaimBoard takes board, tier and round.
  // All are int32, so swapped arguments would compile and mix up the reported numbers.
  auto p = Common();
  p->Add(DATA_KEY_TEAM_MISSION_TIER, tier)
      .Add(DATA_KEY_TEAM_MISSION_BOARD, board)
      .Add(DATA_KEY_TEAM_MISSION_ROUND, round);
  p->Add(DATA_KEY_PLAYER_COUNT, players).Add(DATA_KEY_TEAM_NAME, name);
  return p;
}

void JoinTeam(int64_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players) {
  // The event value is a double, which holds whole numbers exactly up to 2^53; a larger team id
  // would be rounded.
  Send(EVENT_TEAM_JOIN, static_cast<double>(teamId), teamName, TeamParams(tier, board, round, players, teamName));
}

void LeaveTeam(int32_t teamId, std::string teamName, int32_t tier, int32_t board, int32_t round, int32_t players) {
  Send(EVENT_TEAM_LEAVE, teamId, teamName, TeamParams(tier, board, round, players, teamName));
}

void TeamClaimBoard(int32_t board, int32_t tier, int32_t round) {
  auto p = Common();
  p->Add(DATA_KEY_TEAM_MISSION_BOARD, board)
      .Add(DATA_KEY_TEAM_MISSION_TIER, tier)
      .Add(DATA_KEY_TEAM_MISSION_ROUND, round);
  Send(EVENT_TEAM_BOARD_CLAIM, std::nullopt, std::nullopt, p);
}

void SeasonClaimMission(std::string seasonId, std::string missionId) {
  auto p = Common();
  p->Add(DATA_KEY_SEASON_ID, std::move(seasonId)).Add(DATA_KEY_SEASON_MISSION_ID, std::move(missionId));
  Send(EVENT_SEASON_MISSION_CLAIM, std::nullopt, std::nullopt, p);
}

void SeasonClaimReward(std::string seasonId, int32_t rewardId, bool isPro) {
  auto p = Common();
  p->Add(DATA_KEY_SEASON_ID, std::move(seasonId))
      .Add(DATA_KEY_SEASON_REWARD_ID, rewardId)
      .Add(DATA_KEY_PRO_REWARD, BoolText(isPro));
  Send(EVENT_SEASON_REWARD_CLAIM, std::nullopt, std::nullopt, p);
}

void ReputationClaimReward(int32_t score) {
  auto p = Common();
  p->Add(DATA_KEY_REPUTATION_SCORE, score);
  Send(EVENT_REPUTATION_REWARD_CLAIM, std::nullopt, std::nullopt, p);
}

void LeaguePromote(std::string league, int32_t index, std::string placement, int32_t score, bool firstAchieved) {
  auto p = Common();
  p->Add(DATA_KEY_LEAGUE_PLACEMENT, std::move(placement))
      .Add(DATA_KEY_LEAGUE_SCORE, score)
      .Add(DATA_KEY_LEAGUE_FIRST_ACHIEVED, firstAchieved);
  p->Add(DATA_KEY_LEAGUE, league).Add(DATA_KEY_LEAGUE_INDEX, index);
  Send(EVENT_LEAGUE_PROMOTE, std::nullopt, std::nullopt, p);
  // The league's name is attached for a second event, so promotions can be counted overall and per
  // league; LeagueDemote does the same.
  Send(ParseName({EVENT_LEAGUE_PROMOTE, league}), std::nullopt, std::nullopt, p);
}

void LeagueDemote(std::string league, int32_t index, std::string placement, int32_t score) {
  auto p = Common();
  p->Add(DATA_KEY_LEAGUE_PLACEMENT, std::move(placement))
      .Add(DATA_KEY_LEAGUE_SCORE, score)
      .Add(DATA_KEY_LEAGUE, league)
      .Add(DATA_KEY_LEAGUE_INDEX, index);
  Send(EVENT_LEAGUE_DEMOTE, std::nullopt, std::nullopt, p);
  Send(ParseName({EVENT_LEAGUE_DEMOTE, league}), std::nullopt, std::nullopt, p);
}

// --- Matchmaking ---

void MatchmakingStarted() { Send(EVENT_MATCHMAKING_STARTED); }

void MatchmakingFailed(std::string message, int32_t players, float duration) {
  auto p = Plain();
  p->Add(DATA_KEY_MATCHMAKE_PLAYERS, players).Add(DATA_KEY_MATCHMAKE_DURATION, duration);
  // An empty message means that the search was cancelled, not that it failed, so no error key is
  // added and the event name below changes to match.
  if (!message.empty()) p->Add(DATA_KEY_ERROR_MESSAGE, message);
  Send(message.empty() ? EVENT_MATCHMAKING_CANCELLED : EVENT_MATCHMAKING_ERROR, std::nullopt, std::nullopt, p);
}

void MatchmakingFinished(int32_t players, float duration, std::string carId, const std::vector<int32_t>& ranks,
                         std::optional<int32_t> carHiddenRank) {
  // Starting from the opposite extremes lets the first rank replace both. For 10, 20 and 33 the
  // minimum is 10, the maximum 33, the range 23 and the average 63 / 3 = 21. With no ranks the two
  // starting values are sent unchanged.
  int32_t minimum = INT32_MAX, maximum = INT32_MIN;
  float sum = 0;
  for (int32_t r : ranks) {
    minimum = std::min(minimum, r);
    maximum = std::max(maximum, r);
    sum += static_cast<float>(r);
  }
  // The guard avoids 0 / 0, whose result can't be converted to an int. The cast cuts the fraction
  // off: ranks 10 and 11 average 10.5 and are reported as 10.
  int32_t average = ranks.empty() ? 0 : static_cast<int32_t>(sum / static_cast<float>(ranks.size()));
  // The range wraps in 32 bits: with no ranked player it reads 1, as the dashboards expect.
  auto range = static_cast<int32_t>(static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum));
  auto p = Plain();
  p->Add(DATA_KEY_MATCHMAKE_PLAYERS, players)
      .Add(DATA_KEY_MATCHMAKE_DURATION, duration)
      .Add(DATA_KEY_CAR_ID, std::move(carId));
  p->Add(DATA_KEY_MATCHMAKE_RANK_MAX, maximum)
      .Add(DATA_KEY_MATCHMAKE_RANK_MIN, minimum)
      .Add(DATA_KEY_MATCHMAKE_RANK_AVERAGE, average);
  p->Add(DATA_KEY_MATCHMAKE_RANK_RANGE, range);
  // The difference is the car's hidden rank minus the average: 25 against 21 gives 4. It is taken
  // in unsigned arithmetic because a signed overflow would be undefined. Without a hidden rank the
  // key is still added, with an empty value, so the set of keys stays the same.
  if (carHiddenRank)
    p->Add(DATA_KEY_MATCHMAKE_RANK_AVG_DIFF,
           static_cast<int32_t>(static_cast<uint32_t>(*carHiddenRank) - static_cast<uint32_t>(average)));
  else
    p->Add(DATA_KEY_MATCHMAKE_RANK_AVG_DIFF, std::monostate{});
  Send(EVENT_MATCHMAKING_FINISHED, std::nullopt, std::nullopt, p);
}

// --- Menus, settings, notifications ---

void EnterMenu(std::string pageId) {
  auto p = Common();
  p->Add(DATA_KEY_MENU_ID, pageId);
  Send(EVENT_MENU_ENTERED, 0.0, pageId, p);
  // Besides the event, the page is reported as a screen to FennixController; pageId is used three
  // times and so never moved.
  FennixController::TrackScreen(pageId);
}

void SettingChanged(std::string name, std::string value) {
  auto p = Common();
  p->Add(DATA_KEY_SETTING_NAME, std::move(name)).Add(DATA_KEY_SETTING_VALUE, std::move(value));
  Send(EVENT_SETTING_CHANGED, std::nullopt, std::nullopt, p);
}

namespace {
// Adapts the settings module's interface to SettingChanged, copying the views into strings because
// the event keeps its texts as such. It holds no state.
class SettingsReporter final : public SettingsAnalytics {
 public:
  void ReportSetting(std::string_view name, std::string_view value) override {
    SettingChanged(std::string(name), std::string(value));
  }
};
}  // namespace

SettingsAnalytics* SettingsLink() {
  // Created on the first call and kept until the program ends, so the pointer can be stored by the
  // caller but must not be deleted.
  static SettingsReporter reporter;
  return &reporter;
}

void GiveRating(bool given) {
  auto p = Common();
  p->Add(DATA_KEY_RATING_GIVEN, BoolText(given));
  // The answer goes out twice, as a parameter and as the event text, both in BoolText's wording.
  Send(EVENT_RATING_GIVEN, 0.0, std::string(BoolText(given)), p);
}

void ReportProblem(bool reported) {
  auto p = Common();
  p->Add(DATA_KEY_PROBLEM_REPORTED, BoolText(reported));
  Send(EVENT_PROBLEM_REPORTED, 0.0, std::string(BoolText(reported)), p);
}

void NotificationsState(LoginSource source, NotificationPermission state) {
  auto p = Common();
  p->Add(DATA_KEY_SOURCE, std::string(Name(source)));
  std::string name = EVENT_NOTIFICATIONS_ENABLED;
  // Enabled has a complete name of its own. Otherwise the name is put together from parts:
  // DisabledFromDevice ends in the soft suffix and every other state in the hard one, including
  // any state added later.
  if (state != NotificationPermission::Enabled)
    name = std::string(EVENT_NOTIFICATIONS_PREFIX) + EVENT_DISABLED +
           (state == NotificationPermission::DisabledFromDevice ? EVENT_SOFT : EVENT_HARD);
  Send(std::move(name), std::nullopt, std::nullopt, p);
}

void NotificationClicked(const NotificationIntentData& data, bool fromBackground, int32_t interactionSeconds) {
  auto p = Common();
  p->Add(DATA_KEY_NOTIFICATION_TYPE, data.type)
      .Add(DATA_KEY_INTERACTION_TIME, interactionSeconds)
      .Add(DATA_KEY_FROM_BACKGROUND, std::string(BoolText(fromBackground)));
  // The notification's type is both a parameter and the text; the seconds and the background flag
  // are found in the block only.
  Send(EVENT_NOTIFICATION_OPEN, 0.0, data.type, p);
}

// --- Errors ---

void NetworkError(int64_t code, std::string message) {
  auto p = Plain();
  p->Add(DATA_KEY_ERROR_CODE, code).Add(DATA_KEY_ERROR_MESSAGE, std::move(message));
  // The block keeps the code as a whole number, while the event value has to be a double. The
  // message is passed as a parameter, not as the event text.
  Send(EVENT_NETWORK_ERROR, static_cast<double>(code), std::nullopt, p);
}

void Exception(std::string exceptionText, int32_t code) {
  auto p = Plain();
  // Nothing is shortened or cleaned up here, so the exception text reaches the manager exactly as
  // the caller passed it.
  p->Add(DATA_KEY_ERROR_CODE, code).Add(DATA_KEY_EXCEPTION, std::move(exceptionText));
  Send(EVENT_EXCEPTION, code, std::nullopt, p);
}

void UserDataRequested() { Send(EVENT_USER_DATA_REQUESTED, std::nullopt, std::nullopt, Common()); }
void UserDataDeleted() { Send(EVENT_USER_DATA_DELETED, std::nullopt, std::nullopt, Common()); }

// --- Zelva ---

void ZelvaStart(bool extraAttempt) {
  // An extra attempt is named as paid, a normal one as free; the difference is visible only in the
  // event name.
  Send(ParseName({EVENT_ZELVA_START_PREFIX, extraAttempt ? EVENT_PAID : EVENT_FREE}), 0.0, std::nullopt, Common());
}

void ZelvaStepSubmit(int32_t index, bool success, bool jackpot) {
  auto p = Common();
  p->Add(DATA_KEY_ZELVA_STEP_INDEX, index).Add(DATA_KEY_ZELVA_SUCCESS, BoolText(success));
  if (!success) {
    // A failed step ends here, so a jackpot flag passed along with it has no effect.
    Send(EVENT_ZELVA_FAILURE, index, std::nullopt, p);
    return;
  }
  Send(EVENT_ZELVA_SUCCESS, index, std::nullopt, p);
  // Sent in addition to the success event, not in its place, so jackpots are included in the
  // number of successes.
  if (jackpot) Send(ParseName({EVENT_ZELVA_SUCCESS, EVENT_JACKPOT}), index, std::nullopt, p);
}

void ZelvaRetry(int32_t index, int32_t cost) {
  auto p = Common();
  // Retry and give-up carry the same two keys, so the cost that was accepted can be compared with
  // the cost that was declined.
  p->Add(DATA_KEY_ZELVA_STEP_INDEX, index).Add(DATA_KEY_ZELVA_RETRY_COST, cost);
  Send(EVENT_ZELVA_RETRY, index, std::nullopt, p);
}

void ZelvaGiveUp(int32_t index, int32_t cost) {
  auto p = Common();
  p->Add(DATA_KEY_ZELVA_STEP_INDEX, index).Add(DATA_KEY_ZELVA_RETRY_COST, cost);
  Send(EVENT_ZELVA_GIVE_UP, index, std::nullopt, p);
}

void ZelvaClaim(int32_t index) {
  auto p = Common();
  p->Add(DATA_KEY_ZELVA_STEP_INDEX, index);
  Send(EVENT_ZELVA_CLAIM, index, std::nullopt, p);
}

}  // namespace dravik::AnalyticsHit
