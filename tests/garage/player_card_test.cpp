// The player card and the full-screen car view: another opening drops the late answers of the last
// and its driver, the cars sort four ways and step round, a second card reuses the tiles, the own card
// asks the league only with the league open; the car view stops its load when closed and takes the
// latest car.
#include <gtest/gtest.h>

#include <thread>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "garage/card/player_card_page.h"
#include "garage/carviews/standalone_car_view.h"
#include "garage/carviews/ui_victory_point_info.h"
#include "garage/garage_fixture.h"
#include "toolbox/localization/text_localized.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik::testing {
namespace {

// A card as the server writes it: a name and cars (id, rank, matchmaking rank).
std::string CardJson(const std::string& name, const std::vector<std::tuple<std::string, int, int>>& cars,
                     bool team = false) {
  // The text is joined by hand, so a name or id holding a quote or backslash would break the JSON.
  // An empty car list still gives a valid "cars":[].
  std::string list;
  for (auto& [id, rank, trophies] : cars) {
    if (!list.empty()) list += ",";
    // Doubled braces are literal ones for fmt. The car's own object is left open here, so the
    // optional matchmakingRank can follow the fuel; the closing brace is added after it. The id
    // serves both the car and its fuel.
    list += fmt::format(R"({{"id":"{}","rank":{},"fuel":{{"id":"{}","value":5,"generatedMax":5,"epoch":0,"generatedValue":1,"interval":60}})", id, rank, id);
    // Zero trophies leave the key out altogether, so such a car arrives without a matchmaking rank
    // rather than with a rank of 0.
    if (trophies > 0) list += fmt::format(R"(,"matchmakingRank":{})", trophies);
    list += "}";
  }
  // The block begins with its own comma because it follows the cars array directly. It goes into
  // the final format call as an argument, so fmt does not parse its braces and they stay single.
  // Its one member is inactive, which is where a count of "0/20" comes from.
  std::string teamJson =
      team ? R"(,"teamsTrack":{"teamProgress":{"boardProgress":{"teamId":1,"season":1,"round":1,"tierId":1,"boardId":1}},)"
             R"("teamContent":{"id":7,"name":"Dust","teamIcon":{"id":"TEAM_ICON_FLAME","backgroundColorData":{"r":1,"g":2,"b":3}},)"
             R"("maxSize":20,"members":[{"id":1,"publicId":"x","name":"X","role":"LEADER","active":false}]},)"
             R"("memberPermissions":{"canEdit":false}})"
           : "";
  return fmt::format(R"({{"playerName":"{}","avatar":{{"gender":"MALE"}},"cars":[{}]{}}})", name, list, teamJson);
}

// Gives the localization key instead of the shown text, so a check does not depend on a
// translation. A null text, or one without a TextLocalized beside it, gives an empty string.
std::string Key(const Ref<ui::Text>& text) {
  auto label = text ? text->Owner().Get<TextLocalized>() : Ref<TextLocalized>();
  return label ? label->Key() : std::string();
}

// Holds one card page and one car view for each test, with a queue of scripted card answers. Tests
// queue an answer, open or re-initialize the card, then run frames until its state says the answer
// was taken.
class PlayerCardTest : public GarageTest {
 protected:
  PlayerCardTest() {
    card = Page::Create<PlayerCardPage>({.id = std::string(PageIds::Overlay::PLAYER_CARD), .type = PageType::Fullscreen});
    view = Page::Create<StandaloneCarView>(
        {.id = std::string(PageIds::Overlay::STANDALONE_CAR_VIEW), .type = PageType::Fullscreen});
    // With this one-row table FORMAT_EMPTY resolves to its first argument alone, so a formatted
    // player name can be compared as plain text.
    LocalizationHelper::LoadTable(Language::English, "KEY,en\nFORMAT_EMPTY,{0}\n");
    LogInFully();
  }
  // Queues one more answer for the card endpoint. The delay is a real sleep inside the handler,
  // not game time, so it keeps the request open while the test steps frames.
  void Answer(const std::string& body, double delaySeconds = 0) {
    cards.push_back([body, delaySeconds](const Recorded&, Reply& res) {
      if (delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
      res.SetContent(body, "application/json");
    });
    // The handlers not used yet, in turn.
    auto used = std::min(Received("/v1/api/player/card").size(), cards.size());
    Script("/v1/api/player/card", std::vector<Handler>(cards.begin() + static_cast<std::ptrdiff_t>(used), cards.end()));
  }
  // Returns straight after the push, with the request still to be answered; a test that needs the
  // content waits on Shown() itself.
  Ref<PlayerCardPage> Open(const std::string& publicId) {
    auto page = pages->Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD, publicId);
    EXPECT_TRUE(page);
    return page;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> ids;
    for (auto& item : card->UnlockedCars()) ids.push_back(item->CarData().id);
    return ids;
  }
  // Both outcomes with data count, with or without a team. Loading and Error do not, so waiting on
  // this for a card that fails runs into the time limit.
  bool Shown() const {
    auto s = card->State();
    return s == PlayerCardPage::DataState::Data || s == PlayerCardPage::DataState::DataNoTeam;
  }
  static std::string Top() { return PageManager::TopmostPageId(); }
  // A card without a driver root counts as having no driver, so this can be asked at any stage of
  // the page.
  size_t DriversStanding() const { return card->DriverRoot() ? card->DriverRoot()->ChildCount() : 0; }

