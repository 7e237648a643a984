/*
 * Runs one race as a state machine, from WaitLoading through Countdown and Race to ResultScreen.
 * task_Initialize prepares the track, fills playerDatas with the local car, bots, ghosts and
 * remote cars, and sets allLoaded. StartCountdown then fixes the start time, and FixedUpdate
 * launches the cars once the clock reaches zero. Cars report back through CarRaceLink, and their
 * finishes gather in sessionScore, which feeds the results screen. In a room race the room's
 * callbacks start the countdown, deliver remote finishes and turn abandoned cars into bots.
 * Loading spreads over many frames, so state and roomLost are checked again after waits.
 */
#include "race/session/game_session.h"

#include <algorithm>
#include <cmath>

#include "audio/ambience.h"
#include "audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "frontend/pages/page_manager.h"
#include "frontend/ui/in_game_fader.h"
#include "online/login_manager.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/results/control_feedback_system.h"
#include "race/rooms/room_manager.h"
#include "race/session/drift_invert_helper.h"
#include "race/session/race_analytics.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"
#include "simulation/camera/game_camera.h"
#include "simulation/car/bot_car_logic.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/track_root_view.h"
#include "simulation/input/race_controls.h"
#include "simulation/track/start_grid.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/trigger_base.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/scenes.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/settings/settings.h"
#include "toolbox/text/random_name.h"

namespace dravik {

// The race as the cars see it: the session's clock, locks, racers and finish line.
class GameSession::CarRaceLink final : public CarRace {
 public:
  // The cars share ownership of this link, so it can outlast the session. Members that read the
  // session test the Ref first and fall back to a neutral answer, such as one lap or NO_RACE_TIME.
  explicit CarRaceLink(Ref<GameSession> session) : session(session) {}
  bool IsSessionActive() const override { return static_cast<bool>(session); }
  bool IsFeatureLocked(RaceFeature feature) const override {
    return session && session->params && session->params->HasFeature(feature);
  }
  float RaceTime() const override { return session ? session->GetCurrentRaceTime() : NO_RACE_TIME; }
  int RequiredLaps() const override { return session && session->params ? session->params->laps : 1; }
  bool IsFirstTimeTutorial() const override {
    return session && session->params && session->params->gameMode == GameMode::FTUE;
  }
  bool IsQualifier() const override { return session && session->params && session->params->isQualifier; }
  bool AllRacersLoaded() const override { return session && session->allLoaded; }
  // Roots whose car logic does not exist yet are left out, so the list can be shorter than
  // playerDatas while racers are still loading.
  std::vector<Ref<CarLogic>> Racers() const override {
    std::vector<Ref<CarLogic>> cars;
    if (session)
      for (const auto& root : session->playerDatas)
        if (root && root->Logic()) cars.push_back(root->Logic());
    return cars;
  }
  void OnCrossedFinishLine(const PlayerDetails& details) override {
    if (session) session->OnPlayerCrossedFinishLine(details);
  }
  void OnCheckpointReached(const PlayerDetails& d, int i) override { GameplayUIRoot::RecordSplitTime(i, d, RaceTime()); }
  void RebindHud(Ref<CarLogic> car) override { GameplayUIRoot::Initialize(car); }
  // The local player's driving, graded by the skill feedback.
  // Also when the car was put back on the road after leaving it.
  void OnCrashed() override { ControlFeedbackSystem::OnCrashed(); }
  // Only a kill volume counts as a crash for the analytics; falls and stuck respawns do not.
  void OnPlayerKilled() override {
    // The optional keeps the request alive for the length of the call below, which gets a pointer
    // into it, or null when there are no session parameters.
    std::optional<RaceAnalyticsRequest> request;
    if (session && session->params) request = ForAnalytics(*session->params);
    AnalyticsHit::PlayerCrashed(request ? &*request : nullptr);
  }
  void OnObstacleHit() override { ControlFeedbackSystem::OnObstacleHit(); }
  void OnLandingBoost(float gain) override {
    if (session) session->RecordMissionParameter(MissionParameter::HighLanding);
    ControlFeedbackSystem::OnLandingBoost(gain);
  }
  void OnBoostTriggered() override { ControlFeedbackSystem::OnBoostTriggered(); }
  void OnBoostFailed() override { ControlFeedbackSystem::OnBoostFailed(); }
  void OnDriftFailed(int direction) override {
    ControlFeedbackSystem::OnDriftFailed(direction > 0 ? ControlFeedbackSystem::CornerDirection::Left
                                                       : ControlFeedbackSystem::CornerDirection::Right);
  }
  void OnWrongDriftSwipe() override {
    if (DriftInvertHelper::HasInstance()) DriftInvertHelper::Instance()->RecordInvalidSwipe();
  }
  void OnPlayerFinished() override { ControlFeedbackSystem::OnFinish(); }
  void RecordMissionParameter(MissionParameter parameter) override {
    if (session) session->RecordMissionParameter(parameter);
  }
  // The respawn of the local player's car: the race camera holds still on it while it is placed,
  // behind the race's fader.
  void SetRespawnView(bool holding) override {
    if (GameCamera::HasInstance())
      GameCamera::Instance()->SetState(holding ? GameCamera::State::Static : GameCamera::State::Race);
  }
  // Returns false when there is no fader. None of the callbacks will run then, so the caller has
  // to put the car back without a fade.
  bool FadeForRespawn(float seconds, std::function<void()> atBlack, std::function<bool()> ready,
                      std::function<void()> onReturn) override {
    if (!InGameFader::HasInstance()) return false;
    FadeArgs args(seconds);
    args.CustomFadeOutDelay = std::move(ready);
    args.OnFadeFromBlack = std::move(onReturn);
    args.DebugDescription = "respawn";
    InGameFader::Instance()->TransitionWithAction(std::move(atBlack), std::move(args));
    return true;
  }
  // Each finishing car takes the next free spot of the track's parking, in the order they finish.
  std::shared_ptr<ParkingSpot> ReserveParkingSpot() override {
    // Null when the track has no parking. On a short track the spot is asked for with the short
    // flag set, since the race ends at another goal there.
    if (!ParkingConfig::HasInstance()) return nullptr;
    bool shortTracks = session && session->params && session->params->HasFeature(RaceFeature::ShortTrack);
    return ParkingConfig::Instance()->ReserveCarSpot(shortTracks);
  }
  void OnMudpitCrawled() override {
    if (session) session->RecordMissionParameter(MissionParameter::SoftTerrain);
    ControlFeedbackSystem::ShowDurabilityEffect("EVENT_DURABILITY_LOSS_TERRAIN");
  }

