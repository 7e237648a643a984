#include <gtest/gtest.h>

#include "engine/ui/selectable.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class EventsTest : public testing::UiTest {
 protected:
  // Records the kinds of events a node hears, in order.
  Ref<PointerEvents> Listen(Ref<Object> o, std::vector<std::string>& log, const std::string& tag) {
    auto ev = o->Add<PointerEvents>();
    ev->onDown += [&log, tag](const PointerEvent&) { log.push_back(tag + ":down"); };
    ev->onUp += [&log, tag](const PointerEvent&) { log.push_back(tag + ":up"); };
    ev->onClick += [&log, tag](const PointerEvent&) { log.push_back(tag + ":click"); };
    ev->onBeginDrag += [&log, tag](const PointerEvent&) { log.push_back(tag + ":begin"); };
    ev->onEndDrag += [&log, tag](const PointerEvent&) { log.push_back(tag + ":end"); };
    return ev;
  }
};

TEST_F(EventsTest, EventsRiseToTheNearestHandlerAndClickComesBeforeEndDrag) {
  std::vector<std::string> log;
  auto panel = Box("Panel", root, {540, 960}, {600, 600});
  Listen(panel, log, "panel");
  auto label = Box("Label", panel, {300, 300}, {200, 100});  // no handler of its own
  (void)label;
  Tap({540, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));

  // A drag on the same object that also clicks: up, click, end-drag.
  log.clear();
  Drag({540, 960}, {560, 1000});
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:begin", "panel:up", "panel:click", "panel:end"}));

  // Dragged off and released elsewhere: no click.
  log.clear();
  Down({540, 960});
  Feed(InputEventKind::FingerUp, {10, 10});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:begin", "panel:up", "panel:end"}));
}

TEST_F(EventsTest, CanvasOrderThenReverseDrawOrderDecideTheHit) {
  auto back = Box("Back", root, {540, 960}, {400, 400});
  auto front = Box("Front", root, {540, 960}, {400, 400});
  Step();
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), front);
  front->SetAsFirstSibling();  // sibling order is draw order
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), back);

  // A nested canvas with override sorting lifts its node above the later sibling.
  auto lifted = front->Add<Canvas>();
  lifted->overrideSorting = true;
  lifted->sortingOrder = 500;
  front->Add<Raycaster>();
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), front);
  EXPECT_EQ(ui.RaycastAll({540, 960}).size(), 2u);
  // A disabled canvas neither draws nor is hit, yet its components keep running.
  lifted->SetEnabled(false);
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), back);
  EXPECT_TRUE(front->Get<Image>()->IsActiveAndEnabled());
  // Without a raycaster the canvas draws but is not hit.
  lifted->SetEnabled(true);
  Object::Destroy(Ref<Component>(front->Get<Raycaster>()));
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), back);
  // Graphics that are not raycast targets are passed through.
  back->Get<Image>()->SetRaycastTarget(false);
  EXPECT_FALSE(ui.Raycast({540, 960}));
}