  Ref<PlayerCardPage> card;
  Ref<StandaloneCarView> view;
  // Keeps the used handlers too: Answer finds the unused ones by position, so removing entries
  // from the front would shift its count.
  std::vector<Handler> cards;
};

TEST_F(PlayerCardTest, AnAnswerForAnEarlierOpeningIsDroppedAndOneDriverStandsAtATime) {
  // The first player's answer comes while the card already shows the second; the second's is slow.
  Answer(CardJson("First", {{"DRAVIK_BASIC", 1, 0}}));
  // The delay leaves a stretch in which the first answer is done and the second is not, and the
  // Loading check below needs that stretch.
  Answer(CardJson("Second", {{"KESTREL_DUNE", 2, 0}}), 0.4);
  Open("first");
  // No frame runs between the two openings, so the first request is still unanswered when the card
  // changes player.
  card->InitializeFromId("second");
  // A queue of at most one means the first request has left it and just the second may remain.
  ASSERT_TRUE(RunUntil([&] { return Received("/v1/api/player/card").size() >= 1 && manager->QueueSize() <= 1; }));
  EXPECT_EQ(card->State(), PlayerCardPage::DataState::Loading) << "the first answer belongs to no opening now";
  EXPECT_EQ(DriversStanding(), 0u);
  // On a first opening the data state and the tiles are waited for separately, since the order
  // read below comes from the tiles.
  ASSERT_TRUE(RunUntil([&] { return Shown() && card->HasInitializedCarItems(); }));
  EXPECT_EQ(card->PlayerNameText()->Owner().Get<TextLocalized>()->LocalizedString(), "Second");
  ASSERT_EQ(Order(), std::vector<std::string>{"KESTREL_DUNE"});

  // Each later card releases the driver of the last before standing its own.
  for (const char* name : {"Third", "Fourth"}) {
    Answer(CardJson(name, {{"DRAVIK_BASIC", 1, 0}}));
    card->InitializeFromId(name);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    // Gives the driver time to load before counting; a leftover from the previous card would make
    // it two.
    RunFor(0.5);
    EXPECT_LE(DriversStanding(), 1u) << name;
  }
  // Closed, the card lets its driver go, and an answer still on its way draws nothing.
  Answer(CardJson("Late", {{"DRAVIK_BASIC", 1, 0}}), 0.3);
  card->InitializeFromId("late");
  pages->ClosePage(*card);
  EXPECT_FALSE(card->Driver());
  // An empty queue shows that the late request has finished. The extra half second then gives a
  // wrongly accepted answer time to change the state or stand a driver.
  ASSERT_TRUE(RunUntil([&] { return manager->QueueSize() == 0; }));
  RunFor(0.5);
  EXPECT_EQ(card->State(), PlayerCardPage::DataState::Loading);
  EXPECT_EQ(DriversStanding(), 0u);
}

TEST_F(PlayerCardTest, TheCarsSortFourWaysAndTheActiveSortCannotBePressed) {
  // D uncommon, C uncommon, B rare (120 trophies), A epic (80 trophies), S epic.
  Answer(CardJson("Sorter", {{"GRANITE_MONARCH", 1, 0},
                              {"ORRIN_RAPTOR", 2, 120},
                              {"VESPER_SCOUT", 3, 0},
                              {"CINDER_WRAITH", 1, 80},
                              {"DRAVIK_BASIC", 4, 0}}));
  Open("sorter");
  ASSERT_TRUE(RunUntil([&] { return Shown() && card->HasInitializedCarItems(); }));
  EXPECT_EQ(card->AllCars().size(), garage::StaticBlob()->configData.size()) << "a tile for every car";
  struct Case {
    int sort;
    std::vector<std::string> order;
  };
  // The cars arrive in none of these orders, so a sort that did nothing would fail. Sort 0 runs
  // through ranks 4, 3, 2, 1, 1, and sort 3 is its exact reverse. In sort 1 the three cars sent
  // without a matchmaking rank lead, in the same relative order as in sort 0, followed by 120 and
  // then 80.
  const Case cases[] = {
      {0, {"DRAVIK_BASIC", "VESPER_SCOUT", "ORRIN_RAPTOR", "CINDER_WRAITH", "GRANITE_MONARCH"}},
      {3, {"GRANITE_MONARCH", "CINDER_WRAITH", "ORRIN_RAPTOR", "VESPER_SCOUT", "DRAVIK_BASIC"}},
      {1, {"DRAVIK_BASIC", "VESPER_SCOUT", "GRANITE_MONARCH", "ORRIN_RAPTOR", "CINDER_WRAITH"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.sort);
    card->SortCars(c.sort);
    EXPECT_EQ(Order(), c.order);
    for (size_t i = 0; i < card->SortButtons().size(); ++i)
      EXPECT_EQ(card->SortButtons()[i]->Button()->Interactable(), static_cast<int>(i) != c.sort);
    // A tile's index has to be renumbered after each sort to match its place in the list.
    for (size_t i = 0; i < card->UnlockedCars().size(); ++i) EXPECT_EQ(card->UnlockedCars()[i]->Index(), int(i));
  }
  // By power: the strongest first, without the mentors' bonus.
  card->SortCars(2);
  // Neighbours are compared instead of naming an order, so the check holds when the sample stats
  // change, and equal powers pass.
  for (size_t i = 1; i < card->UnlockedCars().size(); ++i)
    EXPECT_GE(card->UnlockedCars()[i - 1]->Power(false), card->UnlockedCars()[i]->Power(false));
  // An unknown sort is the default one.
  card->SortCars(9);
  EXPECT_EQ(card->ActiveSort(), 0);
  // A tile shows a star for each rank reached.
  EXPECT_EQ(card->UnlockedCars().front()->StarCount(), 4);
}

TEST_F(PlayerCardTest, ASecondCardReusesTheTilesAndHidesTheCarsItsPlayerDoesNotOwn) {
  Answer(CardJson("Many", {{"DRAVIK_BASIC", 1, 0}, {"KESTREL_DUNE", 1, 0}, {"CINDER_WRAITH", 1, 0}}, true));
  Open("many");
  ASSERT_TRUE(RunUntil([&] { return Shown() && card->HasInitializedCarItems(); }));
  EXPECT_EQ(card->State(), PlayerCardPage::DataState::Data);
  EXPECT_EQ(card->MemberCountText()->GetText(), "0/20") << "no active member";
  // A copy of the list, taken before the second card, so the later comparison is against the first
  // card's tiles.
  auto tiles = card->AllCars();
  // Leaves the default sort on purpose; otherwise the check that a new card returns to sort 0
  // would prove nothing.
  card->SortCars(3);
  Answer(CardJson("Few", {{"KESTREL_DUNE", 2, 0}}));
  card->InitializeFromId("few");
  // The card was already shown, so this wait depends on InitializeFromId leaving the data states
  // at once.
  ASSERT_TRUE(RunUntil([&] { return Shown(); }));
  EXPECT_EQ(card->State(), PlayerCardPage::DataState::DataNoTeam);
  EXPECT_EQ(card->AllCars(), tiles) << "the same tiles";
  EXPECT_EQ(card->ActiveSort(), 0) << "a new card sorts by default";
  ASSERT_EQ(Order(), std::vector<std::string>{"KESTREL_DUNE"});
  for (auto& tile : tiles) EXPECT_EQ(tile->Owner().ActiveSelf(), tile->CarData().id == "KESTREL_DUNE");
  // The card's licence and league the static data lacks read as not available.
  EXPECT_EQ(Key(card->RankText()), "GENERAL_NA_SHORT");
  EXPECT_EQ(Key(card->LeagueText()), "GENERAL_NA_SHORT");
}

TEST_F(PlayerCardTest, TheOwnCardAsksTheLeagueOnlyWhenItIsOpen) {
  // The fixture's player has the league; the sample board's league is the first.
  Script("/v1/api/league/leaderboard", {[](const Recorded&, Reply& res) {
           res.SetContent(R"({"leagueId":"DIRT","playerRow":{"publicId":"p","playerName":"Mira","score":3}})",
                          "application/json");
         }});
  // Pushed without a public id, the page shows the player's own card, so no answer for the card
  // endpoint is queued here.
  card = pages->Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD);
  ASSERT_TRUE(RunUntil([&] { return Shown(); }));
  EXPECT_EQ(Key(card->LeagueText()), "LEAGUE_DIRT");
  EXPECT_EQ(card->State(), PlayerCardPage::DataState::DataNoTeam);
  EXPECT_EQ(Received("/v1/api/league/leaderboard").size(), 1u);

  pages->ClosePage(*card);
  // Swaps the league entry in the fixture's player answer for another name, which closes the
  // league. The quotes are part of the search so that a longer name containing it does not match,
  // and the assert keeps npos out of replace, which would throw.
  auto pos = playerText.find("\"PVP_LEAGUE\"");
  ASSERT_NE(pos, std::string::npos);
  playerText.replace(pos, std::string("\"PVP_LEAGUE\"").size(), "\"PROFILE\"");
  // Drops the league request of the first opening, so the emptiness check at the end covers the
  // second alone.
  ClearReceived();
  // The changed player text takes effect once the identity is fetched afresh; the cached one still
  // has the league.
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Minor, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->QueueSize() == 0; }));
  card = pages->Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD);
  ASSERT_TRUE(RunUntil([&] { return Shown(); }));
  EXPECT_EQ(Key(card->LeagueText()), "GENERAL_NA_SHORT");
  EXPECT_TRUE(Received("/v1/api/league/leaderboard").empty());

}

