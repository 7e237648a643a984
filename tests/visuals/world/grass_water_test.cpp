// Grass and water finish their set-up when the weather is known: grass weighs the probe rays towards
// the sun that hit something and draws only near enough and in view; water takes its reflection from
// a given probe, its own, or the scene's.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/shader.h"
#include "support/physics_fixture.h"
#include "toolbox/core/layers.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "visuals/world/grass_patch.h"
#include "visuals/world/sky.h"

namespace dravik {
namespace {

// Weather and the sky library hold static state that outlives a world, so it is reset around each
// test; otherwise one test's sun would carry over into the next.
class GrassWaterTest : public testing::PhysicsTest {
 protected:
  GrassWaterTest() { Weather::ResetStatics(); }
  ~GrassWaterTest() override {
    Weather::ResetStatics();
    SkyLibrary::Clear();
  }
  // A weather with the sun overhead, told to its listeners once it has started.
  Ref<Weather> SunOverhead() {
    auto settings = std::make_shared<WeatherSettings>();
    settings->name = "Noon";
    // The object stays inactive until the sun and the variants are set, because the weather picks
    // them up when it starts.
    auto o = Object::CreateInactive("Weather");
    auto w = o->Add<Weather>();
    w->sun = Object::Create("Sun", o)->Add<Light>();
    w->weatherVariants = {{settings, 90, 0, 1}};
    o->SetActive(true);
    for (int i = 0; i < 5 && !w->Initialized(); ++i) Step();
    EXPECT_TRUE(w->Initialized());
    return w;
  }
  // Points 0 and 2 lie under a roof, point 1 in the open.
  static Ref<GrassPatch> Patch() {
    auto patch = Object::Create("Patch")->Add<GrassPatch>();
    patch->isBaked = true;
    patch->shadowProbePoints = {{0, 0, 0}, {20, 0, 0}, {1, 0, 0}};
    GrassPatch::RenderableGrass one, both;
    one.settings.shadowPoints = {0, 1};
    one.settings.shadowPointWeights = {0.7f, 0.6f};
    both.settings.shadowPoints = {0, 2};
    both.settings.shadowPointWeights = {0.7f, 0.6f};
    patch->grass = {one, both};
    return patch;
  }
  static std::shared_ptr<Material> Plain() { return std::make_shared<Material>(Shader::FromSource("plain", ""), "plain"); }
};

TEST_F(GrassWaterTest, CoverageWeighsTheProbesThatSeeNoSunAndIsZeroWithoutShadows) {
  Object::Create("Camera")->Add<Camera>();
  auto roof = Box({0, 10, 0}, {6, 1, 6});
  Step();
  // The patch is created before the weather so that it is already listening when the weather is
  // announced.
  auto patch = Patch();
  SunOverhead();
  ASSERT_TRUE(Weather::UseShadows());
  ASSERT_LT(Weather::SunlightDirection().y, -0.99f);
  EXPECT_NEAR(patch->Properties().shadowCoverage[0], 0.7f, 1e-6f);
  EXPECT_EQ(patch->Properties().shadowCoverage[1], 1) << "0.7 + 0.6, capped";

  // The same sun again: nothing is cast anew, though the roof has gone.
  Object::Destroy(roof);
  Step();
  Weather::PostWeatherChangedMessage();
  // A new cast would find no roof and bring this down to 0, so an unchanged 0.7 shows that the
  // earlier result was kept.
  EXPECT_NEAR(patch->Properties().shadowCoverage[0], 0.7f, 1e-6f);
  Object::Destroy(patch->OwnerRef());

  // Without shadows every coverage is 0, even under a roof.
  Weather::ResetStatics();
  Box({0, 10, 0}, {6, 1, 6});
  auto detail = Object::Create("Detail")->Add<GraphicsDetailManager>();
  // Low quality has to be set before the weather starts, as this is what leaves UseShadows false
  // below.
  detail->SetQuality(Settings::Quality::Low);
  Step();
  auto shaded = Patch();
  SunOverhead();
  ASSERT_FALSE(Weather::UseShadows());
  // The roof and probes match the first half, which gave 0.7 and 1, so the zeros come from the
  // missing shadows and not from the scene.
  EXPECT_EQ(shaded->Properties().shadowCoverage, std::vector<float>(2, 0.0f));
}

TEST_F(GrassWaterTest, GrassIsDrawnOnlyWithin95MetresOfItsBoxAndInView) {
  auto patch = Object::Create("Patch")->Add<GrassPatch>();
  // Scaled by 2, the box reaches 1 m from its centre. A camera at z = -1 - gap is therefore
  // exactly gap metres from the near face: 94 is drawn, 96 is not.
  patch->Owner().SetLocalScale(Vec3(2));
  auto eye = Object::Create("Camera");
  eye->Add<Camera>();
  for (float gap : {94.0f, 96.0f}) {
    eye->SetPositionAndRotation({0, 0, -1 - gap}, IDENTITY);
    EXPECT_EQ(patch->IsVisible(), gap < 95) << gap;
  }
  // At 9 m from the box the distance test passes, so only the view direction can hide the patch.
  eye->SetPositionAndRotation({0, 0, -10}, AngleAxis(180, axis::UP));
  EXPECT_FALSE(patch->IsVisible()) << "behind the camera";
}

TEST_F(GrassWaterTest, WaterTakesTheGivenProbeItsOwnOrTheScenes) {
  auto global = std::make_shared<Texture>(Image(1, 1), "global");
  // The scene's probe is registered for all three cases, so a water that does not show it has
  // chosen another source.
  ShaderGlobals::SetTexture("_ReflectionProbe", global);
  auto make = [&] {
    auto water = Object::Create("Water")->Add<Water>();
    // The renderer sits on a child, so the water has to look below its own object for the material
    // to fill.
    Object::Create("Surface", water->OwnerRef())->Add<MeshRenderer>(shapes::Box(), Plain());
    return water;
  };
  auto reflection = [](const Ref<Water>& w) {
    return w->Owner().GetInChildren<MeshRenderer>()->Materials()[0]->GetTexture("_LocalWaterReflection");
  };

  auto open = make();
  open->useRiverFlow = true;
  open->UpdateWater();
  EXPECT_EQ(reflection(open), global) << "no probe: the scene's";
  EXPECT_TRUE(open->Owner().GetInChildren<MeshRenderer>()->Materials()[0]->IsKeywordEnabled("RIVER_VARIANT"));

  auto given = make();
  auto probeObject = Object::Create("Probe");
  auto givenProbe = probeObject->Add<ReflectionHelper>();
  given->probeOverride = probeObject;
  given->UpdateWater();
  EXPECT_FALSE(givenProbe->baked) << "a given probe is never rendered";
  EXPECT_FALSE(probeObject->Find("ProbeCamera"));
  // This probe has no cubemap yet, and the water still does not fall back to the scene's texture:
  // a given probe takes precedence even when it is empty.
  EXPECT_EQ(reflection(given), nullptr);

  auto local = make();
  // Being a child of the water is enough for the probe to be found; nothing is assigned.
  auto own = Object::Create("OwnProbe", local->OwnerRef())->Add<ReflectionHelper>();
  local->UpdateWater();
  ASSERT_TRUE(own->baked);
  EXPECT_EQ(reflection(local), own->Cubemap());
  auto camera = own->Owner().Find("ProbeCamera");
  ASSERT_TRUE(camera);
  // The probe's camera remains after the bake but is switched off, so it does not go on rendering
  // every frame.
  EXPECT_FALSE(camera->Get<Camera>()->Enabled());
  EXPECT_EQ(own->cullingMask & Layers::GetMask({"Water"}), 0u) << "the probe does not see the water";
}

}  // namespace
}  // namespace dravik
