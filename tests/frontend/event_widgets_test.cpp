// The event reward tiers list (the player's row above the tier their time reaches, the list centred
// on it) and the mini-game's step bar (counter and the scroll to the current step).
#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "frontend/widgets/events/event_reward_tiers_view.h"
#include "frontend/widgets/events/zelva_level_bar.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

DataEvent EventWithTiers(std::vector<int32_t> times, std::vector<int32_t> percentiles = {}) {
  DataEvent e;
  e.id = "E";
  e.phases.push_back({"P1", 0, 100});
  DataEventRaceParameters race;
  race.phaseId = "P1";
  for (size_t i = 0; i < times.size(); ++i)
    race.tieredResources.push_back({ResourceValue::Create(ResourceType::EventPoint, std::to_string(10 * (i + 1))),
                                    i < percentiles.size() ? percentiles[i] : static_cast<int32_t>(10 * (i + 1)),
                                    times[i]});
  e.parameters.raceParams.push_back(race);
  return e;
}

class EventWidgetsTest : public FrontendTest {
 protected:
  // The rows as "P" for the player's and "T" or "T*" (highlighted) for a tier.
  std::string Order(const EventRewardTiersView& view) {
    std::string order;
    for (auto& row : view.Rows()) order += row->IsPlayerRow() ? "P " : row->Highlighted() ? "T* " : "T ";
    return order;
  }
  float CentreY(Ref<Object> o) { return o->Get<ui::Rect>()->ScreenRect().Center().y; }
};

TEST_F(EventWidgetsTest, ThePlayersRowStandsAboveTheTierTheirTimeReaches) {
  auto view = event_layout::RewardTiersView(ui::Node(root), "Tiers", 600);
  auto event = EventWithTiers({60000, 70000, 80000});
  struct Case {
    int32_t time;
    const char* order;
  };
  for (auto c : {Case{65000, "T P T* T "}, Case{70000, "T P T* T "}, Case{90000, "T T P T* "},
                 Case{50000, "P T* T T "}, Case{0, "T T T "}}) {
    SCOPED_TRACE(c.time);
    // Each initialisation replaces the rows of the one before.
    view->Initialize(event, event.GetPhase("P1"), Color::White(), c.time);
    EXPECT_TRUE(view->Initialized());
    EXPECT_EQ(Order(*view), c.order);
    EXPECT_EQ(static_cast<bool>(view->PlayerRow()), c.time > 0);
  }
  // A phase the event has no race rules for, and no phase at all, give an empty list.
  DataEventPhase other{"P2", 0, 100};
  view->Initialize(event, &other, Color::White(), 65000);
  EXPECT_EQ(Order(*view), "");
  view->Initialize(event, nullptr, Color::White(), 65000);
  EXPECT_EQ(Order(*view), "");
}

TEST_F(EventWidgetsTest, RowsShowTimeRewardAndRankingOnlyForAKnownShare) {
  auto view = event_layout::RewardTiersView(ui::Node(root), "Tiers", 600);
  auto event = EventWithTiers({61234, 70000}, {-1, 25});
  view->Initialize(event, event.GetPhase("P1"), Color::Rgb(0x3366ff), 65000);
  auto rows = view->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->timeText->GetText(), "1:01.234");
  EXPECT_FALSE(rows[0]->rankingText->TextEnabled());
  EXPECT_TRUE(rows[2]->rankingText->TextEnabled());
  EXPECT_EQ(rows[1]->timeText->GetText(), "1:05.000");
  EXPECT_EQ(rows[1]->rewardPointsText->GetText(), "+20");
  EXPECT_EQ(rows[1]->rewardPointsText->GetColor(), Color::Rgb(0x3366ff));
  // The highlighted tier loses its rule and shows its voucher part opaque; the others dim it.
  EXPECT_FLOAT_EQ(rows[0]->vouchersIcon->GetColor().a, EventRewardTierItem::DIMMED_ALPHA);
  EXPECT_FLOAT_EQ(rows[2]->vouchersIcon->GetColor().a, 1);
  EXPECT_FALSE(rows[2]->separator->ActiveSelf());
  EXPECT_TRUE(rows[0]->separator->ActiveSelf());
}

TEST_F(EventWidgetsTest, TheListScrollsThePlayersRowToItsMiddle) {
  auto view =
      event_layout::RewardTiersView(ui::Node(root), "Tiers", 500).Free().Anchor(ui::Align::Center).Size(900, 500);
  std::vector<int32_t> times;
  times.reserve(14);
  for (int i = 0; i < 14; ++i) times.push_back(60000 + 1000 * i);
  auto event = EventWithTiers(times);
  view->Initialize(event, event.GetPhase("P1"), Color::White(), 66500);
  view->CenterToPlayer();
  Step(3);
  ui::EnsureLayout();
  EXPECT_NEAR(CentreY(view->PlayerRow()->OwnerRef()), CentreY(view->OwnerRef()), 2);

  // Without a player's row the task keeps waiting and moves nothing.
  float before = view->contentScrollRect->content->AnchoredPosition().y;
  view->Initialize(event, event.GetPhase("P1"), Color::White(), 0);
  view->CenterToPlayer();
  Step(3);
  EXPECT_NEAR(view->contentScrollRect->content->AnchoredPosition().y, before, 1e-3);
}

TEST_F(EventWidgetsTest, TheLevelBarCountsAndScrollsToTheCurrentStep) {
  auto bar = event_layout::LevelBar(ui::Node(root), "Levels").Free().Anchor(ui::Align::Center).Size(900, 270);
  DataZelvaState state;
  for (auto type : {"REGULAR", "REGULAR", "JACKPOT", "REGULAR", "GRAND_PRICE"}) state.steps.push_back({type, {}, 0, {}});
  state.currentStep = 2;
  bar->Initialize(state);
  EXPECT_TRUE(bar->Initialized());
  EXPECT_EQ(bar->MaxLevel(), 5);
  EXPECT_EQ(bar->levelCounter->GetText(), "3/5");
  ASSERT_EQ(bar->Items().size(), 5u);
  EXPECT_TRUE(bar->Items()[2]->layoutJackpot->ActiveSelf());
  EXPECT_FALSE(bar->Items()[2]->layoutRegular->ActiveSelf());
  EXPECT_TRUE(bar->Items()[4]->layoutGrandPrice->ActiveSelf());
  EXPECT_EQ(bar->Items()[4]->levelText->GetText(), "5");
  EXPECT_FALSE(bar->scroller->interactable);

  StepSeconds(1.3);
  ui::EnsureLayout();
  EXPECT_FALSE(bar->Scrolling());
  auto centreX = [](Ref<Object> o) { return o->Get<ui::Rect>()->ScreenRect().Center().x; };
  EXPECT_NEAR(centreX(bar->Items()[2]->OwnerRef()), centreX(bar->scroller->OwnerRef()), 2);

  // A new state replaces the items; a step beyond the bar keeps the view and counts on.
  state.steps.resize(3);
  bar->Initialize(state);
  EXPECT_EQ(bar->Items().size(), 3u);
  bar->Refresh(7);
  EXPECT_EQ(bar->levelCounter->GetText(), "8/3");
  bar->Reset();
  EXPECT_FALSE(bar->Initialized());
  EXPECT_TRUE(bar->Items().empty());
}

}  // namespace
}  // namespace dravik::testing
