// Draws a small lit scene off screen and checks pixels where the sky, the lit and shadowed ground,
// a box left of centre and a canvas panel must be.
#include "engine/render/image_io.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"

namespace dravik {
namespace {

// A canvas with one rounded rectangle, built as a fan of triangles.
class PanelCanvas final : public CanvasSource {
 public:
  PanelCanvas(Vec2 min, Vec2 max, float radius, Color color) {
    uint32_t c = color.ToRgba8();
    Vec2 centre = (min + max) * 0.5f;
    batch.vertices.push_back({centre, {0.5f, 0.5f}, c});
    const Vec2 corners[4] = {{max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius},
                             {max.x - radius, min.y + radius}};
    constexpr int STEPS = 6;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i <= STEPS; ++i) {
        float a = (static_cast<float>(k) + static_cast<float>(i) / STEPS) * PI * 0.5f;
        batch.vertices.push_back({corners[k] + Vec2(std::cos(a), std::sin(a)) * radius, {0.5f, 0.5f}, c});
      }
    auto n = static_cast<uint32_t>(batch.vertices.size() - 1);
    for (uint32_t i = 0; i < n; ++i) batch.indices.insert(batch.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    batch.commands.push_back({.firstIndex = 0, .indexCount = static_cast<uint32_t>(batch.indices.size())});
  }
  const CanvasBatch& OverlayBatch() const override { return batch; }

 private:
  CanvasBatch batch;
};

float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

class RenderScene : public testing::RenderTest {
 protected:
  static Ref<Object> Thing(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position) {
    return Place(name, std::move(mesh), Colored("lit", color), position);
  }

  void BuildScene() {
    auto& s = RenderSettings::Current();
    s.fog = FogMode::Linear;
    s.fogStart = 15;
    s.fogEnd = 80;
    s.fogColor = s.skyHorizon;
    s.ambient = Color::Rgb(0x4a5260);

    auto camera = Object::Create("Camera");
    camera->SetPosition({0, 3, -8});
    camera->SetLocalEulerAngles({15, 0, 0});  // positive pitch looks down
    cam = camera->Add<Camera>();

    auto sun = Object::Create("Sun");
    sun->SetLocalEulerAngles({50, 60, 0});  // from the left and behind: shadows fall to the right
    auto light = sun->Add<Light>();
    light->shadows = ShadowMode::Soft;
    light->intensity = 1.1f;
    light->color = Color::Rgb(0xfff2dc);

    Thing("Ground", shapes::Plane({120, 120}), Color::Rgb(0x7a9a5a), {0, 0, 0});
    Thing("Pillar", shapes::Box({1, 3, 1}), Color::Rgb(0xd04030), {-1.5f, 1.5f, 0});
    auto ball = Thing("Ball", shapes::Sphere(0.75f, 32, 20), Color::Rgb(0xe8e8e8), {1.8f, 0.75f, 1});
    ball->Get<MeshRenderer>()->Material()->SetFloat("reflectivity", 0.5f);
    Thing("Drum", shapes::Cylinder(0.6f, 1.6f), Color::Rgb(0x3060c0), {0, 0.8f, 5});

    // A checked crate, rocks drawn as instances, and a warm point light beside the ball.
    Image checks(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) checks.SetPixel(x, y, (x + y) % 2 ? Color::Rgb(0xf0d070) : Color::Rgb(0x906020));
    auto crateTexture = std::make_shared<Texture>(std::move(checks), "checks");
    crateTexture->filter = TextureFilter::Nearest;
    auto crate = Thing("Crate", shapes::Box(Vec3(1.2f)), Color::White(), {3.5f, 0.6f, 6});
    crate->Get<MeshRenderer>()->Material()->SetTexture("mainTex", crateTexture);
    crate->SetLocalEulerAngles({0, 30, 0});
    auto rocks = Object::Create("Rocks")->Add<InstancedMeshRenderer>();
    rocks->mesh = shapes::Sphere(0.3f, 8, 6);
    rocks->material = Colored("lit", Color::Rgb(0x8a8478));
    for (int i = 0; i < 60; ++i) {
      float a = static_cast<float>(i) * 0.7f, r = 8 + static_cast<float>(i % 7) * 2.5f;
      rocks->instances.push_back(
          Trs({std::sin(a) * r, 0.1f, 6 + std::cos(a) * r}, Euler(0, a * 50, 0), Vec3(1, 0.6f, 1.3f)));
    }
    rocks->Changed();
    auto lamp = Object::Create("Lamp");
    lamp->SetPosition({2.6f, 0.6f, 0});
    auto point = lamp->Add<Light>();
    point->type = LightType::Point;
    point->color = Color::Rgb(0xff9040);
    point->intensity = 1.5f;
    point->range = 3;
  }

