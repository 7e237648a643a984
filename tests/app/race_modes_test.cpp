// Races of the game modes that have no screen of their own in a script, played whole in this process
// against the local server on a virtual clock: launched as their screens launch them, counted down after
// a tap, driven by the scripted driver to the line, submitted, and ended on the result screen.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/game_fixture.h"
#include "career/events/event_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/selectable.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "race/session/career_progress_helper.h"
#include "race/session/session_manager.h"
#include "race/ftue/ftue_manager.h"
#include "race/hud/pause_hud.h"
#include "race/session/game_session.h"
#include "race/session/player_data_root.h"
#include "toolbox/debug/script_hooks.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik::testing {
namespace {

class RaceModesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Start(AccountKind::Veteran);
  }
  static bool InState(GameSession::State state) {
    return GameSession::HasInstance() && GameSession::Instance()->SessionState() == state;
  }

  int64_t SoftCurrencyOnServer() {
    std::optional<int64_t> soft;
    ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical, Success<PlayerIdentity>([&](const PlayerIdentity& p) {
                                            soft = p.GetResourceCount(ResourceType::SoftCurrency);
                                          }),
                                          {});
    EXPECT_TRUE(RunUntil([&] { return soft.has_value(); }));
    return soft.value_or(-1);
  }
  std::vector<server::SeenRequest> Seen(std::string_view path) const {
    std::vector<server::SeenRequest> out;
    for (auto& s : game->Server()->Seen())
      if (s.path == path) out.push_back(s);
    return out;
  }
  std::optional<PlayerIdentity> FetchIdentity() {
    std::optional<PlayerIdentity> identity;
    ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical,
                                          Success<PlayerIdentity>([&](const PlayerIdentity& p) { identity = p; }), {});
    EXPECT_TRUE(RunUntil([&] { return identity.has_value(); }));
    return identity;
  }
  Ref<Object> FindObject(std::string_view name) const {
    auto& scenes = game->GetWorld().Scenes();
    std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
    for (auto* scene : scenes.Loaded())
      for (auto& r : scene->RootObjects()) roots.push_back(r);
    for (auto& root : roots)
      if (auto found = root->FindDeep(name, false)) return found;
    return {};
  }

  // The amount of a reward row of the result screen, filled while its page is still closed.
  std::string RewardText(const char* row) const {
    auto& scenes = game->GetWorld().Scenes();
    std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
    for (auto* scene : scenes.Loaded())
      for (auto& r : scene->RootObjects()) roots.push_back(r);
    for (auto& root : roots)
      if (auto found = root->FindDeep(row))
        if (auto amount = found->FindDeep("Amount"))
          if (auto text = amount->Get<ui::Text>()) return text->GetText();
    return {};
  }

};

TEST_F(RaceModesTest, AnEventRaceWhoseResultLosesItsAnswerTwiceIsShownOnceAndPaidOnce) {
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  auto& events = EventManager::Require();
  bool fetched = false;
  events.GetEvents([&](const std::vector<DataEvent>*) { fetched = true; });
  ASSERT_TRUE(RunUntil([&] { return fetched && events.CurrentEvents() && !events.CurrentEvents()->empty(); }));
  const DataEvent* event = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (auto& e : *events.CurrentEvents())
      if (auto* latest = events.GetLatestData(e.id); latest && latest->CurrentPhase()) event = &e;
    return event != nullptr;
  }, 5));
  DataEventPhase phase = *events.GetLatestData(event->id)->CurrentPhase();
  const auto* track = event->parameters.GetTrackParams(phase.id);
  ASSERT_TRUE(track);
  int64_t softBefore = SoftCurrencyOnServer();

  std::optional<bool> started;
  events.StartRace(FtueManager::Require().SelectedCarId(), track, *event, phase, [&](bool ok) { started = ok; });
  ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
  ASSERT_TRUE(*started);
  ASSERT_TRUE(RunUntil([&] { return game->GetWorld().Scenes().ActiveName() == track->trackId; }));
  auto starts = Seen("v1/api/race/start");
  ASSERT_EQ(starts.size(), 1u);

  // The server applies the result, then the connection drops before its answer, twice: the request layer
  // sends the same numbered call again and the third gets the stored answer.
  game->Server()->Faults().Add({.kind = server::Fault::Kind::DropAfterCall, .path = "v1/api/race/submit", .times = 2});
  DriveToTheLine();
  ASSERT_TRUE(RunUntil([] { return InState(GameSession::State::ResultScreen); }, 60));
  auto submits = Seen("v1/api/race/submit");
  ASSERT_EQ(submits.size(), 3u);
  for (auto& s : submits) EXPECT_EQ(s.sequence, submits[0].sequence);
  EXPECT_EQ(submits[0].status, 0);
  EXPECT_EQ(submits[1].status, 0);
  EXPECT_TRUE(submits[2].replayed);
  EXPECT_NE(submits[0].body.find("EVENT"), std::string::npos) << submits[0].body;

  // The rewards page shows what the server granted, once.
  std::string shown = RewardText("Reward_SOFT_CURRENCY");
  int64_t softAfter = SoftCurrencyOnServer();
  EXPECT_GT(softAfter, softBefore);
  EXPECT_EQ(shown, fmt::format("+{}", softAfter - softBefore));
  RunUntil([] { return false; }, 3);
  EXPECT_EQ(Seen("v1/api/race/submit").size(), 3u) << "nothing sent again";
  EXPECT_EQ(SoftCurrencyOnServer(), softAfter);
}

