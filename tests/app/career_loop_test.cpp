// The career and the event manager in the running game against the local server: won missions leave
// their reward to claim and the next mission active, and an opening dialogue plays once, all still so
// after a restart; an empty tank stops a mission launch before any ghost is asked for; an event phase
// that ends while a screen listens is heard within about a second, after which the event's race starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "career/events/event_manager.h"
#include "career/map/career_page.h"
#include "data/api/catalogue.h"
#include "data/api/requests/race.h"
#include "data/player/player_identity.h"
#include "engine/core/time.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "server/core/fault_plan.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/settings/settings.h"

namespace dravik::testing {
namespace {

class EventScreen : public Component {
 public:
  struct Heard {
    double at;  // game seconds
    EventState state;
    std::string phase;
  };
  void OnRefresh(EventState state, const DataEventPlayerState*, const DataEventPhase* phase) {
    heard.push_back({Time::Realtime(), state, phase ? phase->id : ""});
  }
  std::vector<Heard> heard;
};

class CareerLoopTest : public GameTest {
 protected:
  const PlayerIdentity& Identity() {
    auto* identity = TryGetCache<PlayerIdentity>();
    EXPECT_NE(identity, nullptr);
    return *identity;
  }
  int32_t Fuel() { return Identity().GetActiveCarState().fuel.GetCurrentValue(ConnectionManager::ServerTime()); }

  void StartRace(GameMode mode, std::string parameter) {
    bool answered = false;
    ServerAPI::API_PostRaceStart(
        {.carId = Identity().selectedCarID,
         .trackId = "track_Desert",
         .gameMode = mode,
         .gameModeParameter = std::move(parameter)},
        Success<answer::RaceStart>([&](const answer::RaceStart&) { answered = true; }),
        ErrorCallback([&](int code, const std::string&) { ADD_FAILURE() << "race start refused: " << code; }));
    EXPECT_TRUE(RunUntil([&] { return answered; }));
  }
  // A mission raced and won, as the race reports it.
  void WinMission(const std::string& missionId) {
    StartRace(GameMode::Career, missionId);
    request::RaceResult won{
        .trackId = "track_Desert", .gameMode = GameMode::Career, .gameModeParameter = missionId, .ghostBinaryData = "AAEC"};
    won.playerData.racePosition = 1;
    won.playerData.raceTime = 60000;
    bool paid = false;
    ServerAPI::API_PostRaceResults(won, Success<answer::RaceResult>([&](const answer::RaceResult&) { paid = true; }));
    EXPECT_TRUE(RunUntil([&] { return paid; }));
  }
  Ref<CareerPage> OpenCareer() {
    auto career = PageManager::Require().Push<CareerPage>(PageIds::Overlay::CAREER);
    EXPECT_TRUE(career && RunUntil([&] { return career->Ready(); }));
    return career;
  }
  // The career entry's news badge on the main page.
  Ref<AttentionMarkerItem> CareerMarker() {
    auto& scenes = game->GetWorld().Scenes();
    for (auto* scene : scenes.Loaded())
      for (auto& root : scene->RootObjects())
        if (auto button = root->FindDeep("CareerButton", false))
          for (auto& item : button->GetAllInChildren<AttentionMarkerItem>(true)) return item;
    return {};
  }
  static bool CareerNewsStored() {
    auto manager = AttentionMarkerManager::Instance();
    if (!manager || !manager->Storage()) return false;
    return std::ranges::any_of(manager->Storage()->markers, [](const AttentionData& m) {
      return m.Category() == AttentionCategory::Feature && std::ranges::find(m.Ids(), "CAREER") != m.Ids().end();
    });
  }
  UIMissionBlock::MissionState StateOf(const std::string& missionId) {
    auto badge = CareerMissionBlocks::GetMissionBlock(missionId);
    EXPECT_TRUE(badge) << missionId;
    return badge ? badge->State() : UIMissionBlock::MissionState::Undefined;
  }
};

using MissionState = UIMissionBlock::MissionState;

TEST_F(CareerLoopTest, AWonMissionsRewardIsClaimedTheNextIsActiveAndItsWordsPlayOnceAcrossARestart) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
  WinMission("E1_M1");
  WinMission("E1_M2");  // its crate waits to be claimed
  // News of the career waits on its entry until the map is opened.
  ASSERT_TRUE(RunUntil([] { return AttentionMarkerManager::Instance() && AttentionMarkerManager::Instance()->Started(); }));
  AttentionMarkerManager::Instance()->AddAttentionTarget({AttentionCategory::Feature, "CAREER", attention::LOC_TAG_NEW, attention::PRIORITY_FEATURE});
  auto marker = CareerMarker();
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->ShowsFeature());
  auto career = OpenCareer();
  ASSERT_TRUE(career);
  EXPECT_FALSE(CareerNewsStored());
  EXPECT_EQ(StateOf("E1_M1"), MissionState::Completed);
  EXPECT_EQ(StateOf("E1_M2"), MissionState::Unclaimed);
  EXPECT_EQ(StateOf("E1_M3"), MissionState::Active);
  EXPECT_EQ(StateOf("E2_M1"), MissionState::Locked);

