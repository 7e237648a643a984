#include <gtest/gtest.h>

#include "engine/ui/node.h"
#include "engine/ui/theme.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class PlacedTest : public testing::UiTest {};

// One expression makes a control, places it and keeps it: every placement on the way hands back the
// same component, and what it placed is the component's own node.
TEST_F(PlacedTest, ChainingPlacesTheComponentsNodeAndKeepsTheComponent) {
  Node page(root);
  auto row = page.Row("Row", {.gap = 10});
  Ref<Text> name = row.Literal("Name", "Ada", {}).Size(300, 68).Flex(1);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->Owner().Name(), "Name");
  auto element = name->Owner().Get<LayoutElement>();
  ASSERT_TRUE(element);
  EXPECT_EQ(element->preferredWidth, 300);
  EXPECT_EQ(element->preferredHeight, 68);
  EXPECT_EQ(element->flexibleWidth, 1);

  // A builder's placed button converts to the component and to its bases, and is the button's node.
  auto play = theme::PrimaryButton(row, "Play", "PLAY", {}).Free().Anchor(Align::TopRight).At(-20, -30);
  Ref<Button> button = play;
  Ref<Selectable> selectable = play;
  EXPECT_EQ(button, play.Target());
  EXPECT_EQ(selectable.Get(), static_cast<Selectable*>(button.Get()));
  EXPECT_EQ(play.Obj(), button->OwnerRef());
  EXPECT_EQ(play.GetRect()->AnchoredPosition(), Vec2(-20, -30));
  EXPECT_TRUE(play.Obj()->Get<LayoutElement>()->ignoreLayout);
  Ref<Text> label = play.Text("Badge", "NEW", {}).Free().Fill().Offsets({10, 20}, {-30, -40});
  EXPECT_EQ(label->Get<Rect>()->OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(label->Get<Rect>()->OffsetMax(), Vec2(-30, -40));

  // A list hands back its view placed as well.
  auto list = theme::List(page, "List", 600);
  list.view.Flex(-1, 1);
  EXPECT_EQ(list.view.Obj()->Get<LayoutElement>()->flexibleHeight, 1);
}

TEST_F(PlacedTest, ADeadOrMissingComponentGivesAnEmptyNode) {
  Placed<Text> none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Target());

  auto text = Node(root).Literal("Gone", "x", {});
  Object::Destroy(text.Obj());
  Step();
  Placed<Text> late(text.Target());
  EXPECT_FALSE(late.Target());
  EXPECT_FALSE(late) << "a dead component's node is empty, not a view of a freed object";
}

}  // namespace
}  // namespace dravik::ui
