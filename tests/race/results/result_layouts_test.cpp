// The rewards page's layouts as the result screen builds them, fed by race results.
#include <gtest/gtest.h>

#include "frontend/widgets/overlay_messages.h"
#include "frontend/widgets/value_slider.h"
#include "race/results/result_layouts.h"
#include "race/results/result_screen_manager.h"
#include "race/session/session_fixture.h"
#include "support/world_fixture.h"
#include "toolbox/json_fields.h"

namespace dravik::testing {
namespace {

using Layout = ResultScreenManager::Layout;

// Holds one built set of reward layouts under a fresh root. A test picks a layout by its enum
// value with Get, hands Initialize a hand-made ResultsInfo, and then reads the widgets' texts,
// colours and active states straight off the layout. Several tests call Initialize twice on the
// same layout, so it must also undo what the race before it put on show.
class ResultLayoutsTest : public WorldTest {
 protected:
  ResultLayoutsTest() {
    root = ui::Node::Root("RewardsPage", 0);
    doubleButton = Object::Create("Double");
    layouts = BuildRewardLayouts(root, doubleButton);
  }
  template <class T>
  Ref<T> Get(Layout which) {
    // The enum's value is the index, so the order in which BuildRewardLayouts returns the layouts
    // has to follow Layout, and T has to be the type standing there. An index past the end throws
    // from at().
    auto layout = layouts.at(static_cast<size_t>(which)).As<T>();
    layout->Owner().SetActive(true);
    return layout;
  }
  static DataPerkActivation Perk(std::string id, ResourceType type) {
    // The amount is the same for all perks made here; only the id and the resource type tell them
    // apart.
    return {std::move(id), ResourceValue::Create(type, "1")};
  }
  // An event race of the given results type on the durability event's terms.
  static ResultsInfo EventRace(float raceTime, std::optional<DataEventPlayerState> state) {
    // Tier 0 asks for 52 s and tier 1 for 60 s, both written in milliseconds. CAR_A has no
    // requirement, CAR_B needs 40 points and CAR_C needs 100. The tests' expected numbers come
    // from these terms.
    auto event = json::Parse<DataEvent>(R"({"id":"FROST","phases":[{"id":"p1"}],"parameters":{
        "raceParams":[{"tieredResources":[
          {"rewardResource":{"id":"EVENT_POINT","value":"30"},"percentile":10,"time":52000},
          {"rewardResource":{"id":"EVENT_POINT","value":"20"},"percentile":50,"time":60000}]}],
        "carParams":[{"cars":[{"id":"CAR_A"},{"id":"CAR_B","requirement":{"id":"EVENT_POINT","value":"40"}},
                              {"id":"CAR_C","requirement":{"id":"EVENT_POINT","value":"100"}}]}],
        "customData":{"durability":{"maxValue":5}}}})",
                                        false);
    // A gtest ASSERT needs a function returning void, so this only records the failure; value_or
    // below then keeps a failed parse from reading an empty optional.
    EXPECT_TRUE(event);
    ResultsInfo info;
    // "p1" has to be the phase id in the event above, and the same id the tests put in the
    // player's state.
    info.sessionParams = std::make_shared<SessionParams>(GameMode::Event, std::vector<int32_t>{1, 2}, 1,
                                                         TrackInfo("track_Arctic"), Racer("me"), SessionGhosts{},
                                                         EventInfo{event.value_or(DataEvent{}), "p1", 0}, false);
    // Seconds here, against milliseconds in the tiers: 58.0 stands for 58000.
    info.raceTime = raceTime;
    info.result.eventState = std::move(state);
    return info;
  }

  ui::Node root;
  Ref<Object> doubleButton;
  std::vector<Ref<IRewardsLayout>> layouts;
};

