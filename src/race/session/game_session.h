// The race controller of the gameplay scene: it creates and loads every racer of the session's
// parameters, waits for the start signal, runs the countdown and launches all cars on one fixed step,
// keeps the race clock, records each racer's finish and, once the local player is over the line,
// submits the result and hands over to the result screen. The HUD, the pause, the results and the
// ghosts read its state, racers, clock and score.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "race/hud/hud_race.h"
#include "race/session/player_data_root.h"
#include "race/session/session_params.h"
#include "race/session/session_score.h"
#include "simulation/car/car_race.h"
#include "simulation/car/car_track.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"
#include "data/api/answers/race.h"
#include "toolbox/core/singleton.h"

namespace dravik {

struct PlayerIdentity;
class ServerStaticData;
struct DataTrack;
class RoomManager;
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
struct RoomData_Result;

class GameSession final : public Singleton<GameSession> {
 public:
  // The HUD reads these same states through its seam.
  using State = HudRace::State;

  static constexpr float RACE_COUNTDOWN_DURATION = 5.0f, MINIGAME_PLAYABLE_DURATION = 3.0f,
                         MINIGAME_TUTORIAL_DURATION = 10.0f, RACE_RESULT_LAG_COMPENSATION = 2.5f;  // s
  static constexpr float NO_RACE_TIME = std::numeric_limits<float>::max();
  // How far a start time may lie beyond the countdown (rounding, a room clock estimated a little
  // behind the master's) before the start counts as broken.
  static constexpr float START_TIME_TOLERANCE = 0.25f;  // s
  static constexpr std::string_view PAUSE_SOURCE = "GameSession";

  // What the track scene gives the race: its driving model. Set before the session starts.
  void SetTrack(std::shared_ptr<const CarTrack> value) { track = std::move(value); }
  // Taken instead of the session manager's (development scenes, tests).
  void SetParams(std::shared_ptr<SessionParams> value) { params = std::move(value); }
  // The static data the racers are built from; the logged-in session's when none is set.
  void SetStaticData(const ServerStaticData* data) { staticData = data; }
  // Whether the very first tutorial race runs (no countdown at all); the first-time flow answers.
  void SetFirstTutorialRace(std::function<bool()> query) { firstTutorialRace = std::move(query); }
  // The track scene's root: its goals choose the finish line and its features beyond it go. None on
  // the flat test tracks.
  void SetTrackRoot(Ref<TrackRoot> root) { trackRoot = root; }
  // Racers stream their car and driver before they race (the gameplay scene); off, they are
  // simulated only (tests, headless runs).
  void SetVisuals(bool value) { visuals = value; }
  // The room a league race runs in; the game's room layer when none is set (tests give each of
  // several sessions its own).
  void SetRoom(Ref<RoomManager> value) {
    room = value;
    roomSet = true;
  }

  int ExecutionOrder() const override { return -4; }
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Seconds since launch: negative in the countdown, NO_RACE_TIME before it.
  float GetCurrentRaceTime() const;
  void StartCountdown(double timestamp);
  struct Timings {
    float countdown = 0, minigame = 0;
  };
  Timings GetTimings() const;
  void LaunchRace(float minigameResult);

  // What the room tells the race, once it has reported its racers loaded.
  void Room_OnAllLoaded(int32_t players, double time);
  void Room_OnCarFinished(const RoomData_Result& result);
  void Room_OnBecameMaster();
  void Room_OnPlayerLeft(const std::string& playerId);
  void Room_OnDisconnect();
  // The race runs in a room (its parameters came from a room's level start).
  bool IsRoomRace() const { return roomRace; }