 private:
  Ref<GameSession> session;
};

namespace {

// A racer's details, or null for a root that has none.
const PlayerDetails* DetailsOf(const Ref<PlayerDataRoot>& root) {
  // The result points at the root's own details and not at a copy, so use it at once and look it
  // up again after a wait.
  if (!root) return nullptr;
  const auto& details = root->Details();
  return details ? &*details : nullptr;
}

// A racer without logic is in no state, so this is false for it whatever state is asked for.
bool HasLogicIn(const PlayerDataRoot& root, CarLogic::State wanted) {
  return root.Logic() && root.Logic()->CurrentState() == wanted;
}

// In the tutorial the track may force a racer kind's car stats, so that every new player's first race
// drives alike whatever car they have.
std::shared_ptr<const LockedPlayerState> WithTrackStats(const SessionParams& session,
                                                        std::shared_ptr<const LockedPlayerState> state,
                                                        PlayerDetails::Type type) {
  // Outside the tutorial, or when the track sets no values for this kind of racer, the same state
  // is handed back. Otherwise a changed copy is made, because the state is shared and const.
  if (!state || session.gameMode != GameMode::FTUE || !StatsOverride::HasInstance()) return state;
  auto values = StatsOverride::Instance()->GetValues(type);
  if (!values) return state;
  ReplacedStats stats{values->power, values->handling, values->nitro, values->traction};
  return std::make_shared<LockedPlayerState>(LockedPlayerState::Create_CopyWithReplacedStats(*state, stats));
}

}  // namespace

void GameSession::Start() {
  // A race moves without a touch (the intro, the countdown, the results): it never drops to the idle rate.
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Race, FramerateManager::Level::Default);
  // Must exist before task_Initialize runs, because InitializeRacer hands this link to each car in
  // its setup.
  carRace = std::make_shared<CarRaceLink>(Ref<GameSession>(this));
  // The plugged function may be asked after the session is gone, so it tests its Ref before
  // reading allLoaded.
  RaceControls::PlugRaceLoaded([self = Ref<GameSession>(this)] { return self && self->allLoaded; });
  // The gameplay scene opened on its own waits for a development scene to start a race.
  if (World::Get().Scenes().ActiveName() == "scene_Gameplay" && !params) return;
  initializeTask = StartTask(task_Initialize());
}

// Takes back what Start plugged into systems that outlive the session, and stops both tasks before
// the base class tears down, so that neither resumes on a destroyed session.
void GameSession::OnDestroy() {
  // The track's placed sounds wait for the next race's racers.
  EnvironmentSound::SetRacersLoaded(false);
  RaceControls::PlugRaceLoaded(nullptr);
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Race);
  initializeTask.Stop();
  finishTask.Stop();
  Singleton<GameSession>::OnDestroy();
}

// Seconds since the start, negative during the countdown, or NO_RACE_TIME before a start time is
// set. FixedUpdate launches the race on the change of sign, and finish times are read from here
// too.
float GameSession::GetCurrentRaceTime() const {
  if (!raceStartTimestamp) return NO_RACE_TIME;
  if (roomClock) {
    // The time base chosen at the countdown stays: without the room the clock runs on from its last
    // offset, so that racers finishing after a disconnection still get true times.
    if (InRoomSession()) {
      // Each reading in the room also refreshes the offset to the local clock. If the race time is
      // 12.5 when Time::Now() is 100, the offset is -87.5; should the room then go, a local time
      // of 103 gives 15.5, with no jump.
      auto rooms = Room();
      float t = rooms->ReliableTimeDelta(*raceStartTimestamp, rooms->Time());
      roomClockOffset = t - Time::Now();
      return t;
    }
    return static_cast<float>(Time::Now() + roomClockOffset);
  }
  return static_cast<float>(Time::Now() - *raceStartTimestamp);
}

// Once roomSet is true the assigned room is used even if it is null; the global manager is asked
// only while none was set.
Ref<RoomManager> GameSession::Room() const { return roomSet ? room : RoomManager::Instance(); }

bool GameSession::InRoomSession() const {
  auto rooms = Room();
  return rooms && rooms->IsMultiplayerSession();
}

// Gives the countdown and the start game's length, both in seconds. The first tutorial race has
// neither and starts at once; this case is tested first, so it wins over the minigame tutorial's.
GameSession::Timings GameSession::GetTimings() const {
  if (params && params->gameMode == GameMode::FTUE && firstTutorialRace && firstTutorialRace()) return {0, 0};
  if (params && params->HasFeature(RaceFeature::MinigameTutorial)) return {12, MINIGAME_TUTORIAL_DURATION};
  return {RACE_COUNTDOWN_DURATION, MINIGAME_PLAYABLE_DURATION};
}

