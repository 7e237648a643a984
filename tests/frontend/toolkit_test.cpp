/*
 * Drives the frontend's widgets with simulated touches and stepped frames, and reads their public
 * fields to see what they show. Each test builds what it needs, acts on it by touch or by direct
 * call, then steps time so that an animation can finish before a position, colour or alpha is
 * compared. Callbacks write to local logs and counters, and the tests compare those whole, so an
 * extra call, a lost call or a changed order all fail.
 */
#include <gtest/gtest.h>

#include "frontend/buttons/ui_button.h"
#include "frontend/ui/in_game_fader.h"
#include "frontend/ui/layout_view.h"
#include "frontend/ui/selectable_ui_item.h"
#include "frontend/ui/toggle_widget.h"
#include "frontend/widgets/tab_group.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class ToolkitTest : public FrontendTest {
 protected:
  // The returned node fills its parent and stacks its children in a column, so widgets added to it
  // do not overlap and a tap at one's centre reaches that one. A test calls this once and hangs
  // its widgets from the result.
  ui::Node Screen() {
    auto node = ui::Node(root).Column("Screen", {.gap = 24, .padding = ui::Padding::All(48)});
    node.Fill();
    return node;
  }
};

TEST_F(ToolkitTest, TabStripSelectsByTouchAndIdAndCallsEveryTab) {
  auto strip = TabGroup::Create(Screen(), "Tabs");
  std::vector<std::string> log;
  // Logs "+id" when a tab is selected and "-id" when it is deselected. The id is captured by value
  // because the callbacks run long after this call has returned.
  auto tab = [&](const std::string& id) {
    return strip->GenerateTab(id, [&, id] { log.push_back("+" + id); }, [&, id] { log.push_back("-" + id); });
  };
  auto a = tab("A");
  auto b = tab("B");
  // Shares its id with the first tab but sits at index 2, so the logs below hold two entries for
  // "A".
  auto twin = tab("A");
  EXPECT_EQ(strip->ActiveIndex(), -1);
  EXPECT_TRUE(log.empty()) << "a new tab is not selected";

  Tap(CentreOf(b->OwnerRef()));
  // One tap walks the whole strip in creation order: index 0 logs "-A", index 1 "+B", index 2
  // "-A". Deselect callbacks therefore also run for tabs that were not selected before, and must
  // tolerate that.
  EXPECT_EQ(log, (std::vector<std::string>{"-A", "+B", "-A"}));
  EXPECT_EQ(strip->ActiveTab(), "B");
  EXPECT_FALSE(b->textTitle->Owner().ActiveSelf());
  EXPECT_TRUE(b->textTitleActive->Owner().ActiveSelf());
  EXPECT_TRUE(b->activeItems[0]->ActiveSelf());
  EXPECT_FALSE(a->activeItems[0]->ActiveSelf());
  EXPECT_EQ(b->background->GetColor(), b->bgActive);
  log.clear();
  Tap(CentreOf(b->OwnerRef()));
  EXPECT_EQ(log, (std::vector<std::string>{"-A", "+B", "-A"})) << "the selected tab is selected again";

  // An unknown id changes nothing; a shared id selects the first, and both tabs with it light up.
  strip->SelectTab("NOPE");
  EXPECT_EQ(strip->ActiveTab(), "B");
  log.clear();
  strip->SelectTab("A");
  EXPECT_EQ(strip->GetTab("A"), a);
  EXPECT_EQ(strip->ActiveIndex(), 0);
  // Callbacks go by id, so both tabs named "A" log "+A", while the active index is a single number
  // and stays at the first match, 0.
  EXPECT_EQ(log, (std::vector<std::string>{"+A", "-B", "+A"}));
  (void)twin;

  strip->ClearTabs();
  Step();
  EXPECT_EQ(strip->ActiveIndex(), -1);
  // Clearing resets the index but leaves the last id in place, so ask the index, not the id,
  // whether a tab is selected.
  EXPECT_EQ(strip->ActiveTab(), "A");
  EXPECT_TRUE(strip->Tabs().empty());
  EXPECT_FALSE(a);
}