  game->Server()->ClearSeen();
  CareerMissionBlocks::GetMissionBlock("E1_M2")->OnClick_Select();
  EXPECT_EQ(StateOf("E1_M2"), MissionState::Claiming);
  ASSERT_TRUE(RunUntil([&] { return StateOf("E1_M2") != MissionState::Claiming; }));
  EXPECT_EQ(StateOf("E1_M2"), MissionState::Completed);
  EXPECT_EQ(Calls(api::endpoint::CAREER_REWARD_CLAIM), 1);
  // The crate is revealed on the reward page, which the player then leaves.
  EXPECT_TRUE(RunUntil([] { return PageManager::TopmostPageId() == PageIds::Popup::LOOTBOX; }, 2));
  for (int i = 0; i < 3 && PageManager::TopmostPageId() != PageIds::Overlay::CAREER; ++i) {
    PageManager::Require().ClosePage(*PageManager::Require().TopmostPage());
    RunUntil([] { return false; }, 0.5f);
  }
  ASSERT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::CAREER);

  // The active mission's words on the first tap only.
  CareerMissionBlocks::GetMissionBlock("E1_M3")->OnClick_Select();
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Popup::MENTOR);
  PageManager::Require().ClosePage(*PageManager::Require().TopmostPage());
  RunUntil([] { return false; }, 0.5f);
  CareerMissionBlocks::GetMissionBlock("E1_M3")->OnClick_Select();
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::CAREER);

  // Quit and start again on the same data.
  PinGraphicsDriver();
  game.reset();
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
  ASSERT_TRUE(RunUntil([] { return AttentionMarkerManager::Instance() && AttentionMarkerManager::Instance()->Storage(); }));
  EXPECT_FALSE(CareerNewsStored()) << "the seen news stays seen";
  career = OpenCareer();
  ASSERT_TRUE(career);
  EXPECT_EQ(StateOf("E1_M2"), MissionState::Completed);
  EXPECT_EQ(StateOf("E1_M3"), MissionState::Active);
  CareerMissionBlocks::GetMissionBlock("E1_M3")->OnClick_Select();
  EXPECT_TRUE(career->Popover()->Owner().ActiveInHierarchy());
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::CAREER);

  // A tap on a locked mission while the race is being prepared ends that launch: no race starts.
  auto sheet = career->Popover();
  game->Server()->ClearSeen();
  sheet->OnClick_Race();
  ASSERT_TRUE(sheet->Launching());
  CareerMissionBlocks::GetMissionBlock("E2_M1")->OnClick_Select();
  EXPECT_FALSE(sheet->Launching());
  EXPECT_EQ(sheet->MissionData().missionId, "E2_M1");
  EXPECT_FALSE(sheet->raceButton->IsInteractable());
  RunUntil([] { return false; }, 3);
  EXPECT_TRUE(InScene(SessionHelpers::MAIN_MENU_SCENE));
  EXPECT_EQ(Calls(api::endpoint::RACE_START), 0);
}

TEST_F(CareerLoopTest, AnEmptyTankOpensNoFuelAndAsksForNoGhost) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
  // The fuel-free first mission won, then the active car's fuel spent on race starts.
  ASSERT_EQ(Identity().career.currentMission, "E1_M1");
  WinMission("E1_M1");
  for (int spent = 0, tank = Fuel(); spent < tank; ++spent) StartRace(GameMode::PvP, "");

  auto career = OpenCareer();
  ASSERT_TRUE(career);
  auto mission = Identity().career.currentMission;
  Settings::SetLatestCareerDialog(mission);  // its words were heard before
  auto badge = CareerMissionBlocks::GetMissionBlock(mission);
  ASSERT_TRUE(badge);
  badge->OnClick_Select();
  auto sheet = career->Popover();
  ASSERT_TRUE(sheet && sheet->Owner().ActiveInHierarchy());
  ASSERT_FALSE(sheet->MissionData().ignoreFuel);

  game->Server()->ClearSeen();
  sheet->OnClick_Race();
  ASSERT_TRUE(RunUntil([&] { return PageManager::TopmostPageId() == PageIds::Overlay::NO_FUEL; }, 10));
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(Calls(api::endpoint::RACE_GHOST_FIND), 0);
  EXPECT_EQ(Calls(api::endpoint::RACE_START), 0);
  EXPECT_FALSE(sheet->Launching());
  EXPECT_TRUE(sheet->raceButton->IsInteractable());
  EXPECT_TRUE(InScene(SessionHelpers::MAIN_MENU_SCENE));
}

