// Races: matchmaking, ghosts of other players, the start (fuel), the result (rewards, the stored
// ghost, career and licence progress) and doubling the last race's rewards.
#include <algorithm>

#include "data/api/answers/race.h"
#include "data/api/requests/race.h"
#include "data/enums/game_mode.h"
#include "engine/crypto/encoding.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/core/account_store.h"
#include "server/core/stock_ghosts.h"

namespace dravik::server {
namespace {

constexpr int GHOSTS_PER_QUERY = 4;
constexpr size_t MAX_GHOST_BYTES = 256u << 10;
constexpr int32_t WIN_SOFT_CURRENCY = 150;
constexpr int32_t FINISH_SOFT_CURRENCY = 50;
constexpr std::string_view TUTORIAL_TRACK = "TUTORIAL_TRACK";
constexpr int32_t MATCHMAKING_WAIT_SECONDS = 5;

// Whether a race in this mode spends fuel: the first-time flow and fuel-free career missions do not.
bool SpendsFuel(const StaticDataBlob& data, GameMode mode, std::string_view parameter) {
  if (mode == GameMode::FTUE) return false;
  if (mode == GameMode::Career)
    for (auto& episode : data.careerData)
      for (auto& mission : episode.missions)
        if (mission.missionId == parameter) return !mission.ignoreFuel;
  return true;
}

const DataCareerMission* FindMission(const StaticDataBlob& data, std::string_view id) {
  for (auto& episode : data.careerData)
    for (auto& mission : episode.missions)
      if (mission.missionId == id) return &mission;
  return nullptr;
}

// A won career mission makes its reward claimable and moves the career to the next mission.
void AdvanceCareer(PlayerIdentity& player, const StaticDataBlob& data, std::string_view missionId) {
  auto& career = player.career;
  if (career.finished || career.currentMission != missionId) return;
  if (auto* mission = FindMission(data, missionId); mission && !mission->claimableResources.empty())
    career.availableRewards.emplace_back(missionId);
  bool takeNext = false;
  for (auto& episode : data.careerData)
    for (auto& mission : episode.missions) {
      if (takeNext) {
        career.currentEpisode = episode.episodeId;
        career.currentMission = mission.missionId;
        return;
      }
      takeNext = mission.missionId == missionId;
    }
  career.finished = true;
}

// Licence missions that count races (the qualifier): one step per race won.
void AdvanceLicence(PlayerIdentity& player, const StaticDataBlob& data, bool won) {
  if (!won) return;
  for (auto& level : data.license.levels) {
    if (level.id != player.licenseState.currentLevel) continue;
    for (auto& mission : level.missions) {
      if (mission.missionType != "QUALIFIER") continue;
      auto& state = player.licenseState.missionProgress[mission.missionId];
      state.progress = std::min(state.progress + 1, mission.targetValue);
    }
  }
}

}  // namespace

CallAnswer Matchmake(CallContext& call) {
  std::string error;
  if (!call.Read<request::MatchmakingParams>(&error)) return CallAnswer::BadRequest(error);
  std::string trackId;
  for (auto& track : call.data.tracks)
    if (track.inUse && track.id != TUTORIAL_TRACK) {
      trackId = track.id;
      break;
    }
  if (trackId.empty()) return CallAnswer::Refuse("not_available", 601);
  answer::MatchmakingParams a;
  a.maxWait = MATCHMAKING_WAIT_SECONDS;
  a.trackId = trackId;
  return CallAnswer::Ok(std::move(a));
}

CallAnswer FindGhosts(CallContext& call) {
  std::string error;
  auto request = call.Read<request::GhostQuery>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  answer::GhostQuery a;
  auto& trackId = request->trackId;
  if (request->gameMode == GameMode::FTUE || trackId.empty() || trackId == TUTORIAL_TRACK) return CallAnswer::Ok(std::move(a));
  // One ghost a requested slot at most; other players' latest first, then the generator's.
  int limit = request->startPosition.empty() ? GHOSTS_PER_QUERY
                                             : std::min(GHOSTS_PER_QUERY, static_cast<int>(request->startPosition.size()));
  for (auto& ghost : call.store.FindGhosts(trackId, call.playerRow, limit))
    a.ghostUrls.push_back(call.baseUrl + "ghosts/" + std::to_string(ghost.id));
  if (call.stockGhosts)
    for (size_t index : call.stockGhosts->ForTrack(trackId, request->targetRaceTime)) {
      if (static_cast<int>(a.ghostUrls.size()) >= limit) break;
      a.ghostUrls.push_back(call.baseUrl + "ghosts/stock/" + std::to_string(index));
    }
  return CallAnswer::Ok(std::move(a));
}

CallAnswer StartRace(CallContext& call) {
  std::string error;
  auto request = call.Read<request::RaceStart>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  auto& [carId, trackId, mode, parameter] = *request;
  if (carId.empty() || trackId.empty() || mode == GameMode::Undefined)
    return CallAnswer::BadRequest("race/start needs carId, trackId and gameMode");
  auto& p = call.player;
  DataCarState* car = p.GetCarStateToRefresh(carId);
  // The first races run in the starter car before the player owns one.
  if (!car && carId != call.data.sharedConfig.defaultCar)
    return CallAnswer::Refuse("not_allowed", 602, "car not owned");
  answer::RaceStart a;
  if (car && SpendsFuel(call.data, mode, parameter)) {
    int32_t fuel = car->fuel.GetCurrentValue(call.now);
    if (fuel <= 0) return CallAnswer::Refuse("not_allowed", 602, "no fuel");
    // Keep generating from now: store the current value less the race's unit.
    car->fuel.value = fuel - 1;
    car->fuel.epoch = call.now;
  }
  if (car) a.carState = *car;
  call.notes.race = RaceInProgress{std::to_string(++call.notes.racesStarted), trackId,   carId,
                                   std::string(json::EnumToString(mode)),     parameter, call.now};
  return CallAnswer::Ok(std::move(a));
}

CallAnswer SubmitRace(CallContext& call) {
  std::string error;
  auto request = call.Read<request::RaceResult>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->trackId.empty()) return CallAnswer::BadRequest("race/submit needs trackId");
  auto& notes = call.notes;
  if (!notes.race || notes.race->trackId != request->trackId)
    return CallAnswer::Refuse("not_allowed", 602, "no race started on this track");
  RaceInProgress race = *notes.race;
  notes.race.reset();