// Data set on the session goes before the login manager's. The result can be null, which is why
// task_Initialize waits for it before anything that dereferences it is called.
const ServerStaticData* GameSession::StaticData() const {
  if (staticData) return staticData;
  return LoginManager::HasInstance() ? &LoginManager::Instance()->StaticData() : nullptr;
}

// This logs and reports the error but does not stop the caller. Each caller has to return by
// itself right after, or it would go on with the data that was just found unusable.
void GameSession::Reload(std::string_view why) {
  Log::Error(Logs::RACE, "{}", why);
  SessionManager::HandleUnrecoverableError(std::string(why));
}

// Takes the session from WaitLoading to WaitToStart. The order matters: goal first, then static
// data and parameters, then the track view, then the cars, as each step reads what the one before
// it set up.
Task GameSession::task_Initialize() {
  state = State::WaitLoading;
  bool ftue = params && params->gameMode == GameMode::FTUE;
  // The parameters may not have been handed over yet, so the mode is taken from the session
  // manager in the meantime. It only picks the music and is worked out again below once params is
  // known.
  if (!params && SessionManager::HasInstance() && SessionManager::Instance()->SessionParameters())
    ftue = SessionManager::Instance()->SessionParameters()->gameMode == GameMode::FTUE;
  if (auto* hud = RaceHud::Current()) {
    hud->PlayMusic(ftue);
    // Without a room the loading display is told to expect four racers.
    hud->SetLoadingStart(InRoomSession() ? Room()->MaxPlayers() : 4, InRoomSession());
  }
  // Chosen this early so that the finish line is already set when the track view is created
  // further down.
  Ref<TrackGoal> goal = InitializeTrackGoal();
  // The tutorial holds the fade back until it is ready; nothing may start behind a fade that runs in.
  co_await Until([] { return !FullScreenFader::IsFadingIn(); });
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE_INTRO, 0.2f);
  if (GameCamera::HasInstance()) GameCamera::Instance()->SetState(GameCamera::State::Race);
  if (auto* intro = RaceIntro::Current()) intro->ShowEnvironment();
  // What follows clears the last race's leftovers. roomLost in particular must be false, or the
  // checks after the waits would end this loading at once.
  allLoaded = false;
  roomLost = false;
  roomClock = false;
  raceStartTimestamp.reset();
  sessionScore = SessionScore();
  playerDatas.clear();

  // Data can exist before it is filled in, so both conditions are needed: the track lookup and the
  // car setup below read the blob without testing it again.
  co_await Until([this] { return StaticData() && StaticData()->Initialized(); });
  if (!params && SessionManager::HasInstance()) params = SessionManager::Instance()->SessionParameters();
  if (!params) {
    Reload("Attempting to load players before session has been initialized!");
    co_return;
  }
  ftue = params->gameMode == GameMode::FTUE;
  const auto& blob = StaticData()->Blob();
  // The pointer leads into the static data's blob and is used again after the racers have loaded,
  // so the blob has to stay in place during the whole loading.
  const auto* trackData = blob.GetDataWithID<DataTrack>(params->trackInfo.trackId);
  if (!trackData) {
    Reload("Track with id '" + params->trackInfo.trackId +
           "' has not been configured in blob data! Update backend data to include this track.");
    co_return;
  }
  if (goal) InitializeTrackFeatures(*goal);
  // The corners read the player's drift controls afresh for each race (a change during it follows
  // through the settings' link).
  TrackCorner::invertedDrift = Settings::InvertDrift();
  // The cars read the track as it stands now, with its finish line chosen.
  if (!track && trackRoot && trackRoot->Spline()) {
    // The spline is prepared before the view is built from it. A track that was already set is
    // kept, and the scene's track root is not read for it.
    trackRoot->Spline()->PrepareNow();
    track = TrackRootView::Create(trackRoot);
  }
  if (!track) {
    Reload("The track scene gave the race no track");
    co_return;
  }
  co_await task_LoadPlayers(params);
  // Loading the players takes many frames, and the room may have gone in that time.
  // Room_OnDisconnect has then already paused the game and shown its notice, so the start is
  // simply dropped.
  if (state != State::WaitLoading || roomLost) co_return;
  state = State::WaitStartQuery;
  if (auto* intro = RaceIntro::Current()) intro->ShowCars();
  // Every race but the tutorial ends on the results diorama: a track without one cannot be raced.
  bool hasDiorama = TrackProperties::HasInstance() && !TrackProperties::Instance()->dioramaSceneAddress.empty();
  if (!hasDiorama && !ftue) {
    Reload("Invalid results diorama!");
    co_return;
  }
  // Only the tutorial can get here without a diorama. It then skips this step, as does a race with
  // no results screen to show one.
  if (hasDiorama && RaceResultScreen::Current()) {
    co_await task_LoadResultsDiorama(*trackData);
    if (state != State::WaitStartQuery) co_return;
  }
  // A room race now waits for the room's word that everyone has loaded, which calls
  // StartCountdown. Other races only have their HUD set to waiting.
  if (roomRace) ReportLevelLoaded();
  else if (auto* hud = RaceHud::Current()) hud->SetWaiting(!ftue);
  // A room that is already gone answers inside ReportLevelLoaded, so roomLost can have turned true
  // on the lines just above. Such a race must not be marked as loaded.
  if (state != State::WaitStartQuery || roomLost) co_return;
  state = State::WaitToStart;
  // This flag is what RaceControls and the cars' AllRacersLoaded read, so it is raised only after
  // every step of the loading has passed.
  allLoaded = true;
  EnvironmentSound::SetRacersLoaded(true);
}