TEST_F(CareerLoopTest, AnOpponentsRunThatDoesNotReadIsToldAndThePlayerStaysOnTheMap) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  auto career = OpenCareer();
  ASSERT_TRUE(career);
  auto mission = Identity().career.currentMission;
  Settings::SetLatestCareerDialog(mission);
  auto badge = CareerMissionBlocks::GetMissionBlock(mission);
  ASSERT_TRUE(badge);
  badge->OnClick_Select();
  auto sheet = career->Popover();
  ASSERT_TRUE(sheet && sheet->Owner().ActiveInHierarchy());

  game->Server()->Faults().Add(
      {.kind = server::Fault::Kind::Garbled, .path = std::string(server::GHOST_FAULT_PATH), .info = "not a ghost", .times = -1});
  game->Server()->ClearSeen();
  sheet->OnClick_Race();
  ASSERT_TRUE(RunUntil([&] { return PageManager::TopmostPageId() == PageIds::Popup::CONFIRMATION; }, 20));
  auto notice = PageManager::Instance()->TopmostPage();
  ASSERT_TRUE(notice);
  auto texts = notice->Owner().GetAllInChildren<TextLocalized>(false);
  EXPECT_TRUE(std::ranges::any_of(texts, [](const auto& t) { return t && t->Key() == "RACE_GHOST_UNREADABLE_DESC"; }));
  EXPECT_EQ(Calls(api::endpoint::RACE_START), 0);
  EXPECT_FALSE(sheet->Launching());
  EXPECT_TRUE(sheet->raceButton->IsInteractable());
  EXPECT_TRUE(InScene(SessionHelpers::MAIN_MENU_SCENE));
  EXPECT_TRUE(PageManager::Require().IsStacked(*career)) << "the map stays under the notice";
}

TEST_F(CareerLoopTest, APhaseEndIsHeardWithinASecondAndTheEventRaceStarts) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  CloseEventPromo();
  auto& events = EventManager::Require();
  bool fetched = false;
  events.GetEvents([&](const std::vector<DataEvent>* list) { fetched = list != nullptr; });
  ASSERT_TRUE(RunUntil([&] { return fetched; }));
  auto* event = events.GetEvent("DUNE_RUSH");
  ASSERT_TRUE(event && event->phases.size() >= 2);
  auto end = event->phases[0].endTime;

  // The server's clock a few seconds before the first phase ends, then walking with the game's.
  auto& serverClock = game->Server()->Clock();
  double since = Time::Realtime();
  auto keepStep = [&] { serverClock.Set(end - 3 + static_cast<int64_t>(Time::Realtime() - since)); };
  keepStep();
  bool answered = false;  // an answer brings the server's time
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical,
                                        Success<PlayerIdentity>([&](const PlayerIdentity&) { answered = true; }), {});
  ASSERT_TRUE(RunUntil([&] {
    keepStep();
    return answered;
  }));
  ASSERT_LT(ConnectionManager::ServerTime(), end);
  ASSERT_GT(ConnectionManager::ServerTime(), end - 10);
  auto screen = Object::Create("EventScreen")->Add<EventScreen>();
  events.RegisterEventHandler("DUNE_RUSH", Bind(screen.Get(), &EventScreen::OnRefresh));
  ASSERT_FALSE(screen->heard.empty());
  ASSERT_EQ(screen->heard.back().phase, event->phases[0].id);

  // The scan has noticed the end once the first phase is claimable or no longer the active one.
  auto& first = event->phases[0].id;
  auto noticed = [&] {
    auto* latest = events.GetLatestData("DUNE_RUSH");
    return latest && latest->CurrentPhase() && (latest->CurrentPhase()->id != first || latest->PhaseClaimable());
  };
  ASSERT_FALSE(noticed());
  std::optional<double> passed, seen;
  RunUntil(
      [&] {
        keepStep();
        if (!passed && ConnectionManager::ServerTime() >= end) passed = Time::Realtime();
        if (!seen && noticed()) seen = Time::Realtime();
        return seen.has_value();
      },
      10);
  ASSERT_TRUE(passed && seen);
  EXPECT_GE(*seen, *passed);
  EXPECT_LE(*seen - *passed, 1.0 + 2 * FRAME);
  // The listening screen heard it in the same frame.
  EXPECT_TRUE(std::ranges::any_of(screen->heard, [&](auto& h) { return h.at == *seen && h.state == EventState::Ongoing; }));
  auto* latest = events.GetLatestData("DUNE_RUSH");
  ASSERT_TRUE(latest && latest->CurrentPhase());

  // The race of the phase now active, in the player's car, against the phase's ghosts.
  auto phase = *latest->CurrentPhase();
  auto* track = event->parameters.GetTrackParams(phase.id);
  ASSERT_TRUE(track);
  auto trackParams = *track;
  game->Server()->ClearSeen();
  std::optional<bool> started;
  events.StartRace(Identity().selectedCarID, &trackParams, *event, phase, [&](bool ok) { started = ok; });
  ASSERT_TRUE(RunUntil(
      [&] {
        keepStep();
        return started.has_value() && (!*started || InScene(trackParams.trackId));
      },
      60));
  EXPECT_TRUE(*started);
  EXPECT_TRUE(InScene(trackParams.trackId));
  EXPECT_EQ(Calls(api::endpoint::RACE_GHOST_FIND), 1);
}

}  // namespace
}  // namespace dravik::testing