TEST_F(ToolkitTest, SwitchFlipsOnTapFollowsADragAndRestsOnItsSide) {
  auto row = Screen().Row("Row", {.align = ui::Align::Center, .stretch = false});
  auto sw = ToggleWidget::Create(row, "Switch", false);
  std::vector<bool> changes;
  sw->SetOnValueChanged([&](bool on) { changes.push_back(on); });
  auto centre = CentreOf(sw->OwnerRef());
  // The notch rests at plus or minus this distance from the centre. With a background 200 wide and
  // target.x at 0.5 it would be 50: off at -50, on at +50.
  float rest = sw->background->Size().x * 0.5f * sw->target.x;
  EXPECT_FLOAT_EQ(sw->notch->AnchoredPosition().x, -rest);

  Tap(centre);
  StepSeconds(0.3);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  EXPECT_FLOAT_EQ(sw->notch->AnchoredPosition().x, rest);
  EXPECT_EQ(sw->bgImage->GetColor(), sw->bgOnColor);

  // A drag that ends left of the centre turns it off; the click at its release does not flip it back.
  Drag(centre + Vec2(30, 0), centre - Vec2(60, 0));
  StepSeconds(0.3);
  // A click handled on top of the drag would add a third entry, true, and leave the notch at
  // +rest.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(sw->IsOn());
  EXPECT_FLOAT_EQ(sw->notch->AnchoredPosition().x, -rest);

  // Dragged left while off: no callback, but the notch still goes back to its resting place.
  Drag(centre - Vec2(5, 0), centre - Vec2(70, 0));
  StepSeconds(0.3);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_FLOAT_EQ(sw->notch->AnchoredPosition().x, -rest);
  // No time is stepped before the next position check, so SetOn has to place the notch at once
  // instead of sliding it.
  sw->SetOn(true);
  EXPECT_EQ(changes.size(), 2u) << "SetOn is silent";
  EXPECT_FLOAT_EQ(sw->notch->AnchoredPosition().x, rest);
}

TEST_F(ToolkitTest, SelectableItemsAndLayoutViews) {
  auto screen = Screen();
  auto make = [&](const std::string& name) {
    auto node = screen.Panel(name, Color::White());
    node.Size(-1, 200);
    auto item = node.With<SelectableUIItem>();
    // The item's button and mark are wired by hand here, before Initialize is called on it.
    item->button = node.With<ui::Button>();
    item->selectionImage = node.Panel("Mark", Color::White()).Obj()->Get<ui::Image>();
    return item;
  };
  auto first = make("First");
  auto second = make("Second");
  int selects = 0;
  // The items do not know each other; these actions make them exclusive. Both must exist before
  // either action can run, as each one reaches for the other.
  first->Initialize(true, [&] { ++selects; second->Deselect(); });
  second->Initialize(false, [&] { ++selects; first->Deselect(); });
  EXPECT_EQ(selects, 0) << "initialising selected runs no action";
  Tap(CentreOf(first->OwnerRef()));
  EXPECT_EQ(selects, 0) << "a selected item ignores its click";
  Tap(CentreOf(second->OwnerRef()));
  // Exactly one: the second item's action ran, and the Deselect it calls on the first ran no
  // action there.
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(second->Selected());
  EXPECT_FALSE(first->Selected());
  EXPECT_FALSE(first->selectionImage->Enabled());

  auto view = screen.Child("View").With<LayoutView>();
  std::vector<Ref<ui::CanvasGroup>> groups;
  groups.reserve(3);
  for (int i = 0; i < 3; ++i)
    groups.push_back(Object::Create("Layout" + std::to_string(i), view->OwnerRef())->Add<ui::CanvasGroup>());
  groups[1]->Owner().Add<ui::Button>();
  view->layouts = groups;
  view->SetActiveIndex(2);
  // With useSetActive still unset, the choice is made by alpha: 1 for the chosen index and 0 for
  // the others.
  EXPECT_EQ((std::vector<float>{groups[0]->alpha, groups[1]->alpha, groups[2]->alpha}), (std::vector<float>{0, 0, 1}));
  EXPECT_FALSE(groups[0]->blocksRaycasts);
  EXPECT_EQ(view->ActiveLayout(), groups[2]);
  EXPECT_TRUE(view->GetLayout<ui::Button>(1));
  // Index 3 is one past the last of three layouts and yields an empty Ref instead of failing.
  EXPECT_FALSE(view->GetLayout<ui::Button>(3));
  // The size counts layouts, not buttons: groups[1] alone was given a Button, yet three entries
  // come back.
  EXPECT_EQ(view->GetLayouts<ui::Button>().size(), 3u);
  view->useSetActive = true;
  // An index of -1 matches no layout, so all three objects are switched off.
  view->SetActiveIndex(-1);
  EXPECT_FALSE(groups[0]->Owner().ActiveSelf() || groups[1]->Owner().ActiveSelf() || groups[2]->Owner().ActiveSelf());

  auto old = screen.Child("Old").With<LayoutViewOld>();
  old->layouts = {{LayoutType::Ready, groups[0]}, {LayoutType::Loading, groups[1]}, {LayoutType::Ready, groups[2]}};
  old->SetActiveLayout(LayoutType::Ready);
  // The groups come in with alphas 0, 0, 1. Ready is listed twice, so both its groups go to 1, and
  // the change on groups[0] shows that the call took effect.
  EXPECT_EQ((std::vector<float>{groups[0]->alpha, groups[1]->alpha, groups[2]->alpha}), (std::vector<float>{1, 0, 1}));
  EXPECT_TRUE(old->IsLayoutAvailable(LayoutType::Loading));
  EXPECT_FALSE(old->IsLayoutAvailable(LayoutType::Paid));
}

