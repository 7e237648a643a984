// The game session on a flat track: who races, the countdown and launch, and the finish of those
// still driving when the local player is over the line.
#include <gtest/gtest.h>

#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "frontend/ui/in_game_fader.h"
#include "race/results/control_feedback_system.h"
#include "race/session/game_session.h"
#include "simulation/camera/game_camera.h"
#include "race/session/session_manager.h"
#include "simulation/track/track_root.h"
#include "toolbox/core/scenes.h"
#include "session_fixture.h"
#include "simulation/car/headless_race.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class GameSessionTest : public SessionWorldTest {
 protected:
  GameSessionTest() : SessionWorldTest({{400, 0}}) {}

  Ref<GameSession> Run(std::shared_ptr<SessionParams> params) { return StartSession(std::move(params)); }

  // The types come in the order of PlayerDatas, so comparing the lists checks the order of the
  // racers as well as who they are.
  static std::vector<PlayerDetails::Type> Types(const GameSession& session) {
    std::vector<PlayerDetails::Type> types;
    for (const auto& root : session.PlayerDatas()) types.push_back(root->Details()->PlayerType());
    return types;
  }
};

using Type = PlayerDetails::Type;

TEST_F(GameSessionTest, WhoRacesFollowsTheSlotsAndTheGhosts) {
  auto dummy = std::make_shared<FakeGhost>(2, true);
  struct Case {
    const char* what;
    std::shared_ptr<SessionParams> params;
    std::vector<Type> expected;
  } cases[] = {
      {"career, two slots", Params(GameMode::Career, {1, 2}), {Type::LocalPlayer, Type::LocalBot}},
      {"ghosts demanded, none there: the slot is skipped", Params(GameMode::Event, {1, 2}, {}, true),
       {Type::LocalPlayer}},
      {"a dummy ghost is raced by a bot", Params(GameMode::Event, {1, 2}, {dummy}, true),
       {Type::LocalPlayer, Type::LocalBot}},
  };
  for (auto& c : cases) {
    auto session = Run(c.params);
    EXPECT_EQ(session->SessionState(), GameSession::State::WaitToStart) << c.what;
    EXPECT_TRUE(session->AllLoaded()) << c.what;
    EXPECT_EQ(Types(*session), c.expected) << c.what;
    // All cases share one world, so the finished session is destroyed and a frame run before the
    // next one is built.
    Object::Destroy(session->OwnerRef());
    Step();
  }
}

TEST_F(GameSessionTest, ATrackWithoutResultsDioramaFailsAtLoadOutsideTheTutorial) {
  // The fixture's track properties are changed, so both sessions below run on the track without a
  // diorama and differ only in their game mode.
  properties->dioramaSceneAddress.clear();
  std::vector<std::string> reloads;
  SessionManager::PlugReload([&] { reloads.push_back("reload"); });
  auto career = Run(Params(GameMode::Career, {1, 2}));
  EXPECT_NE(career->SessionState(), GameSession::State::WaitToStart);
  EXPECT_EQ(reloads.size(), 1u);
  Object::Destroy(career->OwnerRef());
  Step();
  auto tutorial = Run(Params(GameMode::FTUE, {1, 2}));
  EXPECT_EQ(tutorial->SessionState(), GameSession::State::WaitToStart);
  EXPECT_EQ(reloads.size(), 1u);
  // The plugged function holds a reference to the local list and would outlive it, so it is taken
  // out before the test returns.
  SessionManager::PlugReload({});
}