// Tells the room that this device is ready and hands it two sets of callbacks, one for the loading
// and one for the race itself. A missing room is treated as a disconnection.
void GameSession::ReportLevelLoaded() {
  auto rooms = Room();
  if (!rooms) {
    Room_OnDisconnect();
    return;
  }
  // The room may call back after the session has been destroyed, so every callback holds a Ref and
  // tests it first.
  Ref<GameSession> self(this);
  RoomManager::CallbacksLoading loading;
  loading.onAllLoaded = [self](int32_t players, double time) { if (self) self->Room_OnAllLoaded(players, time); };
  loading.onBecameMaster = [self] { if (self) self->Room_OnBecameMaster(); };
  loading.onPlayerLeft = [self](const std::string& id) { if (self) self->Room_OnPlayerLeft(id); };
  loading.onDisconnected = [self] { if (self) self->Room_OnDisconnect(); };
  RoomManager::CallbacksPlaying playing;
  playing.onCarFinished = [self](const RoomData_Result& result) { if (self) self->Room_OnCarFinished(result); };
  // A player leaving, a new master and a lost room are handled alike in both phases. These are
  // copies, and must be taken before loading is moved from below.
  playing.onBecameMaster = loading.onBecameMaster;
  playing.onPlayerLeft = loading.onPlayerLeft;
  playing.onDisconnected = loading.onDisconnected;
  // A room that went meanwhile answers at once with onDisconnected.
  rooms->ReportLevelLoaded(std::move(loading), std::move(playing));
}

Task GameSession::task_LoadResultsDiorama(const DataTrack& trackData) {
  // Copied into the coroutine, so the address stays valid during the wait even if the track's
  // properties go away.
  std::string address = TrackProperties::Instance()->dioramaSceneAddress;
  auto& scenes = World::Get().Scenes();
  if (!scenes.IsRegistered(address)) {
    Reload("Failed to load ResultsDiorama addressable!");
    co_return;
  }
  auto load = scenes.Load(address, LoadMode::Additive);
  co_await Until([load] { return load.IsDone(); });
  // A load can be done and still have produced no scene or an empty one. Both end up as an empty
  // list and are reported as an invalid diorama.
  Scene* scene = scenes.Find(address);
  auto roots = scene ? scene->RootObjects() : std::vector<Ref<Object>>{};
  if (roots.empty()) {
    Reload("Invalid results diorama!");
    co_return;
  }
  // The diorama lies around the scene's origin, over the start grid: shown during the race, its
  // ground and podium would stand between the race camera and the road.
  for (auto& root : roots) root->SetActive(false);
  // Kept so that ShowResultScreen can switch the same objects on again.
  resultsDiorama = roots;
  if (auto* results = RaceResultScreen::Current()) results->Initialize(roots.back(), trackData);
}

// A track can hold several goals. With goals at 0.45 and 0.92 along the spline, a short race ends
// at 0.45 and a full one at 0.92. Returns an empty Ref when there is no track root or no goal.
Ref<TrackGoal> GameSession::InitializeTrackGoal() {
  if (!trackRoot) return {};
  bool shortTrack = false;
  // This runs before params is sure to be set, so the session manager's short track choice stands
  // in for it.
  if (params) shortTrack = params->HasFeature(RaceFeature::ShortTrack);
  else if (SessionManager::HasInstance()) shortTrack = SessionManager::Instance()->ShortTracks();
  Ref<TrackGoal> chosen;
  for (const auto& feature : trackRoot->SortedFeatures()) {
    auto* goal = dynamic_cast<TrackGoal*>(feature.Get());
    if (!goal) continue;
    // On equal starts the earlier goal stays.
    if (!chosen || (shortTrack ? goal->SplineStart() < chosen->SplineStart() : goal->SplineStart() > chosen->SplineStart()))
      chosen = Ref<TrackGoal>(goal);
  }
  if (chosen) chosen->SetTarget();
  return chosen;
}

// Switches off what lies beyond the chosen finish, so that a short race does not leave unreachable
// parts of the track active.
void GameSession::InitializeTrackFeatures(const TrackGoal& goal) {
  if (!trackRoot) return;
  const auto& shape = trackRoot->Shape();
  // Pickups are cut off slightly before the line as well: with the goal at 0.45, a nitro gain
  // nearest to 0.43 is switched off because it lies past 0.425, while one at 0.42 stays.
  for (auto& gain : trackRoot->Owner().GetAllInChildren<TriggerNitroGain>(true))
    if (gain && shape.SlowGetNearestPointOnSpline(gain->Owner().Position(), 10) > goal.SplineStart() - 0.025f)
      gain->Owner().SetActive(false);
  for (const auto& feature : trackRoot->SortedFeatures()) {
    if (!feature) continue;
    // Features past the finish are initialized too before being switched off. Goals are exempt
    // from the switch, so a full-length goal stays active in a short race.
    feature->Initialize();
    if (feature->FeatureType() != TrackFeature::Type::Goal && feature->SplineStart() > goal.SplineStart())
      feature->Owner().SetActive(false);
  }
}