TEST_F(RaceModesTest, ACareerMissionCarriesItsIdEveryRacerGetsATimeAndContinueLeadsBackToTheCareer) {
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
  const auto& career = LoginManager::Instance()->StaticData().Blob().CareerData();
  ASSERT_FALSE(career.empty());
  ASSERT_FALSE(career[0].missions.empty());
  auto identity = FetchIdentity();
  ASSERT_TRUE(identity);
  // As the career page does before it offers a mission.
  CareerProgressHelper::SetContent(career, identity->career);
  DataCareerMission mission = career[0].missions[0];
  std::optional<bool> started;
  SessionManager::Require().InitializeCareerSession(mission, {}, {}, [&](bool ok) { started = ok; });
  ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
  ASSERT_TRUE(*started);
  auto starts = Seen("v1/api/race/start");
  ASSERT_EQ(starts.size(), 1u);
  for (const auto& field :
       {fmt::format("gameModeParameter={}", mission.missionId), fmt::format("trackId={}", mission.trackId),
        std::string("gameMode=CAREER"), fmt::format("carId={}", identity->selectedCarID)})
    EXPECT_NE(starts[0].query.find(field), std::string::npos) << field << " in " << starts[0].query;

  DriveToTheLine();
  // The result goes to the server once the racers close behind have had their time to cross.
  RunUntil([] { return false; }, 2.3f);
  EXPECT_TRUE(Seen("v1/api/race/submit").empty()) << "sent before the lag compensation";
  ASSERT_TRUE(RunUntil([&] { return !Seen("v1/api/race/submit").empty(); }, 3));
  ASSERT_TRUE(RunUntil([] { return InState(GameSession::State::ResultScreen); }, 30));
  const auto& scores = GameSession::Instance()->GetSessionScore().Scores();
  ASSERT_GE(scores.size(), 2u);
  float mine = -1;
  for (auto& score : scores) {
    EXPECT_GT(score.RaceTime, 0) << score.Name() << ": every racer has a time of its own";
    if (score.Details && score.Details->IsLocalPlayer()) mine = score.RaceTime;
  }
  EXPECT_GT(mine, 0);
  // On the podium the cars are displays: their logic has ended and steps no more.
  RunUntil([] { return false; }, 1);
  for (const auto& racer : GameSession::Instance()->PlayerDatas())
    if (racer && racer->Logic())
      EXPECT_EQ(racer->Logic()->CurrentState(), CarLogic::State::Ended) << racer->Owner().Name();

  // Past the podium to the rewards, then on to the menu; the fade back clears once its camera stands.
  std::vector<bool> readyAtClear;
  auto fades = FullScreenFader::onFadePhase.Add([&](FadePhase phase) {
    if (phase == FadePhase::FromBlack && MainTabs::HasInstance()) readyAtClear.push_back(MainTabs::Initialized());
  });
  for (const char* button : {"ToRewards", "ReturnToMenu"}) {
    Ref<Object> found;
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(found = FindObject(button)); }, 10)) << button;
    found->Get<ui::Button>()->Press();
    Frame();
  }
  ASSERT_TRUE(RunUntil([&] { return MenuUsable() && SessionHelpers::IsPageOpen("OVERLAY_CAREER"); }, 30));
  FullScreenFader::onFadePhase.Remove(fades);
  EXPECT_EQ(readyAtClear, (std::vector<bool>{true}));
}

TEST_F(RaceModesTest, AReloadInAPausedRaceLeavesThePauseOfTheNextRaceWorking) {
  // A career race up to its running state, as the career page launches it.
  auto raceUnderWay = [&] {
    ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
    const auto& career = LoginManager::Instance()->StaticData().Blob().CareerData();
    ASSERT_FALSE(career.empty());
    auto identity = FetchIdentity();
    ASSERT_TRUE(identity);
    CareerProgressHelper::SetContent(career, identity->career);
    std::optional<bool> started;
    SessionManager::Require().InitializeCareerSession(career[0].missions[0], {}, {}, [&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    ASSERT_TRUE(*started);
    ASSERT_TRUE(RunUntil([] { return InState(GameSession::State::WaitToStart) && SessionHelpers::HasFaded(); }));
    Touch(InputEventKind::FingerDown, Vec2(0.5f));
    Frame();
    Touch(InputEventKind::FingerUp, Vec2(0.5f));
    ASSERT_TRUE(RunUntil([] { return InState(GameSession::State::Race); }, 20));
  };
  // The pause button, pressed as a finger does; then whether the race clock stands.
  auto pauseStopsTheRace = [&] {
    Ref<Object> button;
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(button = FindObject("ButtonPause")); }, 5));
    if (!button) return false;
    button->Get<ui::Button>()->Press();
    Frame();
    float before = GameSession::Instance()->GetCurrentRaceTime();
    RunUntil([] { return false; }, 1);
    return Time::Scale() == 0 && GameSession::Instance()->GetCurrentRaceTime() == before;
  };

  raceUnderWay();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(pauseStopsTheRace());
  SessionHelpers::ReloadGame();
  EXPECT_FALSE(PauseHUD::GamePaused()) << "the reload forgets the pause";
  EXPECT_EQ(Time::Scale(), 1);
  raceUnderWay();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(pauseStopsTheRace()) << "the pause of the next race stops it";
}

}  // namespace
}  // namespace dravik::testing