// Leaving a race that is still loading ends its loading: it would go on without its session and
// restart the game behind the menu's fade.
TEST_F(GameSessionTest, LeavingWhileLoadingStopsTheLoading) {
  // The session is put together by hand here so that it can be given static data with nothing
  // loaded in it, which keeps it in WaitLoading.
  ServerStaticData notYet;
  // The object is created inactive so that the static data, the track and the params are all in
  // place before SetActive lets the session start.
  auto object = Object::CreateInactive("Session");
  auto session = object->Add<GameSession>();
  session->SetStaticData(&notYet);
  session->SetTrack(track);
  session->SetParams(Params(GameMode::Career, {1, 2}));
  object->SetActive(true);
  Step();
  ASSERT_EQ(session->SessionState(), GameSession::State::WaitLoading);
  ASSERT_TRUE(session->InitializeTask().IsRunning());
  // An empty start menu scene is registered first, so that leaving the race finds a scene under
  // that name.
  world.Scenes().Register(std::string(Scenes::START_MENU), [](Scene&) {});
  auto manager = Object::Create("SessionManager")->Add<SessionManager>();
  manager->ExitSession();
  // No frame is run between ExitSession and these checks: the loading has to end inside the call,
  // not on some later step.
  EXPECT_FALSE(session->InitializeTask().IsRunning());
  EXPECT_EQ(session->SessionState(), GameSession::State::Undefined);
}

// The tutorial track forces the car stats of the player and of the bots; other races keep the cars' own.
TEST_F(GameSessionTest, TheTutorialTakesTheTracksStatsForThePlayerAndTheBots) {
  auto overrides = Object::Create("StatsOverride")->Add<StatsOverride>();
  // The middle entry is for the player but switched off, so it has to be passed over and its 0.9
  // must not show up. Full stat values are the fractions times 1000: the player's power of 0.25
  // reads 250 and the bot's 0.2 reads 200.
  overrides->overrides = {{.playerType = Type::LocalBot, .useOverride = true, .power = 0.2f, .nitro = 0.3f, .handling = 0.4f, .traction = 0.5f},
                          {.playerType = Type::LocalPlayer, .useOverride = false, .power = 0.9f},
                          {.playerType = Type::LocalPlayer, .useOverride = true, .power = 0.25f, .nitro = 0.5f, .handling = 0.75f, .traction = 1}};
  auto engine = [](const Ref<PlayerDataRoot>& root) { return root->Details()->CarState().GetFullStatValue(StatId::Engine); };
  auto tutorial = Run(Params(GameMode::FTUE, {1, 2}));
  ASSERT_EQ(Types(*tutorial), (std::vector<Type>{Type::LocalPlayer, Type::LocalBot}));
  const auto& player = tutorial->PlayerDatas()[0]->Details()->CarState();
  EXPECT_EQ(player.GetFullStatValue(StatId::Engine), 250) << "the first active entry for the player";
  EXPECT_EQ(player.GetFullStatValue(StatId::Nitro), 500);
  EXPECT_EQ(player.GetFullStatValue(StatId::Handling), 750);
  EXPECT_EQ(player.GetFullStatValue(StatId::Traction), 1000);
  EXPECT_EQ(engine(tutorial->PlayerDatas()[1]), 200);
  EXPECT_EQ(tutorial->PlayerDatas()[1]->Details()->CarState().GetFullStatValue(StatId::Traction), 500);
  Object::Destroy(tutorial->OwnerRef());
  Step();
  // The override object is still in the world during this race, so the game mode alone decides
  // that its entries are ignored.
  auto career = Run(Params(GameMode::Career, {1, 2}));
  EXPECT_NE(engine(career->PlayerDatas()[0]), 250) << "only the tutorial is forced";
  EXPECT_NE(engine(career->PlayerDatas()[1]), 200);
}

// The podium's own camera takes over: the race camera stops drawing the track beneath it.
TEST_F(GameSessionTest, TheResultScreenPutsTheRaceCameraAway) {
  auto cameraObject = Object::Create("RaceCamera");
  auto camera = cameraObject->Add<Camera>();
  // The race camera sits on the same object as the Camera it drives, so switching that one object
  // off stops both.
  cameraObject->Add<GameCamera>()->Setup(camera, {}, false);
  auto session = Run(Params(GameMode::PvP, {1, 2}));
  EXPECT_TRUE(cameraObject->ActiveSelf());
  session->ShowResultScreen();
  EXPECT_EQ(session->SessionState(), GameSession::State::ResultScreen);
  EXPECT_FALSE(cameraObject->ActiveSelf());
}

