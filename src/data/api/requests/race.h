// Requests around a race: matchmaking, ghosts, start and result.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/enums/game_mode.h"
#include "data/player/car_state.h"
#include "data/static/car_config.h"

namespace dravik::request {

struct MatchmakingParams {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string carId;
  GameMode gameMode = GameMode::Undefined;

  void Describe(json::Fields& f) { f("carId", carId)("gameMode", gameMode); }
};

struct GhostQuery {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string carId;
  GameMode gameMode = GameMode::Undefined;
  std::vector<int32_t> startPosition;  // joined with "," in the query
  int64_t targetRaceTime = 0;          // ms
  std::string trackId;
  std::string phaseId;

  void Describe(json::Fields& f) {
    f("carId", carId)("gameMode", gameMode)("startPosition", startPosition)("targetRaceTime", targetRaceTime)(
        "trackId", trackId)("phaseId", phaseId);
  }
};

struct RaceStart {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string carId;
  std::string trackId;
  GameMode gameMode = GameMode::Undefined;
  std::string gameModeParameter;

  void Describe(json::Fields& f) {
    f("carId", carId)("trackId", trackId)("gameMode", gameMode)("gameModeParameter", gameModeParameter);
  }
};

// A periodic sample of a car, once a second of race.
struct ExtraData {
  float raceTime = 0;  // s
  float currentProgress = 0;
  float averageVelocity = 0;
  float totalNitroDuration = 0;
  int32_t totalBoosts = 0;

  void Describe(json::Fields& f) {
    f("raceTime", raceTime)("currentProgress", currentProgress)("averageVelocity", averageVelocity)(
        "totalNitroDuration", totalNitroDuration)("totalBoosts", totalBoosts);
  }
};

// One racer's result.
// The raced car as a result sends it: the car's record as the player held it when the race was set
// up (rank, hidden rank, stat levels, parts; only the id and the looks for a car the player does not
// own and for other racers), with the locked car the simulation drove: its hidden stats and its final
// stat values. The first two members are read back by the server; the locked ones may be absent.
struct ResultCarState : DataCarState {
  DataCarStats::Hidden hiddenStats;
  std::vector<EnumValue<StatId, int32_t>> fullStatValues;

  void Describe(json::Fields& f) {
    DataCarState::Describe(f);
    f("hiddenStats", hiddenStats, json::Presence::Optional)("fullStatValues", fullStatValues,
                                                              json::Presence::Optional);
  }
};

struct PlayerResult {
  std::string publicId;
  ResultCarState carState;
  int32_t racePosition = -1;  // 1 for first; -1 without a result
  int64_t raceTime = -1;      // ms; -1 without a result
  bool isBot = false;
  std::vector<Json> boostActivations;  // the car's speed boosts, as the simulation writes them
  std::vector<ExtraData> extraData;

  void Describe(json::Fields& f) {
    f("publicId", publicId)("carState", carState)("racePosition", racePosition)("raceTime", raceTime)("isBot", isBot)(
        "boostActivations", boostActivations)("extraData", extraData);
  }
};

struct RaceResult {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string trackId;
  GameMode gameMode = GameMode::Undefined;
  std::string gameModeParameter;
  std::string ghostBinaryData;                 // standard Base64 of the ghost file
  std::map<std::string, int32_t> missionData;  // MissionParameter wire name -> count
  std::vector<PlayerResult> opponentData;
  PlayerResult playerData;

  void Describe(json::Fields& f) {
    f("trackId", trackId)("gameMode", gameMode)("gameModeParameter", gameModeParameter)(
        "ghostBinaryData", ghostBinaryData)("missionData", missionData)("opponentData", opponentData)("playerData",
                                                                                                      playerData);
  }
};

// Development: a command to the chat bot.
struct BotCommand {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string command;

  void Describe(json::Fields& f) { f("command", command); }
};

}  // namespace dravik::request
