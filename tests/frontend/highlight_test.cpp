/*
 * Checks how ButtonRegistry locks, unlocks and raises buttons by their ids, on buttons that sit on
 * a real page. A test makes its buttons through the fixture, calls the registry, then reads the
 * result back from the buttons, the hit tests and the dimmer. The registry keeps its highlight
 * record and lock list between calls, so the order of calls within a test is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/ftue/button_registry.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class HighlightTest : public FrontendTest {
 protected:
  HighlightTest() {
    ftue = ButtonRegistry::Create();
    page = MakePage("MENU", PageType::Fullscreen);
    manager->Push("MENU");
  }
  // The tooltips belong to the class, not to an instance, so they are emptied here and cannot
  // carry over into the next test.
  ~HighlightTest() override { UIButtonData::SetTooltips({}); }

  // A button of the page with a registry id, counting its own clicks.
  Ref<UIButtonData> Button(const std::string& id, Vec2 at, int& clicks) {
    auto node = ui::Node(page->FirstContentPage()).Panel(id, theme::palette::RAISED);
    node.Free().Anchor(ui::Align::BottomLeft).Size(240, 132).At(at.x, at.y);
    node.With<ui::Button>();
    auto data = node.With<UIButtonData>();
    data->audioId = AudioEnum::Undefined;
    // The listener keeps a reference to the caller's counter, so the counter must live as long as
    // taps can reach the button.
    data->SetListener(Callback<>([&clicks] { ++clicks; }));
    data->buttonId = id;
    data->Initialize();
    return data;
  }

  Ref<ButtonRegistry> ftue;
  Ref<Page> page;
};

TEST_F(HighlightTest, UnderTheDimmerOnlyTheHighlightedButtonTakesATapAndTheFlowActsFirst) {
  int garageClicks = 0, shopClicks = 0;
  auto garage = Button("TAB_GARAGE", {120, 300}, garageClicks);
  auto shop = Button("TAB_SHOP", {600, 300}, shopClicks);
  Step();
  ftue->LockAllButtons({});
  EXPECT_TRUE(garage->Locked());
  EXPECT_TRUE(shop->Locked());
  EXPECT_FALSE(ftue->HasLockedOrHighlightedButtons()) << "a lock of all alone does not count";

  std::vector<std::string> order;
  garage->lockTooltipTag = "LOCKED";  // stays clickable while locked, so the flow can take it
  garage->SetLock(true);
  garage->SetListener(Callback<>([&] { order.push_back("button"); }));
  // The flow's callback unlocks the buttons itself. The test does not call ClearHighlight, so the
  // checks after the tap show that the tap and this callback together end the highlight, the
  // dimmer and the lock.
  ftue->SetHighlight("TAB_GARAGE", Callback<>([&] {
                       order.push_back("flow");
                       ftue->UnlockButtons();
                     }),
                     true, true);
  EXPECT_TRUE(ftue->DimmerShown());
  ASSERT_TRUE(garage->Highlight() && garage->Highlight()->canvas);
  // 505 puts the lifted button above the mentor dialog, which mentor_dialog_test.cpp expects at
  // 501.
  EXPECT_EQ(garage->Highlight()->canvas->sortingOrder, 505);

  // At two window shapes: the shop lies under the dimmer, the garage above it.
  for (auto size : {Vec2(1080, 1920), Vec2(720, 1560)}) {
    input.SetScreenSize(size);
    Step();
    EXPECT_EQ(HitAt(CentreOf(shop->OwnerRef())), ftue->canvas->Owner().Children().front()) << size.x;
    EXPECT_EQ(HitAt(CentreOf(garage->OwnerRef())), garage->OwnerRef()) << size.x;
  }
  Tap(CentreOf(garage->OwnerRef()));
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"flow", "button"})) << "the flow's action first, then the button's own";
  EXPECT_FALSE(ftue->DimmerShown());
  EXPECT_FALSE(garage->Highlight().has_value()) << "the lifting canvas is gone";
  EXPECT_FALSE(garage->Owner().Get<ui::Canvas>());
  EXPECT_FALSE(garage->Locked());
  EXPECT_EQ(shopClicks, 0);
}

TEST_F(HighlightTest, ARecordReplacedWithoutClearKeepsTheFirstTargetRaisedAndLateTargetsJoin) {
  int a = 0, b = 0, c = 0;
  auto first = Button("FIRST", {120, 300}, a);
  auto second = Button("SECOND", {600, 300}, b);
  Step();
  ftue->SetHighlight("FIRST", {}, false, true);
  ftue->SetHighlight(std::vector<std::string>{"SECOND", "LATE"}, {}, false, false);
  auto late = Button("LATE", {120, 900}, c);
  Step();
  EXPECT_TRUE(late->IsHighlighted()) << "a target registering under an active record is highlighted at once";
  // The two are SECOND and LATE; FIRST is still raised but is not part of the current record.
  EXPECT_EQ(ftue->GetHighlightedButtons().size(), 2u);
  ftue->ClearHighlight();
  EXPECT_TRUE(first->IsHighlighted()) << "only the second record's targets are cleared";
  EXPECT_FALSE(second->IsHighlighted());
  EXPECT_FALSE(late->IsHighlighted());
  ftue->ClearHighlight();
  EXPECT_FALSE(ftue->DimmerShown()) << "a clear without a record still takes the dimmer away";

  // The first registration under an id wins; either leaving removes the entry.
  auto twin = Button("SECOND", {600, 900}, b);
  Step();
  EXPECT_EQ(ftue->Find("SECOND").Get(), static_cast<IHighlight*>(second.Get()));
  twin->Owner().SetActive(false);
  EXPECT_FALSE(ftue->Find("SECOND"));
}

TEST_F(HighlightTest, LockListsAndFeatureFlags) {
  int n = 0;
  auto race = Button("MAIN_RACE", {120, 300}, n);
  auto league = Button("MAIN_LEAGUE", {600, 300}, n);
  league->requiredFlags = {FeatureFlag::PvpLeague};
  // The required flag was set after Initialize, so the lock has to be worked out again here.
  ftue->RefreshLockStates();
  EXPECT_TRUE(league->Locked());
  ftue->LockButtons({"MAIN_RACE"});
  EXPECT_TRUE(race->Locked());
  ftue->LockButtons({});
  EXPECT_TRUE(race->Locked()) << "a new list does not unlock until the next full pass";
  // The answer follows the current list, now empty, and not the buttons' own state: race is still
  // locked at this point.
  EXPECT_FALSE(ftue->HasLockedOrHighlightedButtons());
  PlayerIdentity identity;
  identity.flags = {EnumText(FeatureFlag::PvpLeague)};
  // The refresh also serves as the full pass: race is on no list any more and unlocks along with
  // league.
  ftue->OnIdentityRefreshed(&identity);
  EXPECT_FALSE(race->Locked());
  EXPECT_FALSE(league->Locked()) << "the flag arrived with the identity";
}

}  // namespace
}  // namespace dravik::testing