// A victory-point perk and a ticket perk: the mark shows, and the first visit of the rewards page
// raises two toasts, victory points first; coming back raises none.
TEST_F(ResultLayoutsTest, ALeagueRaceTellsItsPerksOnceInTheirOrder) {
  auto overlay = OverlayMessages::Create();
  Object::Destroy(overlay->perkActivation->OwnerRef());  // every toast then waits in the buffer, in order
  Step(1);
  auto league = Get<UIResultsLeagueLayout>(Layout::League);
  ResultsInfo info;
  // The tickets go in first, so finding the points first below shows that the layout orders the
  // perks itself.
  info.result.rewards.triggeredPerks = {Perk("PERK_TICKETS", ResourceType::TicketGain),
                                        Perk("PERK_POINTS", ResourceType::VictoryPoint)};
  league->Initialize(info);
  EXPECT_TRUE(league->perkIndicator->Enabled());
  // Stops the test when there is no list, as the next line dereferences it.
  ASSERT_TRUE(league->PendingPerks());
  EXPECT_EQ(*league->PendingPerks(), (std::vector<std::string>{"PERK_POINTS", "PERK_TICKETS"}));
  league->OnTransition(true);
  EXPECT_EQ(overlay->BufferedCount(), 2u);
  league->OnTransition(false);
  // Nothing drains the buffer, so toasts raised again on this visit would bring the count to 4.
  league->OnTransition(true);
  EXPECT_EQ(overlay->BufferedCount(), 2u) << "reopening the page shows no toast";

  ResultsInfo plain;
  // The same layout gets a race without perks, which must switch off the mark the first race
  // switched on.
  league->Initialize(plain);
  EXPECT_FALSE(league->perkIndicator->Enabled());
  EXPECT_FALSE(league->pointsRoot->Owner().ActiveSelf()) << "no victory points, no block";
}

TEST_F(ResultLayoutsTest, TheVictoryPointsOpenTheirDetailsAndTheMasteryShowsItsSign) {
  auto league = Get<UIResultsLeagueLayout>(Layout::League);
  ResultsInfo info;
  info.placement = 2;
  info.collectedStars = 12;
  info.carConfig.tier = "C";
  info.carConfig.rarity = "RARE";
  // The parts add up to the total, 35 + 8 + 12 = 55, and differ from one another, so a label fed
  // from the wrong field shows up.
  info.result.victoryPoints = DataVPResult{.totalPoints = 55, .basePoints = 35, .bonusPoints = 8, .starPoints = 12,
                                           .bonusModifier = 0.25f, .starModifier = 1};
  info.result.ranking = DataRankingResult{.carId = "CAR", .carRankDelta = -3};
  league->Initialize(info);
  auto points = league->pointsRoot;
  EXPECT_TRUE(points->Owner().ActiveSelf());
  EXPECT_EQ(points->textPointsTotal->GetText(), "55");
  EXPECT_EQ(points->textBonusPoints->GetText(), "8");
  auto details = points->detailsRoot;
  EXPECT_FALSE(details->Visible()) << "the details wait for the button";
  // Initialize has filled these texts while the details are still hidden; the button only brings
  // them into view.
  EXPECT_EQ(details->baseDetails->textPoints->GetText(), "35");
  EXPECT_EQ(details->starDetails->textPoints->GetText(), "12");
  points->OnClick_ToggleDetails();
  EXPECT_TRUE(details->Visible());
  details->OnClick_Close();
  EXPECT_FALSE(details->Visible());

  auto mastery = league->masteryRoot;
  EXPECT_TRUE(mastery->masteryRoot->ActiveSelf());
  EXPECT_EQ(mastery->textAmount->GetText(), "-3");
  EXPECT_EQ(mastery->textAmount->GetColor(), mastery->colorLoss);
  // A gain after a loss: the colour has to be set anew, and the plus sign added, since a positive
  // number prints without one.
  mastery->Initialize(DataRankingResult{.carId = "CAR", .carRankDelta = 2});
  EXPECT_EQ(mastery->textAmount->GetText(), "+2");
  EXPECT_EQ(mastery->textAmount->GetColor(), mastery->colorGain);
  // No change in rank hides the whole block instead of showing a zero.
  mastery->Initialize(DataRankingResult{.carId = "CAR", .carRankDelta = 0});
  EXPECT_FALSE(mastery->masteryRoot->ActiveSelf());
}

TEST_F(ResultLayoutsTest, OnlyTheLeagueAndCareerLayoutsOfferTheDoubleButton) {
  for (auto [which, offered] : {std::pair{Layout::League, true}, {Layout::Qualifier, false}, {Layout::Career, true}}) {
    // All layouts share this one button. Left on from the League case, it would make the Qualifier
    // case fail.
    doubleButton->SetActive(false);
    layouts[static_cast<size_t>(which)]->SetDoubleButtonAvailable(true);
    EXPECT_EQ(doubleButton->ActiveSelf(), offered) << static_cast<int>(which);
  }
}