TEST_F(ToolkitTest, SpinnerAndLayoutButtonsShowTheirState) {
  auto screen = Screen();
  int clicks = 0;
  auto spinner = SpinnerButton::Create(screen, "Claim", [&] { ++clicks; });
  spinner->SetButtonState(SpinnerButton::State::Processing);
  EXPECT_TRUE(spinner->spinner->ActiveSelf());
  EXPECT_FALSE(spinner->rootTitle->ActiveSelf());
  EXPECT_EQ(spinner->BackgroundColor(), Color::White());
  Tap(CentreOf(spinner->OwnerRef()));
  EXPECT_EQ(clicks, 0) << "no taps while processing";
  spinner->SetButtonState(SpinnerButton::State::Locked);
  EXPECT_FALSE(spinner->spinner->ActiveSelf());
  EXPECT_EQ(spinner->background->GetColor(), spinner->colorLocked);
  // Gives the button's own tint two frames in which it could overwrite the colour.
  Step(2);
  EXPECT_EQ(spinner->background->GetColor(), spinner->colorLocked) << "the button's touch tint keeps the state's colour";
  Tap(CentreOf(spinner->OwnerRef()));
  // The count goes from 0 to 1, so the tap swallowed while processing was not saved up for later.
  EXPECT_EQ(clicks, 1) << "a locked spinner button still takes taps";

  auto node = screen.Panel("Layouts", Color::White());
  node.Size(-1, 200);
  auto button = node.With<UIButton>();
  button->layoutEnabled = node.Panel("Enabled", Color::White()).Obj();
  button->layoutDisabled = node.Panel("Disabled", Color::White()).Obj();
  button->layoutPressed = node.Panel("Pressed", Color::White()).Obj();
  button->SetButtonLayout(UIButton::Layout::Enabled);
  auto at = CentreOf(node.Obj());
  // Press and release are sent apart, because the pressed layout shows only while the finger is
  // down.
  Down(at);
  EXPECT_TRUE(button->layoutPressed->ActiveSelf());
  EXPECT_FALSE(button->layoutEnabled->ActiveSelf());
  Up(at);
  EXPECT_TRUE(button->layoutEnabled->ActiveSelf());
  button->SetButtonLayout(UIButton::Layout::Disabled);
  EXPECT_FALSE(button->Enabled()) << "not interactable in its disabled state";
  button->SetButtonColor(Color{1, 0.5f, 0, 0.5f});
  // The pressed layout gets a derived colour: red, green and blue are scaled by 0.8 (1 to 0.8, 0.5
  // to 0.4), but alpha does not follow that factor, as 0.5 becomes 0.6.
  EXPECT_EQ(button->layoutPressed->Get<ui::Image>()->GetColor(), (Color{0.8f, 0.4f, 0, 0.6f}));
}

TEST_F(ToolkitTest, RaceFaderRunsTheActionAtBlackAndANewFadeDropsTheOld) {
  auto fader = InGameFader::Create();
  std::vector<std::string> log;
  FadeArgs args(0.2f);
  args.OnFadeToBlack = [&] { log.push_back("black"); };
  fader->TransitionWithAction([&] { log.push_back("first"); }, args);
  // Halfway through the 0.2 s fade, so neither the first action nor its black hook is due yet.
  StepSeconds(0.1);
  EXPECT_TRUE(fader->IsFadingIn());
  fader->TransitionWithAction([&] { log.push_back("second"); }, FadeArgs(0.2f));
  EXPECT_LT(fader->Overlay()->alpha, 0.1f) << "a new transition starts again from clear";
  StepSeconds(0.3);
  // The dropped transition loses its hook along with its action: "black" is missing as well as
  // "first".
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(fader->IsFadingOut());
  StepSeconds(0.3);
  EXPECT_FALSE(fader->IsTransitioning());
  EXPECT_EQ(fader->Overlay()->alpha, 0);
  // An overlay that is clear but still blocks raycasts would swallow touches meant for the screen
  // under it.
  EXPECT_FALSE(fader->Overlay()->blocksRaycasts);
}

}  // namespace
}  // namespace dravik::testing