TEST_F(PlayerCardTest, AnotherPlayersCardThatFailsShowsTheErrorBlock) {
  // The failure is carried by the x-status header; the handler sets no HTTP error code and the
  // body is a valid empty object.
  Script("/v1/api/player/card", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-status", "not_available");
           res.SetContent("{}", "application/json");
         }});
  Open("nobody");
  ASSERT_TRUE(RunUntil([&] { return card->State() == PlayerCardPage::DataState::Error; }, 0.5));
  EXPECT_FALSE(card->Driver());
  EXPECT_TRUE(card->AllCars().empty());
}

TEST_F(PlayerCardTest, TheCarViewStepsRoundTheOwnedCarsAndStopsItsLoadWhenClosed) {
  struct Case {
    int32_t from;
    bool forward;
    int32_t to;
  };
  // With three cars, forward from 2 wraps to 0 and back from 0 wraps to 2; the other two cases are
  // plain steps from the middle.
  for (auto c : {Case{2, true, 0}, Case{0, false, 2}, Case{1, true, 2}, Case{1, false, 0}})
    EXPECT_EQ(PlayerCardPage::NextIndex(c.from, c.forward, 3), c.to);

  Answer(CardJson("Driver", {{"DRAVIK_BASIC", 2, 0}, {"CINDER_WRAITH", 1, 310}}));
  Open("driver");
  ASSERT_TRUE(RunUntil([&] { return Shown() && card->HasInitializedCarItems(); }));
  // Under the default sort rank 2 stands before rank 1, so the last tile is CINDER_WRAITH and the
  // next step has to wrap.
  card->OnCarPressed(card->UnlockedCars().back());
  ASSERT_EQ(Top(), PageIds::Overlay::STANDALONE_CAR_VIEW);
  EXPECT_EQ(view->CarId(), "CINDER_WRAITH");
  view->OnClick_NextCar();
  EXPECT_EQ(view->CarId(), "DRAVIK_BASIC") << "past the last comes the first";
  // Stars: one fewer than the rank steps, the first `rank` of them filled.
  auto& config = Config("DRAVIK_BASIC");
  EXPECT_EQ(view->StarCount(), static_cast<int32_t>(config.stats.statUpgradeStepsAtRank.size()) - 1);
  EXPECT_EQ(view->ActiveStarCount(), 2);
  // A new car supersedes one still loading: one racer stands.
  view->OnClick_PreviousCar();
  EXPECT_EQ(view->CarId(), "CINDER_WRAITH");
  ASSERT_TRUE(RunUntil([&] { return view->IsInitialized(); }));
  EXPECT_TRUE(view->PlayerRoot());
  EXPECT_TRUE(view->Turntable()->RotateEnabled());

  // Closed while a car loads, nothing of it runs on.
  view->OnClick_NextCar();
  EXPECT_TRUE(view->IsLoading());
  EXPECT_FALSE(view->Turntable()->RotateEnabled()) << "locked while the car loads";
  view->OnClick_Close();
  Step();
  EXPECT_FALSE(view->IsLoading());
  EXPECT_FALSE(view->PlayerRoot());
  EXPECT_EQ(Top(), PageIds::Overlay::PLAYER_CARD);
  // A second is left for the abandoned load to finish, which must not change the page on top.
  RunFor(1);
  EXPECT_EQ(Top(), PageIds::Overlay::PLAYER_CARD);
}