TEST_F(GameSessionTest, TheCountdownRunsFromMinusFiveAndLaunchesEveryCarOnOneStep) {
  auto session = Run(Params(GameMode::Career, {1, 2}));
  ASSERT_EQ(session->SessionState(), GameSession::State::WaitToStart);
  EXPECT_EQ(session->GetCurrentRaceTime(), GameSession::NO_RACE_TIME);
  // The time passed in is the start of the countdown, not of the race: given the present moment,
  // the race clock reads -5 and reaches 0 five seconds later.
  session->StartCountdown(Time::Now());
  EXPECT_EQ(session->SessionState(), GameSession::State::Countdown);
  EXPECT_NEAR(session->GetCurrentRaceTime(), -5, 1e-3);
  while (session->SessionState() == GameSession::State::Countdown) Step();
  EXPECT_EQ(session->SessionState(), GameSession::State::Race);
  // The launch falls on a whole step, so the clock may already be slightly past 0 when the state
  // changes, but not before it.
  EXPECT_GE(session->GetCurrentRaceTime(), 0);
  EXPECT_LT(session->GetCurrentRaceTime(), 0.05f);
  // No step is run after the state has changed, so every car must have been set running in the
  // same step that began the race.
  for (const auto& root : session->PlayerDatas()) EXPECT_EQ(root->Logic()->CurrentState(), CarLogic::State::Running);
}

TEST_F(GameSessionTest, AStartSlightlyBeyondTheCountdownIsTakenAndOneInThePastOrFarAheadReloads) {
  int reloads = 0;
  SessionManager::PlugReload([&] { ++reloads; });
  struct Case {
    double ahead;  // s, the start time against now
    // A start one second ago puts the clock at -4, still inside the countdown, and is taken. Six
    // seconds ago would put it at +1, with the race already under way, so the game reloads. Ahead
    // of now, 0.2 s is still accepted and 0.3 s is not, so the limit lies between them.
    bool taken;
  } cases[] = {{-1.0, true}, {0.0, true}, {0.2, true}, {0.3, false}, {-6.0, false}};
  for (const auto& c : cases) {
    auto session = Run(Params(GameMode::Career, {1}));
    // The counter runs on through all cases, so each case compares it with the value it had before
    // its own start.
    int before = reloads;
    session->StartCountdown(Time::Now() + c.ahead);
    EXPECT_EQ(session->SessionState() == GameSession::State::Countdown, c.taken) << c.ahead;
    EXPECT_EQ(reloads - before, c.taken ? 0 : 1) << c.ahead;
    Object::Destroy(session->OwnerRef());
    Step();
  }
  SessionManager::PlugReload({});
}

TEST_F(GameSessionTest, StarsCountOnlyWhileRacingAndCornersByTheirStars) {
  auto session = Run(Params(GameMode::Career, {1}));
  // The session still waits for its start here, so these stars are dropped, while the minigame
  // result and the corners below are recorded even before the race.
  session->AddStars(2);
  session->AddMinigameResult(0.876f);
  session->AddCorner(3);
  session->AddCorner(5);
  EXPECT_EQ(session->GetSessionScore().CollectedStars(), 0);
  // The fraction becomes a whole percentage by cutting off, not rounding: 0.876 gives 87, not 88.
  EXPECT_EQ(session->GetSessionScore().MissionData().at(MissionParameter::MinigameResult), 87);
  // Two corners were added with different stars, and just one of them counts as perfect.
  EXPECT_EQ(session->GetSessionScore().MissionData().at(MissionParameter::PerfectCorners), 1);
  EXPECT_EQ(session->GetSessionScore().MissionData().size(), 3u);
  session->StartCountdown(Time::Now());
  while (session->SessionState() == GameSession::State::Countdown) Step();
  session->AddStars(2);
  // Exactly 2, not 4: the stars given before the start were discarded, not kept back until the
  // race began.
  EXPECT_EQ(session->GetSessionScore().CollectedStars(), 2);
}

