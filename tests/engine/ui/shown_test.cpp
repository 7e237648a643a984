// What the canvas reports as shown: clipped, hidden and transparent graphics, and the keys of texts.
#include <gtest/gtest.h>

#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class ShownTest : public testing::UiTest {
 protected:
  std::optional<ShownGraphic> Find(const std::string& name) {
    for (auto& s : ui.ShownGraphics())
      if (s.graphic->Owner().Name() == name) return s;
    return std::nullopt;
  }
};

TEST_F(ShownTest, ClipsHidesAndKeepsTransparentTouchAreas) {
  // A 400-unit-tall clip over three 300-unit boxes: one inside, one half out, one wholly out.
  auto view = Box("View", root, {540, 960}, {400, 400});
  view->Get<Image>()->SetRaycastTarget(false);
  view->Add<RectMask>();
  Box("Inside", view, {200, 200}, {100, 100});
  Box("HalfOut", view, {200, 400}, {100, 100});
  Box("Out", view, {200, 700}, {100, 100});
  auto hidden = Box("Hidden", root, {100, 100}, {50, 50});
  hidden->SetActive(false);
  auto clear = Box("Clear", root, {900, 100}, {50, 50});
  clear->Get<Image>()->SetColor(Color::Clear());
  auto decoration = Box("Decoration", root, {900, 300}, {50, 50});
  decoration->Get<Image>()->SetColor(Color::Clear());
  decoration->Get<Image>()->SetRaycastTarget(false);
  Step();

  auto inside = Find("Inside");
  ASSERT_TRUE(inside);
  EXPECT_TRUE(inside->hittable);
  EXPECT_FLOAT_EQ(inside->screen.Size().y, 100);
  auto half = Find("HalfOut");
  ASSERT_TRUE(half);
  EXPECT_FLOAT_EQ(half->screen.Size().y, 50);  // cut at the clip's top edge
  EXPECT_FALSE(Find("Out"));
  EXPECT_FALSE(Find("Hidden"));
  auto touchArea = Find("Clear");
  ASSERT_TRUE(touchArea);
  EXPECT_EQ(touchArea->alpha, 0);
  EXPECT_FALSE(Find("Decoration"));
}

TEST_F(ShownTest, TextsRememberTheKeyTheyWereResolvedFrom) {
  SetTextResolver([](std::string_view key) { return "text of " + std::string(key); });
  Node page(root);
  auto keyed = page.Text("Title", "SHOP_TITLE");
  EXPECT_EQ(keyed->Key(), "SHOP_TITLE");
  EXPECT_EQ(keyed->GetText(), "text of SHOP_TITLE");
  EXPECT_EQ(page.Literal("Name", "Mika")->Key(), "");
  keyed->SetText("typed over");
  EXPECT_EQ(keyed->Key(), "");
  keyed->SetKey("SHOP_BUY");
  EXPECT_EQ(keyed->GetText(), "text of SHOP_BUY");
  SetTextResolver(nullptr);
}

}  // namespace
}  // namespace dravik::ui
