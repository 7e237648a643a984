// The sky and background-queue draws go behind the opaque ones however they are ordered: after them
// when the target has a depth buffer, before them when it has none.
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"

namespace dravik {
namespace {

using BackgroundOrder = testing::RenderTest;

TEST_F(BackgroundOrder, BackgroundAndSkyStayBehindOpaqueDrawsWithAndWithoutDepth) {
  auto cam = Object::Create("Camera")->Add<Camera>();  // clears to the gradient sky
  // A green box ahead, and far behind it a red backdrop that covers the left half of the view.
  Place("Box", shapes::Box(Vec3(1)), Colored("unlit", Color::Rgb(0x20d020)), {0, 0, 5});
  auto backdrop = Colored("unlit", Color::Rgb(0xd02020));
  backdrop->renderQueue = render_queue::BACKGROUND;
  backdrop->depthWrite = false;
  backdrop->cull = CullMode::Off;
  Place("Backdrop", shapes::Box(Vec3(200, 200, 1)), backdrop, {-100, 0, 60});

  auto check = [&](const Image& shot, const char* target) {
    int w = shot.width, h = shot.height;
    EXPECT_TRUE(Near(shot.GetPixel(w / 2, h / 2), Color::Rgb(0x20d020), 0.05f)) << target << ": the box in front";
    Color left = shot.GetPixel(w / 8, h / 2), right = shot.GetPixel(w * 7 / 8, h * 7 / 8);
    EXPECT_TRUE(Near(left, Color::Rgb(0xd02020), 0.05f)) << target << ": the backdrop where nothing covers it";
    EXPECT_GT(right.b, right.r + 0.1f) << target << ": the sky where nothing is";
  };
  check(Shot(), "the screen");
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);

  auto target = Texture::RenderTarget(54, 96, PixelFormat::Rgba8, false, "no depth");
  cam->targetTexture = target;
  Shot();
  Material copy(Shader::Find("blit"));
  app.GetRenderer().Blit(target, nullptr, copy);
  check(app.GetRenderer().Capture(), "a target without depth");
}

}  // namespace
}  // namespace dravik