TEST_F(GameSessionTest, ABotStillDrivingFinishesHalfASecondOrMoreBehindThePlayer) {
  auto session = Run(Params(GameMode::Career, {1, 2}));
  session->StartCountdown(Time::Now());
  while (session->SessionState() == GameSession::State::Countdown) Step();
  Step(10);
  // After ten steps the bot is still far from the line, so its result is worked out from the
  // player's time of 60 s instead of being driven. It must land between 60.5 and 61 s, with 25 to
  // 39 stars.
  session->FinishBots(60);
  const auto& scores = session->GetSessionScore().Scores();
  // FinishBots is called directly and the local player has not finished, so the bot's score is the
  // only one in the list.
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_GE(scores[0].RaceTime, 60.5f);
  EXPECT_LE(scores[0].RaceTime, 61.0f);
  EXPECT_GE(scores[0].TotalStars, 25);
  EXPECT_LE(scores[0].TotalStars, 39);
  EXPECT_NE(session->PlayerDatas()[1]->Logic()->CurrentState(), CarLogic::State::Running) << "the bot is stopped";
}

// The local player's respawn behind the race's own fader: a car put back counts a crash as the screen
// comes back; one that finished while the screen went black is put nowhere and counts none, and the
// race camera follows it again either way.
TEST_F(GameSessionTest, ARespawnBehindTheFaderIsACrashOnlyForACarPutBack) {
  // The fader has to exist before the respawn, which hides the car's move behind it.
  InGameFader::Create();
  auto cameraObject = Object::Create("RaceCamera");
  auto camera = cameraObject->Add<GameCamera>();
  camera->Setup(Object::Create("Scene", cameraObject)->Add<Camera>(), {}, false);
  int crashes = 0;
  // Starting from the default hooks and replacing one leaves the rest of the feedback as it is in
  // a race. The new hook counts crashes and ignores the other mission parameters.
  auto hooks = ControlFeedbackSystem::DefaultHooks();
  hooks.recordMission = [&](MissionParameter p) { crashes += p == MissionParameter::Crashes; };
  ControlFeedbackSystem::SetHooks(hooks);
  // Declared after the counter, so it is destroyed before it: the hook that refers to the counter
  // is gone before the counter is.
  struct Restore {
    ~Restore() { ControlFeedbackSystem::SetHooks(ControlFeedbackSystem::DefaultHooks()); }
  } restore;  // also when an assertion ends the test early
  for (bool finishesInTheBlack : {false, true}) {
    auto session = Run(Params(GameMode::Career, {1}));
    session->StartCountdown(Time::Now());
    while (session->SessionState() == GameSession::State::Countdown) Step();
    // The car drives for a while first, so that it is running and has a position on the track
    // worth returning to.
    Step(60);
    auto car = session->PlayerDatas()[0]->Logic();
    ASSERT_EQ(car->CurrentState(), CarLogic::State::Running);
    float before = car->RelativeSplinePosition();
    // Both rounds share the counter, so it is cleared just before the respawn and anything counted
    // while driving is left out.
    crashes = 0;
    // No position is given, so the car is to come back where it was when asked, which is why its
    // place was read just before this call.
    car->Respawn(std::nullopt, nullptr);
    ASSERT_TRUE(InGameFader::Instance()->IsTransitioning()) << "the race's own fade";
    EXPECT_EQ(camera->CurrentState(), GameCamera::State::Static);
    // The fade is still under way at this point, so the car has already stopped racing by the time
    // the respawn would put it back.
    if (finishesInTheBlack) car->Stop();
    // The loop is bounded, so a fade that does not end fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 120 && InGameFader::Instance()->IsTransitioning(); ++i) Step();
    EXPECT_FALSE(InGameFader::Instance()->IsTransitioning());
    EXPECT_EQ(crashes, finishesInTheBlack ? 0 : 1) << finishesInTheBlack;
    EXPECT_FALSE(car->IsRespawning()) << finishesInTheBlack;
    EXPECT_EQ(camera->CurrentState(), GameCamera::State::Race) << finishesInTheBlack;
    // Only a car that was put back has a place to compare; the tolerance leaves room for what it
    // drives while the screen comes back.
    if (!finishesInTheBlack) EXPECT_NEAR(car->RelativeSplinePosition(), before, 0.05f) << "put back where it was read";
    Object::Destroy(session->OwnerRef());
    Step();
  }
}

}  // namespace
}  // namespace dravik::testing
