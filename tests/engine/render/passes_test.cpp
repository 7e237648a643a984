// The renderer's optional passes: the colour table, render features by name, meshes drawn for one
// camera and frame, and cubemap captures read back from a mip.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/color_lut.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_features.h"
#include "engine/render/render_fixture.h"

namespace dravik {
namespace {

class Passes : public testing::RenderTest {
 protected:
  ~Passes() override { app.GetRenderer().post = {}; }
  // A square of side metres facing the camera at distance z, centred at x.
  Ref<Object> Square(Color c, float x, float z, float side) {
    auto o = Place("Square", shapes::Plane({side, side}), Colored("unlit", c), {x, 0, z});
    o->SetLocalEulerAngles({-90, 0, 0});
    return o;
  }
};

TEST_F(Passes, ColourTableGradesByStrength) {
  PlainCamera(Color{0.2f, 0.4f, 0.6f, 1});
  auto& post = app.GetRenderer().post;
  struct Case {
    const char* name;
    std::function<Color(Color)> grade;
    float strength;
    Color expected;
  } cases[] = {
      {"identity", {}, 1, {0.2f, 0.4f, 0.6f, 1}},
      {"inverted", [](Color c) { return Color{1 - c.r, 1 - c.g, 1 - c.b, 1}; }, 1, {0.8f, 0.6f, 0.4f, 1}},
      {"half inverted", [](Color c) { return Color{1 - c.r, 1 - c.g, 1 - c.b, 1}; }, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
      {"red only", [](Color c) { return Color{c.r, 0, 0, 1}; }, 1, {0.2f, 0, 0, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    post.lut = MakeColorLut(16, c.grade);
    post.lutStrength = c.strength;
    EXPECT_TRUE(Near(Shot().GetPixel(100, 100), c.expected, 0.025f));
  }
  post.lutStrength = 0;
  EXPECT_TRUE(Near(Shot().GetPixel(100, 100), {0.2f, 0.4f, 0.6f, 1}));
}

// Car paint samples its decal only when one is set; a texture of one pixel counts as none.
TEST_F(Passes, PaintShowsADecalOnlyWhenOneIsSet) {
  PlainCamera();
  auto paint = std::make_shared<Material>(Shader::Find("car_paint"), "paint");
  paint->SetColor("_BaseColor", Color::Rgb(0x0000ff));
  paint->SetFloat("Decal_Tiling", 1);
  auto o = Place("Panel", shapes::Plane({2, 2}), paint, {0, 0, 3});
  o->SetLocalEulerAngles({-90, 0, 0});
  auto decal = [](int side) {
    Image img(side, side);
    img.Fill(Color::Rgb(0xff0000));
    return std::make_shared<Texture>(std::move(img), "decal");
  };
  Color bare = Shot().GetPixel(135, 240);
  EXPECT_GT(bare.b, bare.r + 0.1f);
  paint->SetTexture("_DecalMap", decal(1));
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), bare));
  paint->SetTexture("_DecalMap", decal(4));
  Color painted = Shot().GetPixel(135, 240);
  EXPECT_GT(painted.r, painted.b + 0.1f);
}

TEST_F(Passes, FeaturesAreSwitchedPerCameraByName) {
  EXPECT_TRUE(RenderFeatures::Find(RenderFeatures::DEPTH_OF_FIELD));
  EXPECT_TRUE(RenderFeatures::Find("RadialBlur"));
  EXPECT_FALSE(RenderFeatures::Find("Nothing"));
  auto cam = PlainCamera();
  // Sharp red-blue edges down the middle: one near (in focus), one far (beyond it).
  Square(Color::Rgb(0xff0000), -0.5f, 4, 1);
  Square(Color::Rgb(0x0000ff), 0.5f, 4, 1);
  Square(Color::Rgb(0xff0000), -15, 60, 30)->SetPosition({-15, 12, 60});
  Square(Color::Rgb(0x0000ff), 15, 60, 30)->SetPosition({15, 12, 60});

  cam->SetFeature("Nothing", true);  // unknown names draw nothing
  cam->SetFeature(RenderFeatures::DEPTH_OF_FIELD, true);
  cam->featureSettings.SetFloat("focusDistance", 6);
  cam->featureSettings.SetFloat("focusRange", 10);
  cam->featureSettings.SetFloat("blurRadius", 8);
  EXPECT_TRUE(cam->HasFeature("DepthOfField"));
  Image shot = Shot();
  auto pixel = [&](Vec3 world, int dx) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y));
  };
  // In focus: pure colours two pixels either side of the edge.
  EXPECT_TRUE(Near(pixel({0, 0, 4}, -2), Color::Rgb(0xff0000), 0.05f));
  EXPECT_TRUE(Near(pixel({0, 0, 4}, 2), Color::Rgb(0x0000ff), 0.05f));
  // Far beyond it: the edge is smeared, both colours mixed on each side.
  Color left = pixel({0, 12, 60}, -2), right = pixel({0, 12, 60}, 2);
  EXPECT_GT(left.b, 0.1f);
  EXPECT_GT(right.r, 0.1f);

  cam->SetFeature(RenderFeatures::DEPTH_OF_FIELD, false);
  shot = Shot();
  EXPECT_TRUE(Near(pixel({0, 12, 60}, -2), Color::Rgb(0xff0000), 0.05f));
  cam->SetFeature(RenderFeatures::RADIAL_BLUR, true);
  cam->featureSettings.SetFloat("strength", 0.5f);
  cam->featureSettings.SetVector("center", Vec4(1, 0.5f, 0, 0));
  shot = Shot();
  EXPECT_GT(pixel({0, 0, 4}, -2).b, 0.05f);  // smeared towards the right edge, across the near edge
}