TEST_F(EventsTest, GroupsAndClipping) {
  auto panel = Box("Panel", root, {540, 960}, {400, 400});
  auto item = Box("Item", panel, {200, 200}, {100, 100});
  auto group = panel->Add<CanvasGroup>();
  group->alpha = 0;
  Step();
  EXPECT_EQ(ui.Raycast({540, 960})->graphic->OwnerRef(), item) << "alpha 0 alone still takes hits";
  group->blocksRaycasts = false;
  EXPECT_FALSE(ui.Raycast({540, 960}));
  group->blocksRaycasts = true;
  // Nested canvases inherit the group's flags.
  auto nested = item->Add<Canvas>();
  nested->overrideSorting = true;
  item->Add<Raycaster>();
  group->blocksRaycasts = false;
  EXPECT_FALSE(ui.Raycast({540, 960}));
  group->blocksRaycasts = true;
  group->interactable = false;
  auto button = item->Add<Button>();
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_TRUE(button->Interactable());
  Object::Destroy(Ref<Component>(nested));
  Object::Destroy(Ref<Component>(item->Get<Raycaster>()));

  // A mask clips hits (and drawing) of its descendants to its rectangle; a lifted canvas escapes it.
  group->alpha = 1;
  auto outside = Box("Outside", panel, {450, 200}, {100, 100});  // 740..840 on screen, past the panel's right edge
  Step();
  ASSERT_TRUE(ui.Raycast({800, 960}));
  EXPECT_EQ(ui.Raycast({800, 960})->graphic->OwnerRef(), outside);
  panel->Add<RectMask>();
  EXPECT_FALSE(ui.Raycast({800, 960}));
  EXPECT_EQ(ui.Raycast({735, 960})->graphic->OwnerRef(), panel);
  auto escape = outside->Add<Canvas>();
  escape->overrideSorting = true;
  outside->Add<Raycaster>();
  ASSERT_TRUE(ui.Raycast({800, 960}));
  EXPECT_EQ(ui.Raycast({800, 960})->graphic->OwnerRef(), outside);
  Step();
  bool clippedCommand = false, unclippedAfter = false;
  for (auto& cmd : ui.OverlayBatch().commands) {
    if (cmd.clipped)
      clippedCommand = true;
    else if (clippedCommand)
      unclippedAfter = true;
  }
  EXPECT_TRUE(clippedCommand);
  EXPECT_TRUE(unclippedAfter);
}

TEST_F(EventsTest, ButtonClickEventReplacedDuringItsOwnDispatchAndDestroyDuringClick) {
  auto o = Box("Button", root, {540, 960}, {300, 120});
  auto button = o->Add<Button>();
  int first = 0, second = 0, chained = 0;
  *button->onClick += [&] { ++first; };
  // A decorator moves the event aside, installs its own, and chains to the old one; during the first
  // delivery it swaps the event once more.
  auto old = button->onClick;
  auto mine = std::make_shared<Event<>>();
  *mine += [&, old] {
    ++chained;
    old->Invoke();
    auto next = std::make_shared<Event<>>();
    *next += [&] { ++second; };
    button->onClick = next;
  };
  *mine += [&] { ++chained; };  // still heard: delivery goes to a copy of the list
  button->onClick = mine;
  Tap({540, 960});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(chained, 2);
  Tap({540, 960});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);

  // Destroying the button inside its click is safe; later touches find nothing.
  *button->onClick += [&] { Object::Destroy(o); };
  Tap({540, 960});
  EXPECT_FALSE(o);
  Tap({540, 960});
  EXPECT_EQ(second, 2);

  // A canvas and raycaster added inside a click take part at once.
  auto other = Box("Other", root, {540, 500}, {300, 120});
  auto b2 = other->Add<Button>();
  *b2->onClick += [&] {
    other->Add<Canvas>()->overrideSorting = true;
    other->Add<Raycaster>();
  };
  Tap({540, 500});
  EXPECT_TRUE(other->Get<Canvas>());
  EXPECT_EQ(ui.Raycast({540, 500})->graphic->OwnerRef(), other);
}

TEST_F(EventsTest, PressedStateInteractableAndTheBackKey) {
  auto o = Box("Button", root, {540, 960}, {300, 120});
  auto button = o->Add<Button>();
  button->pressScale = 0.9f;
  int clicks = 0;
  *button->onClick += [&] { ++clicks; };
  Down({540, 960});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_TRUE(ui.IsOverUi(0));
  Step(20);
  EXPECT_NEAR(o->LocalScale().x, 0.9f, 1e-3);
  Up({540, 960});
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->State(), SelectState::Disabled);

  int backs = 0;
  ui.onBack += [&] { ++backs; };
  Key(dravik::Key::Back);
  Step();
  EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace dravik::ui
