// A label kept whole on the screen: one in the middle stays put, one across an edge slides in by just
// enough, and one whose anchor is off the screen or behind the camera hides. Where labels crowd, the
// nearest shows.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "support/world_fixture.h"
#include "visuals/world/world_label.h"

namespace dravik {
namespace {

class WorldLabelTest : public testing::WorldTest {
 protected:
  WorldLabelTest() {
    auto o = Object::Create("Camera");
    camera = o->Add<Camera>();
  }
  // The label's horizontal extent on the screen, 0..1.
  std::pair<float, float> Extent(Vec3 at, float width) const {
    return {camera->WorldToViewportPoint(at - camera->Owner().Right() * width * 0.5f).x,
            camera->WorldToViewportPoint(at + camera->Owner().Right() * width * 0.5f).x};
  }
  // A label parallel to the screen.
  Vec3 Right() const { return camera->Owner().Right(); }
  Vec3 Up() const { return camera->Owner().Up(); }
  Ref<Camera> camera;
};

TEST_F(WorldLabelTest, LabelsSlideInFromTheEdgesAndHideOffScreen) {
  const Vec2 size{3, 0.5f};
  Vec3 middle{0, 0, 20};
  auto kept = LabelOnScreen(*camera, middle, size, Right(), Up());
  if (!kept) FAIL();
  EXPECT_LT(glm::distance(*kept, middle), 1e-4f) << "a label well inside stays where it is";

  // Just inside each side edge, so that half of the label would be cut.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 anchor = camera->ViewportToWorldPoint({0.5f + side * 0.49f, 0.5f, 20});
    auto placed = LabelOnScreen(*camera, anchor, size, Right(), Up());
    if (!placed) FAIL() << side;
    auto [lo, hi] = Extent(*placed, size.x);
    EXPECT_GE(lo, 0.0f) << side;
    EXPECT_LE(hi, 1.0f) << side;
    EXPECT_NEAR(side < 0 ? lo : 1 - hi, 0.01f, 1e-3f) << "it moves no further than needed";
  }
  // And under the top edge: it comes down.
  Vec3 top = camera->ViewportToWorldPoint({0.5f, 0.995f, 20});
  auto lowered = LabelOnScreen(*camera, top, size, Right(), Up());
  if (!lowered) FAIL();
  EXPECT_LE(camera->WorldToViewportPoint(*lowered + camera->Owner().Up() * size.y * 0.5f).y, 1.0f);

  EXPECT_FALSE(LabelOnScreen(*camera, camera->ViewportToWorldPoint({1.2f, 0.5f, 20}), size, Right(), Up())) << "its car is off screen";
  EXPECT_FALSE(LabelOnScreen(*camera, {0, 0, -20}, size, Right(), Up())) << "behind the camera";
}

TEST_F(WorldLabelTest, ASignTheEyeComesCloseToShrinksToTheScreen) {
  const float width = 15;
  EXPECT_EQ(LabelFitScale(*camera, {0, 0, 200}, width, 0.8f), 1.0f) << "far off it keeps its size";
  Vec3 near{0, 0, 8};
  float scale = LabelFitScale(*camera, near, width, 0.8f);
  ASSERT_LT(scale, 1.0f);
  auto [lo, hi] = Extent(near, width * scale);
  EXPECT_NEAR(hi - lo, 0.8f, 1e-3f);
}

TEST(LabelCrowdTest, OfOverlappingLabelsTheNearestShowsWhateverAsksFirst) {
  const Vec2 lo{0.4f, 0.5f}, hi{0.6f, 0.55f};
  const Vec2 shift{0.15f, 0.02f};  // still overlapping
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    LabelCrowd crowd(45);
    std::optional<bool> nearShown, farShown;
    for (uint64_t frame = 1; frame <= 3; ++frame) {
      auto near = [&] { nearShown = crowd.Place(1, lo, hi, 20, frame); };
      auto far = [&] { farShown = crowd.Place(2, lo + shift, hi + shift, 30, frame); };
      if (nearFirst) {
        near();
        far();
      } else {
        far();
        near();
      }
      if (frame >= 2) {  // the first frame of all may show both
        EXPECT_EQ(nearShown, true) << frame;
        EXPECT_EQ(farShown, false) << frame;
      }
    }
    EXPECT_TRUE(crowd.Place(3, {0.0f, 0.1f}, {0.2f, 0.15f}, 35, 3)) << "a label clear of the others shows";
    EXPECT_FALSE(crowd.Place(4, {0.7f, 0.1f}, {0.9f, 0.15f}, 50, 3)) << "too far to read";
    crowd.Remove(1);
    EXPECT_TRUE(crowd.Place(2, lo + shift, hi + shift, 30, 4)) << "the nearer one gone, the farther shows";
    EXPECT_TRUE(crowd.Place(1, lo, hi, 20, 6)) << "what asked two frames ago takes no room";
  }
}

}  // namespace
}  // namespace dravik
