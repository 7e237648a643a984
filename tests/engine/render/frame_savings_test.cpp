// The work the renderer leaves out of a frame must not show: the gradient sky behind a dome that
// surrounds the eye, the post pass when its grade is neutral, the copy into the window of a frame
// drawn there, and the branches compiled out of programs (fog mode, soft shadows, global keywords).
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_features.h"
#include "engine/render/render_fixture.h"

namespace dravik {
namespace {

class FrameSavings : public testing::RenderTest {
 protected:
  ~FrameSavings() override {
    app.GetRenderer().post = {};
    ShaderGlobals::SetKeyword("LOW_QUALITY_ON", false);
  }
};

TEST_F(FrameSavings, ADomeHidesTheSkyOnlyWhenItSurroundsTheEye) {
  auto cam = Object::Create("Camera")->Add<Camera>();  // clears to the gradient sky, looks along +z
  cam->farClip = 2000;
  auto dome = Colored("unlit", Color::Rgb(0xd08020));
  dome->renderQueue = render_queue::BACKGROUND;
  dome->depthWrite = false;
  dome->cull = CullMode::Off;
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    bool surrounds;
  } cases[] = {
      {"around the eye", {0, 0, 0}, 700, true},
      {"a ball ahead, off to the left", {-60, 0, 200}, 50, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ball = Place("Dome", shapes::Sphere(1, 24, 12), dome, c.centre);
    ball->SetLocalScale(Vec3(c.radius));
    Image shot = Shot();
    Color middle = shot.GetPixel(shot.width / 2, shot.height / 2), right = shot.GetPixel(shot.width * 7 / 8, shot.height * 7 / 8);
    if (c.surrounds) {
      EXPECT_TRUE(Near(middle, Color::Rgb(0xd08020), 0.05f)) << "the dome ahead";
      EXPECT_TRUE(Near(right, Color::Rgb(0xd08020), 0.05f)) << "the dome at the edge";
    } else {
      EXPECT_GT(right.b, right.r + 0.1f) << "the sky where the ball is not";
    }
    EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
    Object::Destroy(ball);
    Shot();
  }
}

TEST_F(FrameSavings, TheFrameShowsTheGradeWithOrWithoutThePostPass) {
  PlainCamera(Color{0.2f, 0.4f, 0.6f, 1});
  auto& post = app.GetRenderer().post;
  struct Case {
    const char* name;
    bool enabled;
    float saturation;
    float exposure;
    Color expected;
  } cases[] = {
      {"neutral", true, 1, 1, {0.2f, 0.4f, 0.6f, 1}},
      {"switched off", false, 0, 1, {0.2f, 0.4f, 0.6f, 1}},
      {"grey", true, 0, 1, {0.3614f, 0.3614f, 0.3614f, 1}},
      {"exposed, post off", false, 1, 1.5f, {0.3f, 0.6f, 0.9f, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    post.enabled = c.enabled;
    post.saturation = c.saturation;
    RenderSettings::Current().exposure = c.exposure;
    Image shot = Shot();
    EXPECT_TRUE(Near(shot.GetPixel(100, 100), c.expected, 0.02f));
    // What is blitted into the frame afterwards lands in the picture that is shown.
    Material fill(Shader::Find("blit"));
    Image px(1, 1);
    px.Fill(Color::Rgb(0xff0000));
    app.GetRenderer().Blit(std::make_shared<Texture>(std::move(px), "red"), nullptr, fill);
    EXPECT_TRUE(Near(app.GetRenderer().Capture().GetPixel(100, 100), Color::Rgb(0xff0000), 0.02f));
  }
}

TEST_F(FrameSavings, AFrameDrawnIntoTheWindowShowsAsOneCopiedThere) {
  auto cam = Object::Create("Camera")->Add<Camera>();  // the gradient sky, behind the squares by depth
  auto square = [&](Color c, Vec3 at, float side) {
    Place("Square", shapes::Plane({side, side}), Colored("unlit", c), at)->SetLocalEulerAngles({-90, 0, 0});
  };
  square(Color::Rgb(0xe02010), {-0.4f, 0, 4}, 1);
  square(Color::Rgb(0x1040e0), {0.5f, 0.3f, 8}, 4);
  auto& renderer = app.GetRenderer();
  auto largestDifference = [](const Image& a, const Image& b) {
    if (a.pixels.size() != b.pixels.size()) return 255;
    int most = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
    return most;
  };
  struct Case {
    const char* name;
    float saturation;  // 1 leaves the post pass out
    bool feature;      // a render feature reads the camera's picture: that frame goes through the textures
  } cases[] = {
      {"the cameras into the window", 1, false},
      {"the post pass into the window", 0.4f, false},
      {"a render feature on the camera", 1, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.post.saturation = c.saturation;
    cam->SetFeature(RenderFeatures::RADIAL_BLUR, c.feature);
    cam->featureSettings.SetFloat("strength", 0.5f);
    renderer.SetWindowOutput(false);
    Image copied = Shot();
    renderer.SetWindowOutput(true);
    uint64_t frames = renderer.FramesDrawn();
    Image presented = Shot();  // swapped away, so drawn again to be read
    EXPECT_EQ(renderer.FramesDrawn(), frames + 1);
    renderer.Draw();
    Image unpresented = renderer.Capture();  // read from the window itself
    EXPECT_LE(largestDifference(copied, presented), 1);
    EXPECT_LE(largestDifference(copied, unpresented), 1);
    EXPECT_EQ(renderer.Stats().deviceErrors, 0);
  }
}

TEST_F(FrameSavings, TheBlurredCopyIsUpdatedOnlyWhileItIsHeld) {
  PlainCamera(Color::Rgb(0x3080c0));
  auto& renderer = app.GetRenderer();
  Shot();
  int plain = renderer.Stats().drawCalls;
  auto blurred = renderer.BlurredScene();
  Shot();
  EXPECT_EQ(renderer.Stats().drawCalls, plain + 5) << "a copy and two passes each way";
  blurred.reset();  // the page that showed it has closed
  Shot();
  EXPECT_EQ(renderer.Stats().drawCalls, plain);
  blurred = renderer.BlurredScene();
  Shot();
  EXPECT_EQ(renderer.Stats().drawCalls, plain + 5) << "asked for again";
}

TEST_F(FrameSavings, ProgramsCompileForEveryFogModeAndTier) {
  PlainCamera();
  auto terrain = Colored("terrain", Color::Rgb(0x808080));
  Place("Ground", shapes::Box(Vec3(4, 4, 1)), terrain, {0, 0, 6});
  RenderSettings::Current().ambient = Color::White();  // lit by ambient alone: no sun
  for (FogMode fog : {FogMode::Off, FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared})
    for (bool low : {false, true}) {
      SCOPED_TRACE(static_cast<int>(fog) * 2 + low);
      RenderSettings::Current().fog = fog;
      RenderSettings::Current().fogColor = Color::Rgb(0xff00ff);
      RenderSettings::Current().fogStart = 0;
      RenderSettings::Current().fogEnd = 10;
      RenderSettings::Current().fogDensity = 0.2f;
      ShaderGlobals::SetKeyword("LOW_QUALITY_ON", low);
      Image shot = Shot();
      Color middle = shot.GetPixel(shot.width / 2, shot.height / 2);
      EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
      EXPECT_GT(middle.r + middle.g + middle.b, 0.1f) << "the ground is drawn";
      // Fog at 5 m pulls the grey towards magenta; without it the grey stays grey.
      if (fog == FogMode::Off)
        EXPECT_NEAR(middle.g, middle.r, 0.05f);
      else
        EXPECT_GT(middle.r, middle.g + 0.05f);
    }
}

}  // namespace
}  // namespace dravik