TEST_F(PlayerCardTest, TheVictoryPointTableIsBuiltOnceAndMarksTheCarsCell) {
  auto info = UIVictoryPointInfo::Create(ui::Node(Object::Create("Panel")), "VictoryPoints");
  const auto& basic = Config("DRAVIK_BASIC");
  const auto& wraith = Config("CINDER_WRAITH");
  const auto& points = garage::StaticBlob()->victoryPoints;
  info->Initialize(basic.id);
  EXPECT_EQ(info->textPoints->GetText(), std::to_string(points.GetPoints(basic.GetTier(), basic.GetRarity())));
  ASSERT_EQ(info->InfoItems().size(), 15u) << "five tiers by three rarities";
  // Each tier's row reads Uncommon, Rare, Epic after its heading.
  auto row = info->rewardRoots.front().root->Parent()->Children();
  ASSERT_EQ(row.size(), 4u);
  EXPECT_EQ(row[1]->Get<UIVictoryPointInfoItem>()->ItemRarity(), Rarity::Uncommon);
  EXPECT_EQ(row[3]->Get<UIVictoryPointInfoItem>()->ItemRarity(), Rarity::Epic);
  // Collects every highlighted cell instead of looking for the expected one, so a mark left behind
  // by the previous car fails the comparison too.
  auto marked = [&] {
    std::vector<std::pair<CarTier, Rarity>> cells;
    for (auto& item : info->InfoItems())
      if (item->selectedHighlight->Enabled()) cells.emplace_back(item->Tier(), item->ItemRarity());
    return cells;
  };
  EXPECT_EQ(marked(), (std::vector<std::pair<CarTier, Rarity>>{{basic.GetTier(), basic.GetRarity()}}));
  auto first = info->InfoItems();
  info->Initialize(wraith.id);
  EXPECT_EQ(info->InfoItems(), first) << "not built again";
  EXPECT_EQ(marked(), (std::vector<std::pair<CarTier, Rarity>>{{wraith.GetTier(), wraith.GetRarity()}}));
  info->OnClick_ShowInfo();
  EXPECT_TRUE(info->InfoVisible());
  info->OnClick_CloseInfo();
  EXPECT_FALSE(info->InfoVisible());
  // An id missing from the static data hides the whole panel, so no points of the previous car
  // stay on screen.
  info->Initialize("NO_SUCH_CAR");
  EXPECT_FALSE(info->Owner().ActiveSelf());
}

}  // namespace
}  // namespace dravik::testing
