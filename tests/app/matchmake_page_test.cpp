// The matchmaking page in the whole game: a league run shows every racer as a row and as a standing
// driver, the selected car's tank, and holds the default frame rate while it is open; the qualifier
// races the first-time rival and two named drivers in starter cars, without a room.
#include <gtest/gtest.h>

#include <set>

#include "app/game_fixture.h"
#include "data/player/player_identity.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/overlay_messages.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "race/rooms/matchmake_page.h"
#include "race/session/game_session.h"
#include "race/session/player_data_root.h"
#include "server/core/fault_plan.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::testing {
namespace {

class MatchmakePageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Start(AccountKind::Veteran);
    ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }, 120));
    CloseEventPromo();
  }
  Ref<MatchmakePage> Page() const {
    return PageManager::HasInstance() ? PageManager::Instance()->GetPageFromStack<MatchmakePage>(PageIds::Overlay::MATCHMAKE)
                                      : Ref<MatchmakePage>();
  }
  std::optional<FramerateManager::Level> Held() const {
    return FramerateManager::Instance()->HeldBy(FramerateManager::Source::MatchMake);
  }
  void PressRace() {
    Ref<Object> race;
    for (auto& root : game->GetWorld().Scenes().Active().RootObjects())
      if (!race) race = root->FindDeep("RaceButton", false);
    ASSERT_TRUE(race);
    race->Get<ui::Button>()->Press();
  }
  std::optional<PlayerIdentity> Identity() {
    std::optional<PlayerIdentity> identity;
    ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical,
                                          Success<PlayerIdentity>([&](const PlayerIdentity& p) { identity = p; }), {});
    EXPECT_TRUE(RunUntil([&] { return identity.has_value(); }));
    return identity;
  }
};

TEST_F(MatchmakePageTest, ALeagueRunShowsEveryRacerStandingTheTankAndHoldsTheFrameRateWhileOpen) {
  auto identity = Identity();
  ASSERT_TRUE(identity);
  const auto* car = identity->FindCarState(identity->selectedCarID);
  ASSERT_TRUE(car);
  PressRace();
  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->IsMatching(); }));
  EXPECT_EQ(Held(), FramerateManager::Level::Default);
  EXPECT_TRUE(Page()->FuelShown());
  EXPECT_FALSE(OverlayMessages::Instance()->perkActivation->IsShowing()) << "no empty perk toast over the page";
  ASSERT_TRUE(RunUntil([&] { return Page()->FuelText() != "-"; }));
  // The tank as the server has it; the race itself has not taken its fuel yet.
  auto now = ConnectionManager::Instance()->ServerBackedTimestamp();
  EXPECT_EQ(Page()->FuelText(), fmt::format("{}/{}", car->fuel.GetCurrentValue(now), car->fuel.generatedMax));

  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->StatusKey() == "MENU_MATCHMAKE_LAUNCHING"; }, 90));
  auto view = Page()->DriverView();
  ASSERT_TRUE(view);
  EXPECT_EQ(Page()->RowNames().size(), 4u);
  ASSERT_EQ(view->Drivers().size(), 4u) << "one figure a racer";
  std::set<int32_t> slots;
  for (const auto& d : view->Drivers()) slots.insert(d.transformIndex);
  EXPECT_EQ(slots, (std::set<int32_t>{0, 1, 2, 3}));
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& d : view->Drivers())
      if (!d.visualization || !d.visualization->Initialized()) return false;
    return true;
  }, 10));
  for (const auto& d : view->Drivers()) {
    EXPECT_EQ(d.visualization->StreamingError(), std::nullopt);
    EXPECT_EQ(d.visualization->ActiveAnimation(), DriverVisualization::ANIM_MATCHMAKING);
  }

  // The start fade pops the page: figures, rows and the held rate go with it.
  ASSERT_TRUE(RunUntil([&] { return !Page(); }, 30));
  EXPECT_EQ(Held(), std::nullopt);
  EXPECT_TRUE(view->Drivers().empty());
}