// In stages: copied, blurred at a quarter and an eighth of the picture, and mixed back by the strength
// where the mask lets it.
TEST_F(Passes, AStagedFeatureMixesItsBlurredCopyByStrengthAndMask) {
  auto cam = PlainCamera();
  Square(Color::Rgb(0xff0000), -0.5f, 4, 1);
  Square(Color::Rgb(0x0000ff), 0.5f, 4, 1);
  auto pixel = [&](const Image& shot, int dx) {
    Vec3 p = cam->WorldToScreenPoint({0, 0, 4});
    return shot.GetPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y));
  };
  FeatureStages stages;
  stages.targets = {{"_BlurTex", 4}, {"_BlurTemp", 8}};
  stages.blits = {{"_TempCopy", "_BlurTex", 0}, {"_BlurTex", "_BlurTemp", 0}, {"_BlurTemp", "_BlurTex", 0},
                  {"_TempCopy", "source", 1}};
  cam->SetFeature(RenderFeatures::RADIAL_BLUR, true);
  cam->SetFeatureStages(RenderFeatures::RADIAL_BLUR, stages);
  cam->featureSettings.SetVector("center", Vec4(1, 0.5f, 0, 0));
  cam->featureSettings.SetFloat("strength", 0.2f);
  auto mask = [](Color c) {
    Image img(4, 4);
    img.Fill(c);
    return std::make_shared<Texture>(std::move(img), "mask");
  };
  struct Case {
    const char* name;
    float amount;
    Color mask;
    bool smeared;
  } cases[] = {{"full strength", 1, Color::White(), true},
               {"no strength", 0, Color::White(), false},
               {"masked out", 1, Color::Black(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cam->featureSettings.SetFloat("_BlurAmount", c.amount);
    cam->featureSettings.SetTexture("_MaskTex", mask(c.mask));
    Image shot = Shot();
    Color left = pixel(shot, -3);
    if (c.smeared) {
      EXPECT_GT(left.b, 0.1f) << "the blue beyond the edge smeared over the red";
    } else {
      EXPECT_TRUE(Near(left, Color::Rgb(0xff0000), 0.03f));
    }
    EXPECT_TRUE(Near(pixel(shot, 40), Color::Rgb(0x0000ff), 0.05f)) << "far from the edge the picture stays";
  }
  cam->SetFeatureStages(RenderFeatures::RADIAL_BLUR, std::nullopt);
  EXPECT_FALSE(cam->StagesOf(RenderFeatures::RADIAL_BLUR));
}

TEST_F(Passes, MeshesDrawnForOneCameraAndOneFrame) {
  auto left = PlainCamera();
  left->viewport = {0, 0, 0.5f, 1};
  auto right = PlainCamera();
  right->viewport = {0.5f, 0, 0.5f, 1};
  auto mesh = shapes::Box(Vec3(3));
  auto green = Colored("unlit", Color::Rgb(0x00ff00));
  auto& renderer = app.GetRenderer();
  auto centreOf = [](const Image& shot, float x) { return shot.GetPixel(static_cast<int>(x * 270), 240); };

  struct Drawer : Component {
    std::function<void()> each;
    void Update() override { each(); }
  };
  auto drawer = Object::Create("Drawer")->Add<Drawer>();
  drawer->each = [&] { renderer.DrawMesh(mesh, green, glm::translate(Mat4(1), Vec3(0, 0, 8)), left); };
  Image shot = Shot();
  EXPECT_TRUE(Near(centreOf(shot, 0.25f), Color::Rgb(0x00ff00)));
  EXPECT_TRUE(Near(centreOf(shot, 0.75f), Color::Black()));
  drawer->each = [&] { renderer.DrawMesh(mesh, green, glm::translate(Mat4(1), Vec3(0, 0, 8))); };
  shot = Shot();
  EXPECT_TRUE(Near(centreOf(shot, 0.25f), Color::Rgb(0x00ff00)));
  EXPECT_TRUE(Near(centreOf(shot, 0.75f), Color::Rgb(0x00ff00)));
  // A frame that asks for nothing draws nothing.
  drawer->each = [] {};
  shot = Shot();
  EXPECT_TRUE(Near(centreOf(shot, 0.25f), Color::Black()));
}

TEST_F(Passes, CubemapCaptureReadsEachFaceFromAMip) {
  PlainCamera();
  auto wall = [&](Color c, Vec3 at) { Place("Wall", shapes::Box(Vec3(1, 40, 40)), Colored("unlit", c), at); };
  wall(Color::Rgb(0xff0000), {6, 0, 0});
  wall(Color::Rgb(0x0000ff), {-6, 0, 0});
  Shot();
  CubemapOptions options;
  options.size = 32;
  options.sky = false;
  CubemapColors colors = app.GetRenderer().RenderCubemap({0, 0, 0}, options);
  EXPECT_TRUE(Near(colors.faces[0], Color::Rgb(0xff0000), 0.05f));
  EXPECT_TRUE(Near(colors.faces[1], Color::Rgb(0x0000ff), 0.05f));
  // Up, down, forward and back each see the walls at their sides, half and half, black between.
  for (size_t f = 2; f < 6; ++f) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(colors.faces[f].r, colors.faces[f].b, 0.05f);
    EXPECT_GT(colors.faces[f].r, 0.1f);
    EXPECT_LT(colors.faces[f].g, 0.02f);
  }
  EXPECT_TRUE(Near(colors.Toward({1, 0, 0}), Color::Rgb(0xff0000), 0.05f));
  EXPECT_GT(colors.Toward({-1, 0.3f, 0}).b, colors.Toward({-1, 0.3f, 0}).r);
  // The full-size mip averages the same.
  options.mipLevel = 0;
  CubemapColors full = app.GetRenderer().RenderCubemap({0, 0, 0}, options);
  EXPECT_NEAR(full.faces[2].r, colors.faces[2].r, 0.03f);
  // High above the walls, with the sky, the upward face is the sky's blue.
  options.sky = true;
  CubemapColors sky = app.GetRenderer().RenderCubemap({0, 60, 0}, options);
  EXPECT_GT(sky.faces[2].b, sky.faces[2].r + 0.2f);
  EXPECT_GT(sky.faces[2].g, 0.2f);
  // The capture's targets are kept between captures: one of another size after them reads as well.
  options.sky = false;
  options.size = 16;
  CubemapColors smaller = app.GetRenderer().RenderCubemap({0, 0, 0}, options);
  EXPECT_TRUE(Near(smaller.faces[0], Color::Rgb(0xff0000), 0.05f));
  EXPECT_TRUE(Near(smaller.faces[1], Color::Rgb(0x0000ff), 0.05f));
  // The main camera still draws as before.
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Black()));
}

