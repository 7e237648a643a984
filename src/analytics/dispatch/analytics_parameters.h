// The groups of values that many analytics events carry, built on demand from the cached server
// state so that every event describes the player in the same words: the common player values, the
// balance counts, the race being run, the device and how well it ran a scene, and the user attributes
// the marketing back-end gets once a start. Nothing here is stored; each call reads the caches anew.
// Insertion order and value types are part of the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/dispatch/analytics_event.h"
#include "data/enums/game_mode.h"
#include "platform/device_info.h"

namespace dravik {

struct PlayerIdentity;

struct PlayerAnalyticsData {
  std::string currentReputation;
  int32_t currentGarageLevel = -1;
  int32_t currentLicenseCount = -1;
  std::string currentPVPLeagueLevel;
  std::string highestPVPLeagueLevel;
  int32_t earnedBlueprints = -1;
  int32_t unlockedCars = -1;
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  int64_t PVPRacesFinished = -1;
  int64_t PVPRRacesWon = -1;
  // NOLINTEND(readability-identifier-naming)
  int32_t purchaseCount = -1;
  int64_t ltvEstimatedUsdCents = -1;
  int32_t teamId = -1;
  int32_t customizationsSet = -1;
  int64_t totalCash = -1;
  int64_t totalGold = -1;
  std::string region;

  AnalyticsParams GetParams() const;
};

struct DeviceStatsData {
  std::string gpuName, deviceName, osVersion, cpuType;
  int32_t cpuCoreCount = 0;

  AnalyticsParams GetParams() const;
};

struct PerformanceData {
  std::string gpuName, deviceName, osVersion, cpuType;
  int32_t cpuCoreCount = 0;
  std::string scene;
  double averageFrameTime = 0, maxFrameTime = 0, averageGPUTime = 0, maxGPUTime = 0;  // milliseconds
  int32_t frameSpikes = 0;
  int32_t graphicsSettings = 0;

  AnalyticsParams GetParams() const;
};

// The game mode's member name ("Career", "PvP", ...).
std::string GameModeName(GameMode mode);

// What analytics needs of a race request; the race flow fills it from its own request.
struct RaceAnalyticsRequest {
  struct Career {
    int32_t episodeNumber = 0, levelNumber = 0, totalNumber = 0;  // 1-based
    std::string missionId;
    bool lastMissionInEpisode = false;
  };
  struct Event {
    std::string eventId;
    bool mapMode = false;
    int32_t levelNumber = 0;
  };

  GameMode gameMode = GameMode::Undefined;
  bool isQualifier = false;
  std::string trackId;
  int32_t realPlayers = 1;
  std::optional<Career> career;  // only with a mission and its numbers
  std::optional<Event> event;

  // "Qualifier" for a qualifier race, else the game mode's member name.
  std::string ModeName() const;
};

namespace AnalyticsParameters {

// The device as the back-ends describe it; set once at start-up.
void SetDevice(DeviceInfo device);
const DeviceInfo& Device();

// The cached identity, or null.
const PlayerIdentity* CachedIdentity();

PlayerAnalyticsData GetPlayerAnalyticsData();
// Adds the seven balance counts; nothing without a cached identity.
void PlayerBalanceStats(AnalyticsParams& params);
// Paints and paint colours of the first car once, decals of every car.
int32_t GetTotalCarCustomizationCount(const PlayerIdentity& identity);
// The user attributes, in their order.
AnalyticsParams BuildPlayerGeneralAttributes(const PlayerIdentity& identity);
// Builds the user attributes and hands them to the marketing back-end.
void UpdatePlayerGeneralAttributes(const PlayerIdentity& identity);
AnalyticsParams GenerateGameSessionAnalyticsData(const RaceAnalyticsRequest* request);
PerformanceData GetScenePerformanceAnalyticsData(std::string scene);
DeviceStatsData GetDeviceStats();

// Two decimals, ties to the even digit.
double RoundTwoDecimals(double value);

}  // namespace AnalyticsParameters

}  // namespace dravik