// Creates one root per racer until the wanted count is reached, then waits for all of them to be
// set up. The parameters are held by shared pointer, so they live through the waits.
Task GameSession::task_LoadPlayers(std::shared_ptr<SessionParams> session) {
  if (auto rooms = Room()) rooms->Debug_PushMessage("Start task_LoadPlayers");
  roomRace = session->IsRoomRace();
  int32_t finalCount = session->playerCount;
  auto localState = WithTrackStats(*session, session->lockedPlayerState, PlayerDetails::Type::LocalPlayer);
  // The local player takes a slot before any bot does, so bots can only be given what is left.
  int32_t slot = ReserveLocalPlayerStartPosition(*session);
  auto local = CreatePlayerDataRoot(PlayerDetails::Create_LocalPlayer(localState, slot));
  InitializeRacer(local);
  // Runs beside the loop below, since the announcement has to wait until this car is set up.
  if (roomRace) StartTask(task_AnnounceWhenReady(local));
  if (RaceFeedback* feedback = RaceFeedback::Current()) feedback->Initialize(local);
  while (static_cast<int32_t>(playerDatas.size()) < finalCount) {
    auto racers = static_cast<int32_t>(playerDatas.size());
    // With four racers wanted and the local car made, three bots are asked for. If one slot cannot
    // be filled, 1 comes back, the count drops to 3 and the loop ends with three cars instead of
    // waiting for a fourth.
    if (!roomRace) {
      // A slot no opponent can fill (no ghost where ghosts are demanded, or no free slot) lowers the
      // count, so that the race runs with those there are.
      finalCount -= CreateLocalBotPlayers(*session, finalCount - racers);
      co_await NextFrame{};
      continue;
    }
    // A room that went while loading ends the loading: nobody is left to wait for.
    if (!InRoomSession()) {
      Room_OnDisconnect();
      co_return;
    }
    auto rooms = Room();
    // Fetched again on each pass, because the room's data changes as other players announce their
    // cars.
    const auto* data = rooms->GetRoomSessionData();
    if (!data) {
      Reload("SessionData is null, unable to finish task_LoadPlayers!");
      co_return;
    }
    // Counts the cars announced by others plus those made here. Remote cars are created together
    // once this reaches the full count, which in turn makes playerDatas long enough to end the
    // loop.
    auto ready = static_cast<int32_t>(data->RemoteVisuals().size()) + racers;
    if (ready >= finalCount) {
      CreateRemotePlayers();
    } else if (rooms->IsMasterClient()) {
      // The master fills the seats no room player will take; each bot it made counts as taken.
      int32_t bots = finalCount - static_cast<int32_t>(rooms->PlayerList().size()) - (racers - 1);
      // With four seats, two room players and only the local car made, this is 4 - 2 - 0 = 2 bots.
      // On the next pass there are three racers, so 4 - 2 - 2 = 0 and no more are added.
      if (bots > 0) CreateLocalBotPlayers(*session, bots);
    }
    if (auto* hud = RaceHud::Current()) hud->SetLoadingPlayers(ready);
    co_await NextFrame{};
  }
  // A racer that failed counts as settled here, otherwise one error would hold the loading
  // forever. The errors are looked at right after.
  co_await Until([this] {
    return std::all_of(playerDatas.begin(), playerDatas.end(),
                       [](const Ref<PlayerDataRoot>& r) { return !r || r->Initialized() || r->Error(); });
  });
  for (const auto& root : playerDatas)
    if (root)
      if (auto error = root->Error()) {
        Reload(*error);
        co_return;
      }
  if (auto* hud = RaceHud::Current()) hud->SetLoadingWaiting();
}

// In a room the slot held for this player's actor number is used as it is. Otherwise a slot is
// reserved here: a dummy ghost's in a dummy session, else the next free one.
int32_t GameSession::ReserveLocalPlayerStartPosition(SessionParams& session) const {
  if (InRoomSession())
    if (auto held = session.GetStartingPosition(Room()->ActorNumber())) return *held;
  if (session.Debug_IsDummy())
    if (auto dummy = session.FindFirstDummyGhostPosition()) {
      session.ReservePosition(*dummy);
      return *dummy;
    }
  return session.ReserveNextPositions(1)[0];
}

// Makes up an opponent from the local player's own car, so that it is matched to the player: only
// the visuals are swapped, for a random car of the same tier. If no such car is found, the local
// car's id is used.
std::shared_ptr<const LockedPlayerState> GameSession::RandomOpponent(const SessionParams& session) {
  auto& rng = World::Get().Rng();
  const auto& data = *StaticData();
  const LockedCarState& localCar = session.lockedPlayerState->CarState();
  const auto* config = data.Blob().GetDataWithID<DataCarConfig>(localCar.CarId());
  CarTier tier = config ? config->GetTier() : CarTier{};
  DataCarConfig other = data.GetRandomCarConfig(tier, Rarity::Undefined, rng);
  auto car = LockedCarState::Create_CopyWithReplacedVisuals(localCar, other.id.empty() ? localCar.CarId() : other.id,
                                                            std::nullopt);
  return std::make_shared<LockedPlayerState>(LockedPlayerState::Create_Dynamic(
      RandomName::Get(), data.GetRandomPlayerIcon(rng), data.GenerateRandomAvatarState(rng), std::move(car)));
}

// Returns how many of the requested slots stay empty, which task_LoadPlayers takes off its count.
// Asked for five with three free, it reserves three and starts from a result of 2.
int32_t GameSession::CreateLocalBotPlayers(SessionParams& session, int32_t count) {
  // Slots beyond the free ones cannot be filled.
  int32_t skipped = std::max(0, count - static_cast<int32_t>(session.GetAvailableRacePositions().size()));
  count -= skipped;
  if (count <= 0) return skipped;
  auto slots = session.ReserveNextPositions(count);
  // Parallel to slots: ghosts[i] belongs to slots[i] and may be null.
  auto ghosts = session.GetGhostDataForPositions(slots);
  for (size_t i = 0; i < slots.size(); ++i) {
    const auto& ghost = ghosts[i];
    // When the session demands ghosts, a slot without one stays empty instead of getting a made-up
    // opponent.
    if (!ghost && session.GhostOpponents()) {
      ++skipped;
      continue;
    }
    std::shared_ptr<const LockedPlayerState> state =
        ghost && ghost->PlayerState() ? ghost->PlayerState() : RandomOpponent(session);
    state = WithTrackStats(session, std::move(state), PlayerDetails::Type::LocalBot);
    // A dummy ghost has no run to replay: its slot is raced by a bot.
    bool asGhost = session.GhostOpponents() && ghost && !ghost->IsDummy();
    auto root = CreatePlayerDataRoot(PlayerDetails::Create_Bot(asGhost, state, slots[i], ghost));
    InitializeRacer(root);
    // Other devices learn of a bot driven here only through this announcement.
    if (roomRace) StartTask(task_AnnounceWhenReady(root));
  }
  return skipped;
}

