/*
 * Turns the cached player, team and league answers, the static data, the settings and the device
 * record into ordered parameter lists for analytics events. Plain structs are filled first and
 * their GetParams methods then fix the order and type of the entries, while the session data and
 * the user attributes are added straight to a list. A missing source never stops a builder: its
 * values keep their defaults or their entries are left out. The only state held here is the device
 * record, so SetDevice has to run before events that describe the device.
 */
#include "analytics/dispatch/analytics_parameters.h"

#include <cmath>

#include "analytics/catalogue/analytics_constants.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/engagement_wrapper.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/team.h"
#include "data/player/player_identity.h"
#include "data/store/server_static_data.h"
#include "online/connection_manager.h"
#include "online/identity/idrun_service.h"
#include "online/identity/user_cookie.h"
#include "online/login_manager.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/performance/frametime_analyzer.h"
#include "toolbox/settings/settings.h"

namespace dravik {
using namespace AnalyticsConstants;  // NOLINT(google-build-using-namespace): the parameter sets are made of them
namespace {

// Built on the first call, so Device() works before SetDevice and then gives a default DeviceInfo.
DeviceInfo& StoredDevice() {
  static DeviceInfo device;
  return device;
}

// Null both without a login manager and while its static data is not initialized, so callers have
// one check to make before they use the blob.
const StaticDataBlob* InitializedStaticData() {
  if (!LoginManager::HasInstance()) return nullptr;
  const auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data.Blob() : nullptr;
}

// The five device values that the device and performance sets share, in their order.
template <class Device>
AnalyticsParams& AddDeviceParams(AnalyticsParams& p, const Device& d) {
  // Returns the list so that a caller can go on adding. The template reads the fields by name, so
  // each struct passed in must spell these five alike.
  return p.Add(DATA_KEY_DEVICE_NAME, d.deviceName)
      .Add(DATA_KEY_GPU_NAME, d.gpuName)
      .Add(DATA_KEY_CPU_TYPE, d.cpuType)
      .Add(DATA_KEY_CPU_CORE_COUNT, d.cpuCoreCount)
      .Add(DATA_KEY_OS_VERSION, d.osVersion);
}

// -1 without a cached teams answer or without a team in it.
int32_t CachedTeamId(const answer::TeamsTrackWrapper& teams) {
  if (!teams.teamsTrack || teams.teamsTrack->teamContent.id == 0) return -1;
  return teams.teamsTrack->teamContent.id;
}

}  // namespace

AnalyticsParams PlayerAnalyticsData::GetParams() const {
  AnalyticsParams p;
  // The order of these calls is the order of the entries. A new value belongs where the receivers
  // of the format expect it, not where it reads best.
  p.Add(DATA_KEY_REPUTATION, currentReputation)
      .Add(DATA_CURRENT_GARAGE_LEVEL, currentGarageLevel)
      .Add(DATA_KEY_LICENSE_CLAIM_COUNT, currentLicenseCount)
      .Add(DATA_KEY_CURRENT_PVP_LEAGUE_LEVEL, currentPVPLeagueLevel)
      .Add(DATA_KEY_HIGHEST_PVP_LEAGUE_LEVEL, highestPVPLeagueLevel)
      .Add(DATA_KEY_EARNED_BLUEPRINTS, earnedBlueprints)
      .Add(DATA_KEY_UNLOCKED_CARS, unlockedCars)
      .Add(DATA_KEY_TOTAL_RACES, PVPRacesFinished)
      .Add(DATA_KEY_TOTAL_WINS, PVPRRacesWon)
      .Add(DATA_KEY_IAP_PURCHASE_COUNT, purchaseCount)
      .Add(DATA_KEY_IAP_LTV_VALUE, ltvEstimatedUsdCents)
      .Add(DATA_KEY_TEAM_ID, teamId)
      .Add(DATA_KEY_CUSTOMIZATIONS_SET, customizationsSet)
      .Add(DATA_KEY_TOTAL_CASH, totalCash)
      .Add(DATA_KEY_TOTAL_GOLD, totalGold)
      .Add(DATA_KEY_REGION, region);
  return p;
}

AnalyticsParams DeviceStatsData::GetParams() const {
  AnalyticsParams p;
  AddDeviceParams(p, *this);
  return p;
}

AnalyticsParams PerformanceData::GetParams() const {
  AnalyticsParams p;
  // The scene goes in before the shared device values, and the timings follow them.
  p.Add(DATA_KEY_TRACK_NAME, scene);
  AddDeviceParams(p, *this)
      .Add(DATA_KEY_AVERAGE_FRAMETIME, averageFrameTime)
      .Add(DATA_KEY_MAX_FRAMETIME, maxFrameTime)
      .Add(DATA_KEY_AVERAGE_GPUTIME, averageGPUTime)
      .Add(DATA_KEY_MAX_GPUTIME, maxGPUTime)
      .Add(DATA_KEY_FRAME_SPIKES, frameSpikes)
      .Add(DATA_KEY_GRAPHICS_SETTINGS, graphicsSettings);
  return p;
}

std::string GameModeName(GameMode mode) {
  // There is no default branch. Undefined and a number outside the enum both leave the switch and
  // give "Undefined".
  switch (mode) {
    case GameMode::Career: return "Career";
    case GameMode::Event: return "Event";
    case GameMode::FTUE: return "FTUE";
    case GameMode::PvP: return "PvP";
    case GameMode::Undefined: break;
  }
  return "Undefined";
}

std::string RaceAnalyticsRequest::ModeName() const { return isQualifier ? "Qualifier" : GameModeName(gameMode); }

namespace AnalyticsParameters {

// Assigns into the one stored object, so a reference obtained earlier from Device() shows the new
// values too.
void SetDevice(DeviceInfo device) { StoredDevice() = std::move(device); }
const DeviceInfo& Device() { return StoredDevice(); }

const PlayerIdentity* CachedIdentity() { return TryGetCache<PlayerIdentity>(); }

PlayerAnalyticsData GetPlayerAnalyticsData() {
  PlayerAnalyticsData d;
  const auto* identity = CachedIdentity();
  const auto* blob = InitializedStaticData();
  // All or nothing: if either the identity or the static data is missing, the result keeps its
  // defaults, -1 for the counts and empty strings for the texts. A reader can thus tell "not
  // known" from a real 0.
  if (!identity || !blob) return d;
  const auto& stats = identity->statistics;
  // Reputation is sent as text here, while GenerateGameSessionAnalyticsData adds the number itself
  // under the same key. The two types are part of their formats.
  d.currentReputation = std::to_string(identity->Reputation());
  d.currentGarageLevel = identity->garageState.garageLevel;
  d.currentLicenseCount = DataLicenseState::GetTotalMissionClaimCount(identity->licenseState, blob->license);
  // The league comes from its own cached answer and stays empty until there is one, even when the
  // rest of the values are filled.
  if (const auto* league = TryGetCache<answer::LeagueLeaderboard>()) d.currentPVPLeagueLevel = league->leagueId;
  d.highestPVPLeagueLevel = stats.highestLeague.value_or("");
  d.earnedBlueprints = stats.earnedBlueprints;
  d.unlockedCars = static_cast<int32_t>(identity->UnlockedCars().size());
  d.PVPRacesFinished = stats.multiplayerRacesFinished;
  d.PVPRRacesWon = stats.multiplayerRacesWon;
  d.purchaseCount = stats.purchaseCount;
  d.ltvEstimatedUsdCents = stats.lifetimeValueCents;
  const auto* teams = TryGetCache<answer::TeamsTrackWrapper>();
  // No cached answer and an answer without a team both end as -1.
  d.teamId = teams ? CachedTeamId(*teams) : -1;
  d.customizationsSet = stats.customizationsSet;
  // Cash and gold totals are optional in the statistics; a missing one is sent as -1 and not as 0.
  d.totalCash = stats.totalCash.value_or(-1);
  d.totalGold = stats.totalGold.value_or(-1);
  d.region = identity->activeRegion ? identity->activeRegion->isoCountryCode : "";
  return d;
}

int32_t GetTotalCarCustomizationCount(const PlayerIdentity& identity) {
  int32_t count = 0;
  bool first = true;
  // The order of the unlocked cars decides whose paints count. If the first car has 3 paint
  // colours and 2 paints, and three cars have 4, 2 and 5 decals, the result is 3 + 2 + 11 = 16.
  // Without cars it is 0.
  for (const auto& car : identity.UnlockedCars()) {
    if (first) {
      count += car.GetCarCustomizationCount(CustomizationType::PaintColor);
      count += car.GetCarCustomizationCount(CustomizationType::Paint);
      first = false;
    }
    count += car.GetCarCustomizationCount(CustomizationType::Decal);
  }
  return count;
}

void PlayerBalanceStats(AnalyticsParams& params) {
  const auto* identity = CachedIdentity();
  if (!identity) return;
  // Appends to the caller's list, so the balances follow whatever is already in it. The casts
  // settle the value type of the entries.
  params.Add(EVENT_BALANCE_HARD_CURRENCY, static_cast<int32_t>(identity->GetResourceCount(ResourceType::HardCurrency)))
      .Add(EVENT_BALANCE_SOFT_CURRENCY, static_cast<int32_t>(identity->GetResourceCount(ResourceType::SoftCurrency)))
      .Add(EVENT_BALANCE_BLUEPRINTS, identity->GetCarBlueprintsTotalCount())
      .Add(EVENT_BALANCE_IMPORT_PARTS, identity->GetAvailableImportPartsTotalCount())
      .Add(EVENT_BALANCE_MENTOR_TOKENS, identity->GetMentorTokensTotalCount())
      .Add(EVENT_BALANCE_CAR_CUSTOMIZATION_ITEMS, GetTotalCarCustomizationCount(*identity))
      .Add(EVENT_BALANCE_DRIVER_CUSTOMIZATION_ITEMS, static_cast<int32_t>(identity->UnlockedClothing().size()));
}

AnalyticsParams BuildPlayerGeneralAttributes(const PlayerIdentity& identity) {
  // These values, like the balances at the end, come from the cached identity, while the name,
  // subscription and groups come from the argument. The list describes one state only if the
  // caller passes the identity that is in the cache.
  AnalyticsParams p = GetPlayerAnalyticsData().GetParams();
  p.Add(DATA_KEY_PLAYER_NAME, identity.PlayerName(LocalizationHelper::Find("GENERAL_YOU")));
  p.Add(DATA_KEY_DEVICE_ID, Device().deviceId);
  p.Add(DATA_KEY_LOGGED_IN, IdrunService::LoggedIn());
  p.Add(DATA_KEY_LOGIN_TYPE, std::string(json::EnumToString(UserCookie::IdrunLoginMethod())));
  p.Add(DATA_KEY_CURRENT_PLATFORM, static_cast<int32_t>(PlatformHelper::CurrentPlatform()));
  p.Add(DATA_KEY_ACTIVE_SUBSCRIPTION,
        identity.subscriptionData.has_value() && identity.subscriptionData->IsActive(ConnectionManager::ServerTime()));
  p.Add("Language", std::string(LocalizationHelper::LanguageName(LocalizationHelper::SelectedLanguage())));
  // Before the settings are ready their seven entries are left out, rather than sent with defaults
  // the player never chose.
  if (Settings::IsReady()) {
    const auto& v = Settings::Current();
    p.Add("SoundEnabled", v.soundEnabled)
        .Add("MusicEnabled", v.musicEnabled)
        .Add("NotificationsEnabled", v.notificationsEnabled)
        .Add("HoodCam", v.hoodCam)
        .Add("GFXQuality", static_cast<int32_t>(v.gfxQuality))
        .Add("PerformancePresets", static_cast<int32_t>(v.performancePreset))
        .Add("LandscapeRacing", v.landscapeRacing);
  }
  for (const auto& [test, group] : identity.Groups()) {
    // A group id that repeats an attribute key would make the list ambiguous; the first stays.
    if (!p.Find(test)) p.Add(test, group);
  }
  PlayerBalanceStats(p);
  return p;
}

void UpdatePlayerGeneralAttributes(const PlayerIdentity& identity) {
  auto manager = AnalyticsManager::Instance();
  if (!manager) return;
  // The attributes are built only when the back-end is there. They go into a fresh shared list,
  // which no other event uses.
  if (auto* engagement = manager->Find<EngagementWrapper>())
    engagement->SetUserAttributes(std::make_shared<AnalyticsParams>(BuildPlayerGeneralAttributes(identity)));
}

// Each block depends on its own source and is skipped without it, so a missing key means "not
// known". With empty caches and a null request the list is empty.
AnalyticsParams GenerateGameSessionAnalyticsData(const RaceAnalyticsRequest* request) {
  AnalyticsParams p;
  const auto* blob = InitializedStaticData();
  if (const auto* identity = CachedIdentity()) {
    p.Add(DATA_KEY_REPUTATION, identity->Reputation());
    if (const auto* car = identity->FindCarState(identity->selectedCarID)) {
      auto connection = ConnectionManager::Instance();
      // Without a connection the timestamp stays empty and is passed on as such; the device clock
      // does not stand in for it.
      auto now = connection ? connection->ServerBackedTimestamp() : std::nullopt;
      p.Add(DATA_KEY_CURRENT_FUEL, car->fuel.GetCurrentValue(now));
      p.Add(DATA_KEY_CAR_ID, car->id);
      // The two strength values need the car's static configuration as well as its state. Without
      // it, fuel and car id are still reported.
      if (blob)
        if (const auto* config = blob->GetDataWithID<DataCarConfig>(car->id)) {
          p.Add(DATA_KEY_CAR_POWER,
                config->stats.GetStatsCombinedFullDisplayValue(*car, &identity->mentorStates, &blob->MentorData()));
          p.Add(DATA_KEY_CAR_COMBINED_STATS,
                config->stats.GetStatsCombinedAverageValue(*car, &identity->mentorStates, &blob->MentorData()));
        }
    }
  }
  // The key is absent while no teams answer is cached, but present with -1 when the answer holds
  // no team.
  if (const auto* teams = TryGetCache<answer::TeamsTrackWrapper>()) p.Add(DATA_KEY_TEAM_ID, CachedTeamId(*teams));
  if (const auto* league = TryGetCache<answer::LeagueLeaderboard>()) {
    p.Add(DATA_KEY_LEAGUE, league->leagueId);
    // The index is looked up in the static data, so the league id can appear without it.
    if (blob) p.Add(DATA_KEY_LEAGUE_INDEX, blob->GetLeagueIndex(league->leagueId));
  }
  if (request) {
    // Names the game mode itself. A PvP qualifier is "PvP" here, where ModeName() would say
    // "Qualifier".
    p.Add(DATA_KEY_GAME_MODE, GameModeName(request->gameMode))
        .Add(DATA_KEY_TRACK_NAME, request->trackId)
        .Add(DATA_KEY_MATCHMAKE_PLAYERS, request->realPlayers);
    if (request->career)
      p.Add(DATA_KEY_NUMBER_EPISODE, request->career->episodeNumber)
          .Add(DATA_KEY_NUMBER_LEVEL, request->career->levelNumber)
          .Add(DATA_KEY_NUMBER_CAREER_TOTAL, request->career->totalNumber);
  }
  return p;
}

// For example, 0.125 becomes 12.5, which rounds to 12 and gives 0.12, while 0.375 becomes 37.5,
// which rounds to 38 and gives 0.38.
double RoundTwoDecimals(double value) {
  // nearbyint follows the default rounding mode, which sends ties to the even digit.
  return std::nearbyint(value * 100.0) / 100.0;
}

DeviceStatsData GetDeviceStats() {
  const auto& device = Device();
  // Designated initializers must follow the order in which DeviceStatsData declares its fields, so
  // reordering the struct means reordering this list.
  return {.gpuName = device.gpuName,
          .deviceName = device.model,
          .osVersion = device.operatingSystem,
          .cpuType = device.cpuType,
          .cpuCoreCount = device.cpuCoreCount};
}

PerformanceData GetScenePerformanceAnalyticsData(std::string scene) {
  auto out = FrametimeAnalyzer::GetOutput();
  auto device = GetDeviceStats();
  PerformanceData d;
  d.averageFrameTime = RoundTwoDecimals(out.averageFrameTime);
  d.maxFrameTime = RoundTwoDecimals(out.maxFrameTime);
  d.averageGPUTime = RoundTwoDecimals(out.averageGPUTime);
  d.maxGPUTime = RoundTwoDecimals(out.maxGPUTime);
  d.frameSpikes = out.spikes;
  // The strings can be moved because GetDeviceStats returned a copy; the stored device record
  // keeps its own.
  d.gpuName = std::move(device.gpuName);
  d.deviceName = std::move(device.deviceName);
  d.osVersion = std::move(device.osVersion);
  d.cpuType = std::move(device.cpuType);
  d.cpuCoreCount = device.cpuCoreCount;
  d.scene = std::move(scene);
  d.graphicsSettings = static_cast<int32_t>(Settings::GfxQuality());
  return d;
}

}  // namespace AnalyticsParameters

}  // namespace dravik
