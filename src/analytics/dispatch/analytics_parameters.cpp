#include "analytics/dispatch/analytics_parameters.h"

#include <cmath>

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
namespace {

DeviceInfo& StoredDevice() {
  static DeviceInfo device;
  return device;
}

const StaticDataBlob* InitializedStaticData() {
  if (!LoginManager::HasInstance()) return nullptr;
  const auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data.Blob() : nullptr;
}

// The five device values that the device and performance sets share, in their order.
template <class Device>
AnalyticsParams& AddDeviceParams(AnalyticsParams& p, const Device& d) {
  return p.Add("device_name", d.deviceName)
      .Add("gpu_name", d.gpuName)
      .Add("cpu_type", d.cpuType)
      .Add("cpu_core_count", d.cpuCoreCount)
      .Add("os_version", d.osVersion);
}

// -1 without a cached teams answer or without a team in it.
int32_t CachedTeamId(const answer::TeamsTrackWrapper& teams) {
  if (!teams.teamsTrack || teams.teamsTrack->teamContent.id == 0) return -1;
  return teams.teamsTrack->teamContent.id;
}

}  // namespace

AnalyticsParams PlayerAnalyticsData::GetParams() const {
  AnalyticsParams p;
  p.Add("reputation", currentReputation)
      .Add("current_garage_level", currentGarageLevel)
      .Add("license_claim_count", currentLicenseCount)
      .Add("current_pvp_league_level", currentPVPLeagueLevel)
      .Add("highest_pvp_league_level", highestPVPLeagueLevel)
      .Add("earned_blueprints", earnedBlueprints)
      .Add("unlocked_cars", unlockedCars)
      .Add("total_races", PVPRacesFinished)
      .Add("total_wins", PVPRRacesWon)
      .Add("iap_purchase_count", purchaseCount)
      .Add("iap_ltv_value", ltvEstimatedUsdCents)
      .Add("team_id", teamId)
      .Add("customizations_set", customizationsSet)
      .Add("total_cash", totalCash)
      .Add("total_gold", totalGold)
      .Add("region", region);
  return p;
}

AnalyticsParams DeviceStatsData::GetParams() const {
  AnalyticsParams p;
  AddDeviceParams(p, *this);
  return p;
}

AnalyticsParams PerformanceData::GetParams() const {
  AnalyticsParams p;
  p.Add("track_name", scene);
  AddDeviceParams(p, *this)
      .Add("average_frametime", averageFrameTime)
      .Add("max_frametime", maxFrameTime)
      .Add("average_gputime", averageGPUTime)
      .Add("max_gputime", maxGPUTime)
      .Add("frame_spikes", frameSpikes)
      .Add("graphics_settings", graphicsSettings);
  return p;
}