// Makes a car for each announced racer that has none yet. Comparing player ids makes a repeated
// call harmless, as racers already in playerDatas are passed over.
void GameSession::CreateRemotePlayers() {
  auto rooms = Room();
  const auto* data = rooms ? rooms->GetRoomSessionData() : nullptr;
  if (!data) return;
  for (const auto& visual : data->RemoteVisuals()) {
    bool raced = std::any_of(playerDatas.begin(), playerDatas.end(), [&](const Ref<PlayerDataRoot>& r) {
      const auto* details = DetailsOf(r);
      return details && details->PlayerId() == visual.playerId;
    });
    if (raced) continue;
    // A copy, so the racer does not depend on the room's data staying as it is.
    auto state = std::make_shared<LockedPlayerState>(visual.playerState);
    auto root = CreatePlayerDataRoot(
        PlayerDetails::Create_Remote(visual.playerId, visual.isAI, visual.startPosition, std::move(state)));
    InitializeRacer(root);
    // The owner's stream reaches this car through the announced view.
    if (auto shared = root->Shared()) rooms->BindView(visual.roomViewId, shared->Owner().Get<CarRoomStream>());
  }
}

// Publishes a car driven on this device, so that the others can create it. Nothing is sent for a
// car that failed, has no shared part, or was ready only after the room had gone.
Task GameSession::task_AnnounceWhenReady(Ref<PlayerDataRoot> root) {
  co_await Until([root] { return !root || root->Initialized() || root->Error(); });
  const auto* found = DetailsOf(root);
  if (!found || !root->Initialized() || !root->Shared()) co_return;
  auto rooms = Room();
  if (!InRoomSession()) co_return;
  int32_t viewId = rooms->AllocateViewId();
  // Zero means that the room had no id to give. Without one the others could not follow this car,
  // so the race is given up.
  if (viewId == 0) {
    Reload("No room view id for " + found->ToString());
    co_return;
  }
  // The stream is bound before the announcement goes out, so the view is in place by the time the
  // others learn its id.
  rooms->BindView(viewId, root->Shared()->Owner().Get<CarRoomStream>());
  const auto& details = *found;
  RoomData_Visualization visual;
  visual.playerId = details.PlayerId().value_or("");
  visual.isAI = details.IsLocalAI();
  visual.startPosition = details.StartPosition();
  visual.roomViewId = viewId;
  visual.ownerNumber = rooms->ActorNumber();
  if (details.OriginalPlayerState()) visual.playerState = *details.OriginalPlayerState();
  rooms->RaiseVisualizationInstantiatedEvent(visual);
}

Ref<PlayerDataRoot> GameSession::CreatePlayerDataRoot(PlayerDetails details) {
  auto object = Object::Create("PlayerDataRoot", OwnerRef());
  auto root = object->Add<PlayerDataRoot>();
  root->Create(std::move(details));
  // Added before the racer is set up, so it counts towards the loading at once. That is why
  // task_LoadPlayers waits for Initialized or Error separately.
  playerDatas.push_back(root);
  return root;
}

// Places the racer on its grid slot and builds its car. With visuals this goes on as a task of the
// root itself; without them the simulation is set up before the call returns.
void GameSession::InitializeRacer(Ref<PlayerDataRoot> root) {
  const auto* found = DetailsOf(root);
  if (!found) return;
  const auto& details = *found;
  // Fallback for a track without a starting grid: every racer gets this same pose at the origin.
  SlotPlacement pose{Vec3(0), Vec3(1, 0, 0), 0};
  if (StartingGridConfig::HasInstance()) pose = StartingGridConfig::Instance()->GetStartingPosition(details.StartPosition());
  const auto& blob = StaticData()->Blob();
  CarData data(blob.baseGameplayValues, details.CarState());
  CarLogic::Setup setup{data, pose.position, pose.lanePosition, pose.forward, details, track, carRace};
  if (visuals)
    root->StartTask(root->task_Initialize(&blob, std::move(setup)));
  else
    root->InitializeSimulation(std::move(setup));
}

Ref<PlayerDataRoot> GameSession::LocalPlayer() const {
  for (const auto& root : playerDatas)
    if (const auto* details = DetailsOf(root); details && details->IsLocalPlayer()) return root;
  return {};
}