// A kept capture is a cubemap that shaders sample by world direction: each face where it was seen
// from, the right way up and round.
TEST_F(Passes, ACapturedCubemapIsSampledByWorldDirection) {
  PlainCamera();
  const Vec3 room{100, 0, 0};
  auto slab = [&](Color c, Vec3 at, Vec3 size) { Place("Slab", shapes::Box(size), Colored("unlit", c), room + at); };
  slab(Color::Rgb(0xff8000), {6, 10, 0}, {1, 20, 40});    // +x, upper half
  slab(Color::Rgb(0x8000ff), {6, -10, 0}, {1, 20, 40});   // +x, lower half
  slab(Color::Rgb(0x00ff00), {-6, 0, 0}, {1, 40, 40});    // -x
  slab(Color::Rgb(0x00ffff), {0, 6, 10}, {40, 1, 20});    // +y, towards +z
  slab(Color::Rgb(0x808080), {0, 6, -10}, {40, 1, 20});   // +y, towards -z
  slab(Color::Rgb(0xffff00), {0, -6, 0}, {40, 1, 40});    // -y
  slab(Color::Rgb(0xff0000), {10, 0, 6}, {20, 40, 1});    // +z, towards +x
  slab(Color::Rgb(0x0000ff), {-10, 0, 6}, {20, 40, 1});   // +z, towards -x
  slab(Color::Rgb(0xff00ff), {0, 0, -6}, {40, 40, 1});    // -z
  Shot();
  auto cube = Texture::Cubemap(32, "probe");
  CubemapOptions options;
  options.sky = false;
  options.into = cube;
  CubemapColors faces = app.GetRenderer().RenderCubemap(room, options);
  EXPECT_TRUE(Near(faces.faces[5], Color::Rgb(0xff00ff), 0.05f));
  EXPECT_TRUE(Near(faces.faces[3], Color::Rgb(0xffff00), 0.05f));

  auto probe = std::make_shared<Material>(Shader::FromSource("probe test", R"(
#ifdef VERTEX
void main() { gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0)); }
#endif
#ifdef FRAGMENT
uniform samplerCube probe;
uniform vec4 look;
out vec4 fragColor;
void main() { fragColor = vec4(texture(probe, CubeDirection(look.xyz)).rgb, 1.0); }
#endif
)"), "probe");
  probe->SetTexture("probe", cube);
  auto screen = Place("Screen", shapes::Plane({4, 4}), probe, {0, 0, 3});
  screen->SetLocalEulerAngles({-90, 0, 0});
  screen->Get<MeshRenderer>()->castShadows = false;
  const std::pair<Vec3, Color> looks[] = {
      {{1, 0.4f, 0}, Color::Rgb(0xff8000)}, {{1, -0.4f, 0}, Color::Rgb(0x8000ff)}, {{-1, 0, 0}, Color::Rgb(0x00ff00)},
      {{0, 1, 0.4f}, Color::Rgb(0x00ffff)}, {{0, 1, -0.4f}, Color::Rgb(0x808080)}, {{0, -1, 0}, Color::Rgb(0xffff00)},
      {{0.4f, 0, 1}, Color::Rgb(0xff0000)}, {{-0.4f, 0, 1}, Color::Rgb(0x0000ff)}, {{0, 0, -1}, Color::Rgb(0xff00ff)}};
  for (const auto& [look, expected] : looks) {
    SCOPED_TRACE(::testing::Message() << look.x << " " << look.y << " " << look.z);
    probe->SetVector("look", Vec4(look, 0));
    EXPECT_TRUE(Near(Shot().GetPixel(135, 240), expected, 0.06f));
  }
  // Before any capture a cubemap reads as clear, so a shader keeps its own sky.
  probe->SetTexture("probe", Texture::Cubemap(8, "empty"));
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Black(), 0.02f));
}

}  // namespace
}  // namespace dravik