// Every ghost download fails: the first failure ends the run with the error panel, and the downloads
// still queued fail after the run and its task are gone. Nothing of the stopped run may be written
// then (the sanitizers watch), and the next run starts clean.
TEST_F(MatchmakePageTest, GhostDownloadsFailingAfterTheRunEndedTouchNothingOfIt) {
  game->Server()->Faults().Add({.kind = server::Fault::Kind::HttpStatus, .path = std::string(server::GHOST_FAULT_PATH),
                                .code = 500, .times = -1});
  PressRace();
  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->ErrorShown(); }, 90));
  EXPECT_FALSE(Page()->IsMatching());
  RunUntil([] { return false; }, 5);  // the rest of the downloads fail meanwhile
  EXPECT_TRUE(Page()->ErrorShown());
  EXPECT_FALSE(Page()->IsMatching());

  game->Server()->Faults().Clear();
  Page()->OnClick_Cancel();
  ASSERT_TRUE(RunUntil([&] { return !Page() && MenuUsable(); }, 10));
  PressRace();
  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->StatusKey() == "MENU_MATCHMAKE_LAUNCHING"; }, 90));
  EXPECT_FALSE(Page()->ErrorShown());
}

// A cancel while the run waits for the server takes the request out of the queue: it is not
// answered, and the next run asks again.
TEST_F(MatchmakePageTest, CancellingTakesThePendingRequestOutOfTheQueue) {
  game->Server()->Faults().Add({.kind = server::Fault::Kind::Delay, .path = std::string(api::endpoint::RACE_MATCHMAKE),
                                .delaySeconds = 3});
  PressRace();
  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->PendingCall() != -1 && Page()->StatusKey() == "MENU_MATCHMAKE_GET_PARAMS"; }, 30));
  int32_t call = Page()->PendingCall();
  ASSERT_TRUE(ConnectionManager::Instance()->IsQueued(call));
  Page()->OnClick_Cancel();
  EXPECT_FALSE(ConnectionManager::Instance()->IsQueued(call));
  ASSERT_TRUE(RunUntil([&] { return !Page() && MenuUsable(); }, 10));
  PressRace();
  ASSERT_TRUE(RunUntil([&] { return Page() && Page()->StatusKey() == "MENU_MATCHMAKE_LAUNCHING"; }, 90));
  EXPECT_EQ(Page()->PendingCall(), -1);
}

TEST_F(MatchmakePageTest, TheQualifierRacesTheRivalAndTwoNamedDriversInStarterCarsWithoutARoom) {
  auto page = PageManager::Require().Push<MatchmakePage>(PageIds::Overlay::MATCHMAKE);
  ASSERT_TRUE(page);
  page->StartMatchmaking(true, 2);
  EXPECT_FALSE(page->FuelShown());
  EXPECT_FALSE(page->CancelShown());
  ASSERT_TRUE(RunUntil([&] { return page && page->StatusKey() == "MENU_MATCHMAKE_LAUNCHING"; }, 30));
  auto names = page->RowNames();
  ASSERT_EQ(names.size(), 4u);
  // The bots fill the rows from the last to the first: the rival, first of them, takes the last row.
  EXPECT_EQ(names[1], LocalizationHelper::Find("FTUE_BOT_NAME_2_QUALIFIER_2"));
  EXPECT_EQ(names[2], LocalizationHelper::Find("FTUE_BOT_NAME_1_QUALIFIER_2"));
  EXPECT_EQ(names[3], LocalizationHelper::Find("NPC_OPPONENT_1_NAME"));
  EXPECT_FALSE(RoomManager::Require().IsMultiplayerSession());

  ASSERT_TRUE(RunUntil([] { return GameSession::HasInstance() && GameSession::Instance()->PlayerDatas().size() == 4; }, 60));
  std::map<std::string, std::string> cars;  // racer name to car
  for (const auto& racer : GameSession::Instance()->PlayerDatas())
    if (racer && racer->Details() && !racer->Details()->IsLocalPlayer())
      cars[racer->Details()->PlayerName()] = racer->Details()->CarID();
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_EQ(cars[names[3]], "KESTREL_DUNE") << "the rival's own car";
  const std::set<std::string> starters{"DRAVIK_BASIC", "VESPER_SCOUT", "MARROW_CRAWLER"};
  EXPECT_TRUE(starters.contains(cars[names[1]])) << cars[names[1]];
  EXPECT_TRUE(starters.contains(cars[names[2]])) << cars[names[2]];
  EXPECT_NE(cars[names[1]], cars[names[2]]);
}

}  // namespace
}  // namespace dravik::testing