  int64_t position = request->playerData.racePosition, raceTime = request->playerData.raceTime;
  bool won = position == 1;
  bool finished = position >= 1;

  std::vector<ResourceValue> rewards;
  auto mode = json::EnumFromString<GameMode>(race.gameMode).value_or(GameMode::Undefined);
  if (mode == GameMode::Career) {
    if (auto* mission = FindMission(call.data, race.gameModeParameter); mission && won)
      rewards = mission->rewardResources;
  } else if (finished) {
    rewards.push_back(ResourceValue::Create(ResourceType::SoftCurrency,
                                            std::to_string(won ? WIN_SOFT_CURRENCY : FINISH_SOFT_CURRENCY)));
  }
  auto& p = call.player;
  rewards = OpenLootboxes(std::move(rewards), call.data, call.random);
  GrantRewards(p, rewards);
  if (mode == GameMode::Career && won) AdvanceCareer(p, call.data, race.gameModeParameter);
  if (mode != GameMode::FTUE) AdvanceLicence(p, call.data, won);
  if (mode == GameMode::PvP) {
    ++p.statistics.multiplayerRacesFinished;
    if (won) ++p.statistics.multiplayerRacesWon;
  }
  notes.lastRaceRewards = rewards;
  notes.lastRaceDoubled = rewards.empty();

  // Keep the ghost of a finished race for other players (never the first-time flow's).
  if (!request->ghostBinaryData.empty() && finished && mode != GameMode::FTUE) {
    auto bytes = Base64Decode(request->ghostBinaryData);
    if (!bytes.Ok()) return CallAnswer::BadRequest("ghostBinaryData is not Base64");
    if (bytes->size() > MAX_GHOST_BYTES) return CallAnswer::BadRequest("the ghost is too large");
    GhostRow row{0, call.playerRow, p.playerId, race.trackId, race.carId, race.gameMode, raceTime};
    call.store.AddGhost(row, ToText(*bytes));
  }

  answer::RaceResult a;
  a.canDoubleRewards = !rewards.empty();
  a.rewards = Rewards(std::move(rewards));
  a.ranking = DataRankingResult{race.carId, 0, std::nullopt, std::nullopt};
  a.inventory = Holdings(p);
  if (auto* car = p.GetCarStateToRefresh(race.carId)) a.carState = *car;
  a.careerState = p.career;
  a.licenseState = p.licenseState;
  return CallAnswer::Ok(std::move(a));
}

CallAnswer DoubleRace(CallContext& call) {
  auto& notes = call.notes;
  if (notes.lastRaceDoubled) return CallAnswer::Refuse("not_allowed", 602, "nothing to double");
  notes.lastRaceDoubled = true;
  GrantRewards(call.player, notes.lastRaceRewards);
  return CallAnswer::Ok(answer::RaceDouble{Rewards(notes.lastRaceRewards), Holdings(call.player)});
}

}  // namespace dravik::server