  Ref<Camera> cam;
};

TEST_F(RenderScene, SkyGroundShadowsAndCanvasLandWhereTheyShould) {
  BuildScene();
  PanelCanvas canvas({20, 20}, {150, 90}, 14, Color::Rgb(0xff7a1a));
  app.GetRenderer().SetCanvasSource(&canvas);
  Image shot = Shot();
  if (const char* path = std::getenv("DRAVIK_RENDER_CHECK_PNG")) WritePng(path, shot);
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);

  auto at = [&](Vec3 world) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The sky at the top is blue, brighter towards the horizon.
  Color top = shot.GetPixel(135, 475);
  EXPECT_GT(top.b, top.r + 0.15f);
  // +x is to the right on screen and the red pillar stands left of centre.
  EXPECT_GT(cam->WorldToScreenPoint({2, 0, 0}).x, 135);
  Color pillar = at({-1.5f, 1.5f, -0.5f});
  EXPECT_GT(pillar.r, pillar.g + 0.2f);
  // The pillar's shadow falls right of it, darker than open ground in front.
  Color lit = at({-0.05f, 0, -2});
  Color shade = at({-0.05f, 0, 0.83f});
  EXPECT_GT(lit.g, lit.r);
  EXPECT_GT(Brightness(lit), Brightness(shade) + 0.12f);
  // Far ground fades into the fog.
  auto fogDistance = [&](Color c) {
    Color fog = RenderSettings::Current().fogColor;
    return std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b);
  };
  EXPECT_LT(fogDistance(at({0, 0, 55})), fogDistance(lit) * 0.5f);
  // The crate's checks show both of their colours.
  Vec3 crateFace = cam->WorldToScreenPoint({3.5f, 0.9f, 6});
  int light = 0, dark = 0;
  for (int dx = -6; dx <= 6; ++dx) {
    Color c = shot.GetPixel(static_cast<int>(crateFace.x) + dx, static_cast<int>(crateFace.y));
    (c.g > 0.45f ? light : dark)++;
  }
  EXPECT_GT(light, 0);
  EXPECT_GT(dark, 0);
  // The canvas panel is drawn in screen pixels from the bottom left, over the scene.
  Color panel = shot.GetPixel(85, 55);
  EXPECT_NEAR(panel.r, 1.0f, 0.02f);
  EXPECT_NEAR(panel.g, 0x7a / 255.0f, 0.02f);
  EXPECT_NEAR(panel.b, 0x1a / 255.0f, 0.02f);
  // Its rounded corner leaves the scene showing.
  EXPECT_NE(shot.GetPixel(21, 21), panel);
}

// Sun shadows fade out with the distance from the camera, by the two fade globals: whole before the
// start, gone past start plus distance; without a fade distance they stay whole.
TEST_F(RenderScene, SunShadowsFadeOutWithDistance) {
  BuildScene();
  Vec3 shadePoint{-0.05f, 0, 0.83f}, litPoint{-0.05f, 0, -2};
  float d = glm::distance(cam->Owner().Position(), shadePoint);
  struct Case {
    float start, distance;
    bool shaded;
  };
  for (Case c : {Case{0, 0, true}, Case{d + 5, 10, true}, Case{d - 3, 2, false}}) {
    ShaderGlobals::SetFloat("_ShadowFadeStart", c.start);
    ShaderGlobals::SetFloat("_ShadowFadeDistance", c.distance);
    Image shot = Shot();
    auto at = [&](Vec3 world) {
      Vec3 p = cam->WorldToScreenPoint(world);
      return Brightness(shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    float gap = at(litPoint) - at(shadePoint);
    if (c.shaded)
      EXPECT_GT(gap, 0.12f) << c.start << " " << c.distance;
    else
      EXPECT_LT(std::abs(gap), 0.05f) << c.start << " " << c.distance;
  }
  ShaderGlobals::SetFloat("_ShadowFadeStart", 0);
  ShaderGlobals::SetFloat("_ShadowFadeDistance", 0);
}

}  // namespace
}  // namespace dravik