// 58 s reaches the top 50 % tier; the phase's best stands, and the new best is marked.
TEST_F(ResultLayoutsTest, AnEventTiersRaceShowsItsTierAndTheBest) {
  auto tiers = Get<UIResultsEventTiersLayout>(Layout::EventTiers);
  DataEventPlayerState state;
  // The stored best of 51 s beats this race's 58 s, yet newBestTime is set: the mark follows the
  // flag, not a comparison of the two times.
  state.phases.push_back(DataEventPhaseState{.id = "p1", .bestTimeMillis = 51000, .percentile = 10});
  state.newBestTime = true;
  tiers->Initialize(EventRace(58.0f, state));
  // Tiers count from 0: 58000 is over the 52000 of tier 0 and within the 60000 of tier 1.
  EXPECT_EQ(tiers->eventResultScreenLeaderboard->MarkedTier(), 1);
  EXPECT_EQ(tiers->eventResultScreenLeaderboard->textTime->GetText(), "0:58.000");
  EXPECT_EQ(tiers->eventResultScreenInfo->textBestTime->GetText(), "0:51.000");
  EXPECT_TRUE(tiers->eventResultScreenInfo->newBestRoot->ActiveSelf());

  // The state is present but has no phases, and 80000 is over both limits, so the tier and the
  // new-best mark of the first race must both go.
  tiers->Initialize(EventRace(80.0f, DataEventPlayerState{}));
  EXPECT_EQ(tiers->eventResultScreenLeaderboard->MarkedTier(), -1) << "slower than every tier";
  EXPECT_FALSE(tiers->eventResultScreenInfo->newBestRoot->ActiveSelf());
}

TEST_F(ResultLayoutsTest, ADurabilityRaceListsItsChangesTheNextCarAndTheStreak) {
  auto layout = Get<UIResultsEventDurabilityLayout>(Layout::EventDurability);
  DataEventPlayerState state;
  // The streak is two values parted by a bar; the second, 30, is the bonus shown below.
  state.customData = {{"durability", "3"}, {"streak_bonus", "2|30"}};
  state.totalResources = {ResourceValue::Create(ResourceType::EventPoint, "50")};
  auto info = EventRace(60.0f, state);
  info.result.customEventData["durability_change"] = R"({"values":{"A_CLEAN":0,"B_CRASHES":-1}})";
  layout->Initialize(info);
  // The items are indexed next, so a wrong count has to end the test here.
  ASSERT_EQ(layout->DurabilityItems(), 2);
  // Zero counts as positive in this list: it is shown, with a plus sign and in the positive
  // colour.
  EXPECT_EQ(layout->Items()[0]->textValue->GetText(), "+0");
  EXPECT_EQ(layout->Items()[0]->textValue->GetColor(), layout->Items()[0]->colorPositive);
  EXPECT_EQ(layout->Items()[1]->textValue->GetText(), "-1");
  EXPECT_EQ(layout->Items()[1]->textValue->GetColor(), layout->Items()[1]->colorNegative);
  // The value is the player's, parsed from the text "3"; the maximum comes from the event's own
  // maxValue.
  EXPECT_EQ(layout->sliderDurability->Value(), 3);
  EXPECT_EQ(layout->sliderDurability->MaxValue(), 5);
  // 50 points: the second car is the latest, the third next, 10 of its 60 further points there.
  EXPECT_TRUE(layout->rootNextCar->ActiveSelf());
  // Both numbers count from the second car's requirement: 50 - 40 = 10 and 100 - 40 = 60.
  EXPECT_EQ(layout->upgradeSlider->Value(), 10);
  EXPECT_EQ(layout->upgradeSlider->MaxValue(), 60);
  EXPECT_TRUE(layout->rootStreakBonus->ActiveSelf());
  EXPECT_EQ(layout->streakBonusValue->GetText(), "+30");

  // The first race holds its own copy of the state, so changing it here leaves that one alone. The
  // durability of 3 stays.
  state.customData["streak_bonus"] = "1|2|3";
  // 120 is past the 100 of the last car, so no car is left to work towards.
  state.totalResources = {ResourceValue::Create(ResourceType::EventPoint, "120")};
  auto worse = EventRace(60.0f, state);
  worse.result.customEventData["durability_change"] = "not json";
  // A new set under its own root starts without the two items listed above, so a count of 0 speaks
  // for the broken change alone. This build gets an empty reference for the double button.
  auto fresh = BuildRewardLayouts(ui::Node::Root("Other", 0), {});
  auto second = fresh[static_cast<size_t>(Layout::EventDurability)].As<UIResultsEventDurabilityLayout>();
  second->Initialize(worse);
  EXPECT_EQ(second->DurabilityItems(), 0) << "a change that does not parse lists nothing";
  EXPECT_FALSE(second->rootStreakBonus->ActiveSelf()) << "a streak of three values is no streak";
  EXPECT_FALSE(second->rootNextCar->ActiveSelf()) << "no car after the last";
}

}  // namespace
}  // namespace dravik::testing