// Fixes the moment of the launch and starts the minigame. The timestamp is on the room's clock in
// a room session and on the local clock otherwise.
void GameSession::StartCountdown(double timestamp) {
  if (auto* intro = RaceIntro::Current()) intro->StopIntro();
  if (auto* hud = RaceHud::Current()) hud->SetHidden();
  Timings timings = GetTimings();
  // With a countdown of 12 and a timestamp of 200 the race starts at 212, so at 200 the race time
  // reads -12.
  raceStartTimestamp = timestamp + timings.countdown;
  roomClock = InRoomSession();
  float t = GetCurrentRaceTime();
  // The time must still be negative and no further off than the countdown plus the tolerance. With
  // a countdown of 12, a reading of 3 means that the start has passed, and -40 that the clocks
  // disagree; neither can be raced.
  if (t > 0 || std::abs(t) > timings.countdown + START_TIME_TOLERANCE) {
    Reload(fmt::format("An error occurred with race start timestamp calculation! Current race time ({0}) should be "
                       "negative and less than {1}.",
                       t, timings.countdown));
    return;
  }
  // Remembers whether the game was really begun, so that FixedUpdate does not end one that was
  // switched off.
  minigameRunning = false;
  if (params && !params->HasFeature(RaceFeature::MinigameOff))
    if (auto* game = RaceStartGame::Current()) {
      game->BeginMinigame(std::abs(t), timings.minigame, *params);
      minigameRunning = true;
    }
  for (const auto& root : playerDatas)
    if (root && root->Logic()) root->Logic()->OnCountdownStart();
  // Set last: from here on FixedUpdate watches the clock. After a failed check above the state
  // stays as it was, and the race cannot launch.
  state = State::Countdown;
}

// Waits for the race time to reach zero. LaunchRace leaves the Countdown state, so this fires once
// per countdown.
void GameSession::FixedUpdate() {
  if (state != State::Countdown || GetCurrentRaceTime() < 0) return;
  auto* game = RaceStartGame::Current();
  // Ended before its final result is read for the launch below.
  if (game && minigameRunning) game->EndMinigame();
  minigameRunning = false;
  LaunchRace(game ? game->FinalResult() : 0);
}

void GameSession::LaunchRace(float minigameResult) {
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RaceSnapshot(), 0.2f);
  // From now on stars are counted and the local player's finish can end the race. Both are tied to
  // this state, so it is set before any car moves.
  state = State::Race;
  if (GameCamera::HasInstance()) GameCamera::Instance()->SetState(GameCamera::State::Race);
  if (auto* feedback = RaceFeedback::Current()) feedback->OnLaunch(minigameResult);
  for (const auto& root : playerDatas)
    if (root && root->Logic()) {
      // The local car's launch boost, and its ghost, take the start game's result.
      if (auto* player = dynamic_cast<PlayerCarLogic*>(root->Logic().Get())) player->SetLaunchResult(minigameResult);
      root->Logic()->Launch();
    }
  if (params) AnalyticsHit::RaceStart(ForAnalytics(*params));
}

void GameSession::AddStars(int32_t amount) {
  // Stars gathered outside the race itself, such as after the finish, do not count.
  if (state == State::Race) sessionScore.AddMissionData(MissionParameter::Stars, amount);
}

void GameSession::AddMinigameResult(float result) {
  // Stored as whole hundredths with the rest cut off: a result of 0.876 becomes 87.
  sessionScore.AddMissionData(MissionParameter::MinigameResult, static_cast<int32_t>(result * 100));
}

void GameSession::AddCorner(int32_t stars) {
  switch (stars) {
    case 1: sessionScore.AddMissionData(MissionParameter::OneStarCorner, 1); break;
    case 2: sessionScore.AddMissionData(MissionParameter::TwoStarCorner, 1); break;
    case 3: sessionScore.AddMissionData(MissionParameter::PerfectCorners, 1); break;
    default: break;
  }
}

// Handles the finish of a car driven on this device. Remote cars are ignored here because their
// result arrives through Room_OnCarFinished, and would otherwise be recorded from the local copy's
// time.
void GameSession::OnPlayerCrossedFinishLine(const PlayerDetails& details) {
  if (details.IsRemote()) return;
  const auto* ghost = dynamic_cast<const SessionGhost*>(details.GhostData().get());
  // The player scores the stars collected and a ghost those of its recorded run. Another bot gets
  // a few less than the player has so far: 30 stars and a draw of 4 give 26, while 3 and a draw of
  // 8 give 0.
  int32_t stars = 0;
  if (details.IsLocalPlayer())
    stars = sessionScore.CollectedStars();
  else if (ghost)
    stars = ghost->RaceStars();
  else
    stars = std::max(0, sessionScore.CollectedStars() - World::Get().Rng().Range(1, 10));
  // A ghost finishes with its recorded time and not the clock's, so small differences in the
  // replay do not change its result.
  float raceTime = details.IsLocalGhost() && ghost ? ghost->RaceTime() : GetCurrentRaceTime();
  RecordResult(details, raceTime, stars);
  if (InRoomSession())
    Room()->ReportPlayerFinished(details.PlayerId().value_or(""), details.IsLocalPlayer(), details.IsLocalAI(), raceTime,
                                 stars);
  // The state check lets the finishing sequence start once, even if the local car is reported
  // again.
  if (details.IsLocalPlayer() && state == State::Race) {
    state = State::RaceFinished;
    finishTask = StartTask(task_FinishRace(raceTime, stars));
  }
}

void GameSession::RecordResult(const PlayerDetails& details, float raceTime, int32_t totalStars) {
  sessionScore.RecordRaceResult(details, raceTime, totalStars);
  // Racers can still finish while the results are up, so the shown table is refreshed then. Before
  // that, ShowResultScreen reads the scores itself.
  if (state == State::ResultScreen)
    if (auto* results = RaceResultScreen::Current())
      results->UpdateScores(sessionScore.Scores(), GetPlayerDatasSortedByTime());
}

// Ends ghosts still on the road with their recorded result, which is known without driving to the
// line. Those already finished have recorded theirs and are skipped.
void GameSession::FinishGhosts() {
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (!details || !details->IsLocalGhost() || !root->Logic()) continue;
    if (root->Logic()->CurrentState() == CarLogic::State::Finished) continue;
    const auto* ghost = dynamic_cast<const SessionGhost*>(details->GhostData().get());
    if (!ghost) continue;
    RecordResult(*details, ghost->RaceTime(), ghost->RaceStars());
    root->Logic()->Stop();
  }
}

