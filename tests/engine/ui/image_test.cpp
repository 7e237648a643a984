/*
 * Checks the mesh an image builds for partial fills and for nine-part slicing by measuring what
 * its triangles cover, so most checks do not depend on how the shape is cut up. Each test
 * reconfigures the fixture's one 200 by 100 image and reads its mesh again after the setters, so
 * settings carry over from one step to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

// What an image's mesh covers, in local canvas units.
struct Coverage {
  float area = 0;
  Rectangle bounds;
  int triangles = 0;
};

// Sums triangle areas without regard to winding. Overlapping triangles count twice, so a correct
// total together with correct bounds also speaks against overlaps. An empty mesh gives zero area
// and zero triangles.
Coverage Cover(Image& image) {
  const UiMesh& m = image.Mesh();
  Coverage c;
  bool first = true;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         d = m.vertices[m.indices[i + 2]].position;
    c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    for (Vec2 p : {a, b, d}) {
      // The first point seeds the bounds; growing them from the default rectangle could include a
      // place no triangle touches.
      if (first) c.bounds = {p, p};
      c.bounds.min = glm::min(c.bounds.min, p);
      c.bounds.max = glm::max(c.bounds.max, p);
      first = false;
    }
    ++c.triangles;
  }
  return c;
}

class ImageTest : public testing::UiTest {
 protected:
  ImageTest() { image = Box("Gauge", root, {540, 960}, {200, 100})->Get<Image>(); }
  Ref<Image> image;  // local rectangle -100..100 by -50..50
};

TEST_F(ImageTest, LinearAndRadialFillsCoverTheirShareFromTheirOrigin) {
  image->SetType(ImageType::Filled);
  struct Case {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float area;
    Rectangle bounds;
  };
  // Areas are shares of 200 * 100 = 20000, so an amount of 0.25 expects 5000. The bounds tell
  // apart origins that give equal areas.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, 5000, {{-100, -50}, {-50, 50}}},
      {FillMethod::Horizontal, 1, true, 0.25f, 5000, {{50, -50}, {100, 50}}},
      {FillMethod::Vertical, 1, true, 0.5f, 10000, {{-100, 0}, {100, 50}}},
      // From the top, clockwise: the top-right quarter.
      {FillMethod::Radial, 2, true, 0.25f, 5000, {{0, 0}, {100, 50}}},
      // From the bottom, anticlockwise: the right half.
      {FillMethod::Radial, 0, false, 0.5f, 10000, {{0, -50}, {100, 50}}},
      {FillMethod::Radial, 0, true, 1.0f, 20000, {{-100, -50}, {100, 50}}},
  };
  for (const Case& c : cases) {
    image->SetFill(c.method, c.origin, c.clockwise);
    image->SetFillAmount(c.amount);
    Coverage got = Cover(*image);
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
    EXPECT_NEAR(got.area, c.area, 1);
    EXPECT_NEAR(got.bounds.min.x, c.bounds.min.x, 0.01f);
    EXPECT_NEAR(got.bounds.min.y, c.bounds.min.y, 0.01f);
    EXPECT_NEAR(got.bounds.max.x, c.bounds.max.x, 0.01f);
    EXPECT_NEAR(got.bounds.max.y, c.bounds.max.y, 0.01f);
  }
  image->SetFillAmount(0);
  // Counts triangles because degenerate ones would also have zero area.
  EXPECT_EQ(Cover(*image).triangles, 0);
}

TEST_F(ImageTest, SlicedKeepsCornersAtBorderSizeAndCanLeaveTheCentreOut) {
  Sprite s;
  s.texture = std::make_shared<Texture>(dravik::Image(30, 30));
  s.border = {10, 10, 10, 10};
  image->SetSprite(s);
  image->SetType(ImageType::Sliced);
  Coverage full = Cover(*image);
  // Three columns by three rows make nine quads of two triangles.
  EXPECT_EQ(full.triangles, 18);
  EXPECT_NEAR(full.area, 20000, 1);
  // The bottom-left corner quad spans 10 units and the first 10 of 30 texture pixels.
  const UiMesh& m = image->Mesh();
  // Vertices 0 and 2 are opposite corners of the first quad, so this relies on the order in which
  // the mesh is written.
  EXPECT_EQ(m.vertices[0].position, Vec2(-100, -50));
  EXPECT_EQ(m.vertices[2].position, Vec2(-90, -40));
  EXPECT_NEAR(m.vertices[2].uv.x, 1.0f / 3, 1e-5f);
  image->SetFillCenter(false);
  Coverage hollow = Cover(*image);
  EXPECT_EQ(hollow.triangles, 16);
  // The centre left out is 200 - 20 by 100 - 20.
  EXPECT_NEAR(hollow.area, 20000 - 180 * 80, 1);
  // Borders wider than the rectangle shrink together instead of overlapping.
  image->SetBorderScale(10);
  image->SetFillCenter(true);
  // Overlapping borders would push the summed area above 20000.
  EXPECT_NEAR(Cover(*image).area, 20000, 1);
}

}  // namespace
}  // namespace dravik::ui
