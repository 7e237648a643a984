// What the canvas reports as shown: clipped, hidden and transparent graphics, and the keys of texts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class ShownTest : public testing::UiTest {
 protected:
  // Gives a copy of the first reported graphic whose owner has this name, or nullopt when none is
  // reported. ShownGraphics is asked anew on each call, so two calls around a change can differ.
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
  // Centred on y 400, the clip's top edge, this box spans 350 to 450 and keeps 50 units, while Out
  // starts at 650 and keeps nothing.
  Box("HalfOut", view, {200, 400}, {100, 100});
  Box("Out", view, {200, 700}, {100, 100});
  auto hidden = Box("Hidden", root, {100, 100}, {50, 50});
  hidden->SetActive(false);
  auto clear = Box("Clear", root, {900, 100}, {50, 50});
  clear->Get<Image>()->SetColor(Color::Clear());
  // Clear is just as invisible but still a raycast target, so it is reported with alpha 0. This
  // one can be neither seen nor touched and is left out.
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

// The canvas keeps what it walked for the draw and reuses it for touches until something changes; a
// change made between two questions in one frame must show in the second answer.
TEST_F(ShownTest, TouchesSeeChangesMadeSinceTheLastWalk) {
  // Built anew for each case, because the change alters or reorders its nodes.
  struct Scene {
    Ref<Object> clip, back, front, empty;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* hit;  // "" for none
  };
  const std::vector<Case> cases = {
      {"group lets touches through", [](Scene& s) { s.front->Get<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
      {"graphic disabled", [](Scene& s) { s.front->Get<Image>()->SetEnabled(false); }, "Back"},
      {"node hidden", [](Scene& s) { s.front->SetActive(false); }, "Back"},
      {"image added to a bare node", [](Scene& s) { s.empty->Add<Image>(); }, "Empty"},
      {"reordered", [](Scene& s) { s.back->SetAsLastSibling(); }, "Back"},
      {"clip narrowed past the point", [](Scene& s) { s.clip->Get<RectMask>()->padding.left = 300; }, ""},
      {"box added on top",
       [this](Scene& s) { Box("New", s.clip, {200, 200}, {50, 50}); }, "New"},
  };
  // The centre of the clip, which spans x 340 to 740. All the children cover it, and a left
  // padding of 300 moves the clip's edge to 640, past the point.
  const Vec2 point(540, 960);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.clip = Object::Create("Clip", root);
    auto rect = s.clip->Add<Rect>();
    rect->SetAnchors(Vec2(0), Vec2(0));
    rect->SetSizeDelta({400, 400});
    rect->SetAnchoredPosition({540, 960});
    s.clip->Add<RectMask>();
    s.back = Box("Back", s.clip, {200, 200}, {200, 200});
    // Same place and size as Back but created later, so it lies on top; once it stops taking
    // touches, Back must answer.
    s.front = Box("Front", s.clip, {200, 200}, {200, 200});
    s.front->Add<CanvasGroup>();
    // Last sibling and under the point, yet without a graphic it cannot be hit until a case adds
    // an Image.
    s.empty = Object::Create("Empty", s.clip);
    auto bare = s.empty->Add<Rect>();
    bare->SetAnchors(Vec2(0), Vec2(0));
    bare->SetSizeDelta({200, 200});
    bare->SetAnchoredPosition({200, 200});
    Step();
    auto before = ui.Raycast(point);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->graphic->Owner().Name(), "Front");
    c.change(s);
    // No Step runs between the change and this question, so an answer from the earlier walk would
    // still say Front.
    auto after = ui.Raycast(point);
    EXPECT_EQ(after ? after->graphic->Owner().Name() : "", c.hit);
    // Otherwise this clip would stay under the point during the next case.
    Object::Destroy(s.clip);
    Step();
  }
}

TEST_F(ShownTest, GroupAlphaChangedWithinAFrameIsShown) {
  auto box = Box("Box", root, {540, 960}, {100, 100});
  auto group = box->Add<CanvasGroup>();
  Step();
  ASSERT_TRUE(Find("Box"));
  EXPECT_FLOAT_EQ(Find("Box")->alpha, 1);
  // A plain field write with no Step after it; the next Find must still see it.
  group->alpha = 0.25f;
  ASSERT_TRUE(Find("Box"));
  EXPECT_FLOAT_EQ(Find("Box")->alpha, 0.25f);
}

TEST_F(ShownTest, TextsRememberTheKeyTheyWereResolvedFrom) {
  SetTextResolver([](std::string_view key) { return "text of " + std::string(key); });
  Node page(root);
  auto keyed = page.Text("Title", "SHOP_TITLE");
  EXPECT_EQ(keyed->Key(), "SHOP_TITLE");
  EXPECT_EQ(keyed->GetText(), "text of SHOP_TITLE");
  EXPECT_EQ(page.Literal("Name", "Mika")->Key(), "");
  // Typed text did not come from a key, so the old key must go.
  keyed->SetText("typed over");
  EXPECT_EQ(keyed->Key(), "");
  keyed->SetKey("SHOP_BUY");
  EXPECT_EQ(keyed->GetText(), "text of SHOP_BUY");
  // The resolver is shared by all texts and would outlive this test.
  SetTextResolver(nullptr);
}

}  // namespace
}  // namespace dravik::ui
