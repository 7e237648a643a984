#include "engine/ui/rect.h"

#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

using testing::UiTest;

class RectTest : public UiTest {};

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec2 wantSize;
  Vec2 wantScreenMin;  // on the 1080 x 1920 screen at scale 1, parent 1000 x 800 with its bottom-left at (40, 560)
};

TEST_F(RectTest, AnchorsPivotsAndSizesPlaceTheRectangle) {
  auto parentObj = Object::Create("Parent", root);
  auto parent = parentObj->Add<Rect>();
  parent->SetSizeDelta({1000, 800});  // centred on the screen: bottom-left (40, 560)
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {490, 935}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {50, 580}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {100, 50}, {930, 1290}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {980, 760}, {50, 580}},
      {"stretched across, pinned to the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 120}, {1000, 120}, {40, 1235}},
      {"half width from the left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {500, 800}, {40, 560}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Object::Create(c.name, parentObj);
    auto r = o->Add<Rect>();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchored);
    Step();
    EXPECT_NEAR(r->Size().x, c.wantSize.x, 1e-3);
    EXPECT_NEAR(r->Size().y, c.wantSize.y, 1e-3);
    Rectangle s = r->ScreenRect();
    EXPECT_NEAR(s.min.x, c.wantScreenMin.x, 1e-3);
    EXPECT_NEAR(s.min.y, c.wantScreenMin.y, 1e-3);
    EXPECT_NEAR(s.max.x - s.min.x, c.wantSize.x, 1e-3);
    // The anchored position survives a round trip through the local position.
    Vec3 local = r->LocalPosition();
    r->SetLocalPosition(local + Vec3(7, -3, 2));
    EXPECT_NEAR(r->AnchoredPosition().x, c.anchored.x + 7, 1e-3);
    EXPECT_NEAR(r->AnchoredPosition().y, c.anchored.y - 3, 1e-3);
    EXPECT_FLOAT_EQ(o->LocalPosition().z, 2);
  }
}

TEST_F(RectTest, OverlayWorldIsScreenPixelsAtAnyWindowSize) {
  input.SetScreenSize({540, 960});
  auto o = Object::Create("Box", root);
  auto r = o->Add<Rect>();
  r->SetAnchors({1, 1}, {1, 1});
  r->SetPivot({1, 1});
  r->SetSizeDelta({200, 100});
  Step();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  auto corners = r->WorldCorners();
  EXPECT_NEAR(corners[2].x, 540, 1e-3);  // top-right
  EXPECT_NEAR(corners[2].y, 960, 1e-3);
  EXPECT_NEAR(corners[0].x, 440, 1e-3);  // bottom-left
  EXPECT_NEAR(corners[0].y, 910, 1e-3);
  EXPECT_NEAR(r->AccumulatedScale().x, 0.5f, 1e-5);

  // Landscape swaps the reference resolution.
  input.SetScreenSize({1920, 1080});
  Step();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_NEAR(r->ScreenRect().max.x, 1920, 1e-3);

  // A point on screen maps into the node, also when it is turned and scaled.
  o->SetLocalEulerAngles({0, 0, 90});
  o->SetLocalScale({2, 2, 1});
  Step();
  auto local = r->ScreenToLocal(r->LocalToScreen({30, -20}));
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, 30, 1e-2);
  EXPECT_NEAR(local->y, -20, 1e-2);
  // Turned edge-on, no point of the screen lies on it.
  o->SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(r->ScreenToLocal({100, 100}));
}

}  // namespace
}  // namespace dravik::ui