std::string GameModeName(GameMode mode) {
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

void SetDevice(DeviceInfo device) { StoredDevice() = std::move(device); }
const DeviceInfo& Device() { return StoredDevice(); }

const PlayerIdentity* CachedIdentity() { return TryGetCache<PlayerIdentity>(); }

PlayerAnalyticsData GetPlayerAnalyticsData() {
  PlayerAnalyticsData d;
  const auto* identity = CachedIdentity();
  const auto* blob = InitializedStaticData();
  if (!identity || !blob) return d;
  const auto& stats = identity->statistics;
  d.currentReputation = std::to_string(identity->Reputation());
  d.currentGarageLevel = identity->garageState.garageLevel;
  d.currentLicenseCount = DataLicenseState::GetTotalMissionClaimCount(identity->licenseState, blob->license);
  if (const auto* league = TryGetCache<answer::LeagueLeaderboard>()) d.currentPVPLeagueLevel = league->leagueId;
  d.highestPVPLeagueLevel = stats.highestLeague.value_or("");
  d.earnedBlueprints = stats.earnedBlueprints;
  d.unlockedCars = static_cast<int32_t>(identity->UnlockedCars().size());
  d.PVPRacesFinished = stats.multiplayerRacesFinished;
  d.PVPRRacesWon = stats.multiplayerRacesWon;
  d.purchaseCount = stats.purchaseCount;
  d.ltvEstimatedUsdCents = stats.lifetimeValueCents;
  const auto* teams = TryGetCache<answer::TeamsTrackWrapper>();
  d.teamId = teams ? CachedTeamId(*teams) : -1;
  d.customizationsSet = stats.customizationsSet;
  d.totalCash = stats.totalCash.value_or(-1);
  d.totalGold = stats.totalGold.value_or(-1);
  d.region = identity->activeRegion ? identity->activeRegion->isoCountryCode : "";
  return d;
}

int32_t GetTotalCarCustomizationCount(const PlayerIdentity& identity) {
  int32_t count = 0;
  bool first = true;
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
  params.Add("BalanceCurrencyHARD_CURRENCY", static_cast<int32_t>(identity->GetResourceCount(ResourceType::HardCurrency)))
      .Add("BalanceCurrencySOFT_CURRENCY", static_cast<int32_t>(identity->GetResourceCount(ResourceType::SoftCurrency)))
      .Add("BalanceCurrencyBLUEPRINTS", identity->GetCarBlueprintsTotalCount())
      .Add("BalanceCurrencyIMPORT_PARTS", identity->GetAvailableImportPartsTotalCount())
      .Add("BalanceCurrencyMENTOR_TOKENS", identity->GetMentorTokensTotalCount())
      .Add("BalanceCurrencyCAR_CUSTOMIZATION_ITEMS", GetTotalCarCustomizationCount(*identity))
      .Add("BalanceCurrencyDRIVER_CUSTOMIZATION_ITEMS", static_cast<int32_t>(identity->UnlockedClothing().size()));
}

AnalyticsParams BuildPlayerGeneralAttributes(const PlayerIdentity& identity) {
  AnalyticsParams p = GetPlayerAnalyticsData().GetParams();
  p.Add("player_name", identity.PlayerName(LocalizationHelper::Find("GENERAL_YOU")));
  p.Add("device_id", Device().deviceId);
  p.Add("logged_in", IdrunService::LoggedIn());
  p.Add("login_type", std::string(json::EnumToString(UserCookie::IdrunLoginMethod())));
  p.Add("current_platform", static_cast<int32_t>(PlatformHelper::CurrentPlatform()));
  p.Add("active_subscription",
        identity.subscriptionData.has_value() && identity.subscriptionData->IsActive(ConnectionManager::ServerTime()));
  p.Add("Language", std::string(LocalizationHelper::LanguageName(LocalizationHelper::SelectedLanguage())));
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
  if (auto* engagement = manager->Find<EngagementWrapper>())
    engagement->SetUserAttributes(std::make_shared<AnalyticsParams>(BuildPlayerGeneralAttributes(identity)));
}

AnalyticsParams GenerateGameSessionAnalyticsData(const RaceAnalyticsRequest* request) {
  AnalyticsParams p;
  const auto* blob = InitializedStaticData();
  if (const auto* identity = CachedIdentity()) {
    p.Add("reputation", identity->Reputation());
    if (const auto* car = identity->FindCarState(identity->selectedCarID)) {
      auto connection = ConnectionManager::Instance();
      auto now = connection ? connection->ServerBackedTimestamp() : std::nullopt;
      p.Add("current_fuel", car->fuel.GetCurrentValue(now));
      p.Add("car_id", car->id);
      if (blob)
        if (const auto* config = blob->GetDataWithID<DataCarConfig>(car->id)) {
          p.Add("car_power",
                config->stats.GetStatsCombinedFullDisplayValue(*car, &identity->mentorStates, &blob->MentorData()));
          p.Add("car_combined_stats",
                config->stats.GetStatsCombinedAverageValue(*car, &identity->mentorStates, &blob->MentorData()));
        }
    }
  }
  if (const auto* teams = TryGetCache<answer::TeamsTrackWrapper>()) p.Add("team_id", CachedTeamId(*teams));
  if (const auto* league = TryGetCache<answer::LeagueLeaderboard>()) {
    p.Add("league", league->leagueId);
    if (blob) p.Add("league_index", blob->GetLeagueIndex(league->leagueId));
  }
  if (request) {
    p.Add("game_mode", GameModeName(request->gameMode)).Add("track_name", request->trackId).Add("matchmake_players", request->realPlayers);
    if (request->career)
      p.Add("number_episode", request->career->episodeNumber)
          .Add("number_level", request->career->levelNumber)
          .Add("number_career_total", request->career->totalNumber);
  }
  return p;
}

double RoundTwoDecimals(double value) {
  // nearbyint follows the default rounding mode, which sends ties to the even digit.
  return std::nearbyint(value * 100.0) / 100.0;
}

DeviceStatsData GetDeviceStats() {
  const auto& device = Device();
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