  // The finish line: a racer's car crossed it.
  void OnPlayerCrossedFinishLine(const PlayerDetails& details);
  void RecordResult(const PlayerDetails& details, float raceTime, int32_t totalStars);
  void FinishGhosts();
  void FinishBots(float playerTime);
  void ShowResultScreen();
  std::vector<Ref<PlayerDataRoot>> GetPlayerDatasSortedByTime() const;
  void OnSessionExit() { state = State::Undefined; }
  // The race result's answer: the result screen (or, in a tutorial, the first-time flow) takes over.
  void OnRaceResultReceived(const PlayerIdentity& identity, const answer::RaceResult& response);

  // Feeds of the score from the feedback, the cars and the start game.
  void AddStars(int32_t amount);
  void RecordMissionParameter(MissionParameter parameter) { sessionScore.AddMissionData(parameter, 1); }
  void AddMinigameResult(float result);
  void AddCorner(int32_t stars);

  const std::vector<Ref<PlayerDataRoot>>& PlayerDatas() const { return playerDatas; }
  Ref<PlayerDataRoot> LocalPlayer() const;
  bool AllLoaded() const { return allLoaded; }
  const SessionScore& GetSessionScore() const { return sessionScore; }
  State SessionState() const { return state; }
  void SetSessionState(State value) { state = value; }
  const std::shared_ptr<SessionParams>& Params() const { return params; }
  // The parameters kept from the finish for the result screen.
  const std::shared_ptr<SessionParams>& FinishedParams() const { return finishedParams; }
  // The race being loaded, or the running one; stopped when the session goes.
  const TaskHandle& InitializeTask() const { return initializeTask; }
  void StopInitialize() { initializeTask.Stop(); }

 private:
  class CarRaceLink;

  Task task_Initialize();
  Task task_LoadPlayers(std::shared_ptr<SessionParams> session);
  Task task_FinishRace(float raceTime, int32_t raceStars);
  int32_t ReserveLocalPlayerStartPosition(SessionParams& session) const;
  // Creates a bot for each slot it can fill; returns how many slots stay empty.
  int32_t CreateLocalBotPlayers(SessionParams& session, int32_t count);
  Ref<PlayerDataRoot> CreatePlayerDataRoot(PlayerDetails details);
  void InitializeRacer(Ref<PlayerDataRoot> root);
  std::shared_ptr<const LockedPlayerState> RandomOpponent(const SessionParams& session);
  void Reload(std::string_view why);
  Ref<TrackGoal> InitializeTrackGoal();
  void InitializeTrackFeatures(const TrackGoal& goal);
  Task task_LoadResultsDiorama(const DataTrack& trackData);
  const ServerStaticData* StaticData() const;
  Ref<RoomManager> Room() const;
  bool InRoomSession() const;
  // Creates a racer for each announced racer of the other devices that is not raced yet.
  void CreateRemotePlayers();
  // Once the racer driven here stands, gives its car a view in the room and announces it there.
  Task task_AnnounceWhenReady(Ref<PlayerDataRoot> root);
  void ReportLevelLoaded();

  std::shared_ptr<const CarTrack> track;
  Ref<TrackRoot> trackRoot;
  // The podium's scene stands where the track starts; it stays hidden until the results show.
  std::vector<Ref<Object>> resultsDiorama;
  bool visuals = false;
  std::shared_ptr<SessionParams> params, finishedParams;
  std::shared_ptr<CarRaceLink> carRace;
  std::function<bool()> firstTutorialRace;
  const ServerStaticData* staticData = nullptr;
  std::vector<Ref<PlayerDataRoot>> playerDatas;
  std::optional<double> raceStartTimestamp;
  Ref<RoomManager> room;
  bool roomSet = false;
  bool roomRace = false;
  bool roomLost = false;  // the room went before the race was over
  // The countdown was started on the room's clock; the race time runs on from its last reading
  // (race time minus engine time) once the room is gone.
  bool roomClock = false;
  mutable double roomClockOffset = 0;
  SessionScore sessionScore;
  bool allLoaded = false;
  bool minigameRunning = false;
  State state = State::Undefined;
  TaskHandle initializeTask, finishTask;
  std::mt19937 random{std::random_device{}()};
};

}  // namespace dravik