// Gives each bot still running an estimated finish behind the player, then stops its car.
void GameSession::FinishBots(float playerTime) {
  auto& rng = World::Get().Rng();
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (!details || !details->IsLocalBot() || !HasLogicIn(*root, CarLogic::State::Running)) continue;
    const auto* ghost = dynamic_cast<const SessionGhost*>(details->GhostData().get());
    float recorded = ghost ? ghost->RaceTime() : 0;
    auto* bot = dynamic_cast<BotCarLogic*>(root->Logic().Get());
    float offset = bot ? bot->LatestTimeOffset() : 0;
    // With a player time of 60 and a draw of 0.4 the floor is 60.7. A recorded 62 with an offset
    // of 0.5 gives 61.5 and stands; a recorded 58 is raised to 60.7. A bot without a recording
    // starts from 0 and gets the floor.
    float floor = playerTime + 0.5f + 0.5f * rng.Value();
    float raceTime = recorded - offset > floor ? recorded - offset : floor;
    int32_t stars = ghost ? ghost->RaceStars() : rng.Range(25, 40);
    RecordResult(*details, raceTime, stars);
    root->Logic()->Stop();
  }
}

// Follows the order of the recorded scores, one entry per score. A score without a matching racer
// gets an empty Ref, which keeps both lists in step by index.
std::vector<Ref<PlayerDataRoot>> GameSession::GetPlayerDatasSortedByTime() const {
  std::vector<Ref<PlayerDataRoot>> sorted;
  for (const auto& score : sessionScore.Scores()) {
    Ref<PlayerDataRoot> match;
    for (const auto& root : playerDatas) {
      const auto* details = DetailsOf(root);
      if (details && score.Details && details->PlayerId() == score.Details->PlayerId()) match = root;
    }
    sorted.push_back(match);
  }
  return sorted;
}

void GameSession::ShowResultScreen() {
  // Set first, so that a result recorded from now on refreshes the table through RecordResult.
  state = State::ResultScreen;
  // The podium has its own camera; the race's would go on drawing the track under it.
  if (GameCamera::HasInstance())
    if (auto camera = GameCamera::Instance()->SceneCamera()) camera->Owner().SetActive(false);
  for (auto& root : resultsDiorama)
    if (root) root->SetActive(true);
  if (auto* results = RaceResultScreen::Current()) {
    results->UpdateScores(sessionScore.Scores(), GetPlayerDatasSortedByTime());
    results->Show();
  }
}

}  // namespace dravik

namespace dravik {

// --- The room's reports ---

void GameSession::Room_OnAllLoaded(int32_t, double time) { StartCountdown(time); }

// Finds the racer by player id; a result for an id that is not racing here is dropped.
void GameSession::Room_OnCarFinished(const RoomData_Result& result) {
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (!details || details->PlayerId() != result.playerId) continue;
    // Racers driven here record their own finish.
    if (details->IsLocal()) return;
    RecordResult(*details, result.raceTime, result.stars);
    return;
  }
}

// Only the master takes over the car of a player who left, so that it is not driven on several
// devices at once. Cars that are not set up yet are passed over.
void GameSession::Room_OnPlayerLeft(const std::string& playerId) {
  auto rooms = Room();
  if (!rooms || !rooms->IsMasterClient()) return;
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (details && root->Initialized() && details->PlayerId() == playerId) root->ChangeRemoteIntoLocalBot();
  }
}

// Takes over what the former master was driving, its bots, and then any player's car whose owner
// is no longer registered in the room.
void GameSession::Room_OnBecameMaster() {
  auto rooms = Room();
  const auto* data = rooms ? rooms->GetRoomSessionData() : nullptr;
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (details && root->Initialized() && details->IsRemoteAI()) root->ChangeRemoteIntoLocalBot();
  }
  for (const auto& root : playerDatas) {
    const auto* details = DetailsOf(root);
    if (!details || !root->Initialized() || !details->IsRemotePlayer()) continue;
    const auto& id = details->PlayerId();
    // Without room data no player can be confirmed as present, so every remaining remote player's
    // car becomes a bot.
    if (!data || !id || !data->IsRegisteredPlayer(*id)) root->ChangeRemoteIntoLocalBot();
  }
}

void GameSession::Room_OnDisconnect() {
  // After the local finish the room is no longer needed, and the results go on without it.
  // Checking roomLost keeps a second report from pausing again and stacking another notice.
  if (state == State::RaceFinished || state == State::ResultScreen || roomLost) return;
  roomLost = true;
  Log::Warning(Logs::RACE, "The room went in state {}", static_cast<int>(state));
  // Paused under this session's own source name; the notice's button must release it with the same
  // name.
  if (auto* pause = RacePause::Current()) pause->PauseGame(true, std::string(PAUSE_SOURCE));
  // Without a page manager there is no notice, and the race stays paused.
  if (!PageManager::HasInstance()) return;
  // Only its button closes this (back would leave the race paused with the session running), and it
  // waits behind a dialog that is up already.
  PageManager::Instance()->ShowNotice("ROOM_INFO_SESSION_DISCONNECT_TITLE", "ROOM_INFO_SESSION_DISCONNECT_DESC",
                                      "GENERAL_CONTINUE", [] {
                                        // Released before the session goes, with the pause it would
                                        // otherwise leave behind.
                                        if (auto* pause = RacePause::Current())
                                          pause->PauseGame(false, std::string(PAUSE_SOURCE));
                                        if (SessionManager::HasInstance()) SessionManager::Instance()->AbortSession();
                                      },
                                      false);
}

}  // namespace dravik
