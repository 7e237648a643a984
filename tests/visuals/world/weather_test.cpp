/*
 * Checks how a weather is chosen, started, lit, reflected and torn down, along with the stars and
 * the menu diorama that depend on it. Most tests build an inactive object, fill in its Weather and
 * then activate it, so that start-up finds the fields set; a few frames later they read the
 * outcome from the sun, the camera and the shader globals. The previous pick, the listeners, the
 * kept reflections and the sky library are static and outlive a world, so they are reset around
 * the tests. The last tests render real frames to see what a reflection probe captures.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"
#include "support/world_fixture.h"
#include "visuals/world/diorama_life.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"

namespace dravik {
namespace {

// Resets the static state on both sides of a test: before, in case something else in the process
// left a pick or a listener behind, and after, so that nothing of this world is carried on.
class WeatherTest : public testing::WorldTest {
 protected:
  WeatherTest() { Weather::ResetStatics(); }
  ~WeatherTest() override {
    Weather::ResetStatics();
    SkyLibrary::Clear();
  }

  static std::shared_ptr<WeatherSettings> Named(std::string name) {
    auto s = std::make_shared<WeatherSettings>();
    s->name = std::move(name);
    // Tests that need a sky register it as "Skies/Test", the same path without its leading folder.
    s->skyAssetPath = "Resources/Skies/Test";
    return s;
  }
  // A variant's four values are its settings, the sun's altitude and azimuth in degrees, and its
  // weight in the draw. Passing false for active keeps the weather from starting, so a test can
  // call the draw itself without a start-up pick coming first.
  Ref<Weather> MakeWeather(std::vector<Weather::WeatherConfig> variants, bool active = true) {
    auto o = Object::CreateInactive("Weather");
    auto sun = Object::Create("Sun", o)->Add<Light>();
    auto w = o->Add<Weather>();
    w->sun = sun;
    w->weatherVariants = std::move(variants);
    if (active) o->SetActive(true);
    return w;
  }
};

struct Listener : IWeatherChangeListener {
  int told = 0;
  std::string ListenerName() const override { return "listener"; }
  void OnWeatherSettingsChanged() override { ++told; }
};
// Throws when told, to show that one broken listener does not keep the others from hearing of the
// change.
struct Failing : IWeatherChangeListener {
  std::string ListenerName() const override { return "failing"; }
  void OnWeatherSettingsChanged() override { throw std::runtime_error("broken"); }
};

TEST_F(WeatherTest, TwoWeightedWeathersAlternateOnConsecutiveLoads) {
  auto w = MakeWeather({{Named("Noon"), 50, 0, 1}, {Named("Dusk"), 20, 0, 3}}, false);
  int first = w->GetRandomWeatherIndex();
  // The weather picked last is left out of the next draw. With two variants that leaves one
  // candidate, so the weights 1 and 3 cannot change the outcome and the test needs no fixed seed.
  for (int load = 0; load < 6; ++load) {
    int next = w->GetRandomWeatherIndex();
    EXPECT_NE(next, first) << "load " << load;
    first = next;
  }
}

TEST_F(WeatherTest, NoCandidateLeftGivesTheFirstAndForgetsThePreviousPick) {
  // One candidate: picked without a draw, then excluded once, then picked again.
  auto single = MakeWeather({{Named("Only"), 50, 0, 0}, {Named("Real"), 50, 0, 2}}, false);
  EXPECT_EQ(single->GetRandomWeatherIndex(), 1);
  EXPECT_EQ(Weather::LastWeather(), "Real");
  EXPECT_EQ(single->GetRandomWeatherIndex(), 0);  // weight 0 is never a candidate, yet 0 comes back
  EXPECT_EQ(Weather::LastWeather(), "");
  EXPECT_EQ(single->GetRandomWeatherIndex(), 1);
  // Two variants sharing a settings name count as one weather.
  auto twins = MakeWeather({{Named("Same"), 50, 0, 1}, {Named("Same"), 50, 0, 1}}, false);
  twins->GetRandomWeatherIndex();
  // Whichever twin came first, its name rules out both, so the draw falls back to index 0.
  EXPECT_EQ(twins->GetRandomWeatherIndex(), 0);
  EXPECT_EQ(Weather::LastWeather(), "");
}

TEST_F(WeatherTest, TimedWeatherWalksTheHours) {
  Random random(3);
  TimedWeather timed;
  EXPECT_EQ(timed.GetVariantIndex(10, random), 0);  // no entries: the first variant
  // Each entry holds the hour it starts at and the variants to draw from. With one variant per
  // entry the random source has no influence on the result.
  timed.settings = {{6, {0}}, {12, {1}}, {20, {2}}};
  struct Case {
    int hour, variant;
  };
  // The latest entry that has already started counts: 11 still belongs to the entry of 6, and 12
  // starts the next. Hours 0 and 5 lie before the first entry and give variant 0; they do not wrap
  // round to the evening's variant 2.
  for (Case c : {Case{0, 0}, {5, 0}, {11, 0}, {12, 1}, {19, 1}, {20, 2}, {23, 2}})
    EXPECT_EQ(timed.GetVariantIndex(c.hour, random), c.variant) << "hour " << c.hour;
  // An entry without variants has nothing to draw from and gives the first variant as well.
  timed.settings = {{0, {}}};
  EXPECT_EQ(timed.GetVariantIndex(8, random), 0);
}

TEST_F(WeatherTest, SunDirectionFollowsAltitudeAndAzimuth) {
  auto w = MakeWeather({});
  w->SetSunPosition(30, 90);
  // The light's forward axis points away from the sun. At altitude 30 and azimuth 90, x is cos 30
  // = 0.866, y is -sin 30 = -0.5 and z is 0.
  Vec3 d = w->sun->Owner().Forward();
  EXPECT_NEAR(d.x, 0.866f, 1e-3f);
  EXPECT_NEAR(d.y, -0.5f, 1e-3f);
  EXPECT_NEAR(d.z, 0, 1e-3f);
  // Unclamped, 120 degrees would give y = -sin 120 = -0.866 and not -1, so the check below tells
  // the two apart.
  w->SetSunPosition(120, 0);  // clamped to straight down
  EXPECT_NEAR(w->sun->Owner().Forward().y, -1, 1e-3f);
  w->SetSunPosition(-10, 0);  // clamped to the horizon
  EXPECT_NEAR(w->sun->Owner().Forward().y, 0, 1e-3f);
}

TEST_F(WeatherTest, ShadowFadeDistancesOfMenuAndRace) {
  Weather::SetShadowDistance(true);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeStart"), 20);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeDistance"), 10);
  Weather::SetShadowDistance(false);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeStart"), 50);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeDistance"), 25);
  EXPECT_EQ(Weather::CurrentShadowDistanceMode(), Weather::ShadowDistanceMode::Ingame);
}

TEST_F(WeatherTest, StartUpAppliesTheVariantAndTellsListenersEvenWhenOneFails) {
  auto sky = std::make_shared<SkyTexture>();
  auto flare = std::make_shared<FlareAsset>();
  flare->elements = {{0, 0.2f, Color::White()}};
  sky->lensFlareSettings = SkyTexture::LensFlareSettings{flare, Color::White(), 1, 0.3f};
  SkyLibrary::Add("Skies/Test", sky);
  auto lensTemplate = Object::Create("Flare");
  lensTemplate->SetTag("SceneLensFlare");
  auto templateFlare = lensTemplate->Add<LensFlare>();
  lensTemplate->Add<LensFlareHelper>();
  Object::Create("Camera")->Add<Camera>();
  Failing failing;
  Listener listener;
  // The failing listener is registered ahead of the counting one, and the counting one is added
  // twice, yet it must be told exactly once.
  Weather::AddChangeListener(&failing);
  Weather::AddChangeListener(&listener);
  Weather::AddChangeListener(&listener);

  auto settings = Named("Noon");
  // Above 1 on purpose: the opacity that reaches the shaders is expected to stop at 1.
  settings->colorCorrectionStrength = 1.7f;
  settings->fog.primaryColor = Color::Rgb(0x123456);
  auto w = MakeWeather({{settings, 30, 90, 1}});
  Step(3);
  ASSERT_TRUE(w->Initialized());
  EXPECT_EQ(listener.told, 1);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ColorLutOpacity"), 1);
  EXPECT_EQ(ShaderGlobals::GetColor("_FogColor"), Color::Rgb(0x123456));
  // The camera clears to the fog colour, so the background matches what distant things fade into.
  EXPECT_EQ(Camera::Main()->backgroundColor, Color::Rgb(0x123456));
  EXPECT_NEAR(Weather::SunlightDirection().x, 0.866f, 1e-3f);
  EXPECT_NEAR(LensFlareHelper::TemporaryFlare()->fadeSpeed, 15, 1e-4f);
  EXPECT_EQ(w->sun->shadows, ShadowMode::Hard);
  EXPECT_EQ(w->sun->shadowNearPlane, 2);

  // One flare on show; a change of detail switches that one, never the template.
  EXPECT_FALSE(templateFlare->Enabled());
  // From here the detail level is changed by direct calls, and the flare in use must follow at
  // once, with no frame in between.
  w->OnGraphicsDetailChanged(DetailLevel::Low);
  EXPECT_FALSE(LensFlareHelper::TemporaryFlare()->Enabled());
  EXPECT_FALSE(templateFlare->Enabled());
  w->OnGraphicsDetailChanged(DetailLevel::High);
  EXPECT_TRUE(LensFlareHelper::TemporaryFlare()->Enabled());
  EXPECT_FALSE(templateFlare->Enabled());
  // Both listeners live on this test's stack and are registered by address. They have to be
  // removed before the function returns, as the fixture's reset runs only after they are gone.
  Weather::RemoveChangeListener(&failing);
  Weather::RemoveChangeListener(&listener);
}

TEST_F(WeatherTest, StudioLightsRestoreTheWeatherLightingSavedBeforeTheFirstSet) {
  auto w = MakeWeather({});
  w->sun->intensity = 1.3f;
  auto a = std::make_shared<StudioLights>();
  a->lightSourceIntensity = 3;
  auto b = std::make_shared<StudioLights>();
  b->lightSourceIntensity = 5;
  w->ActivateStudioLights(a);
  // Replacing one studio set by another must not save again: that would store the first set's 3 as
  // the weather's own intensity, and the last check would find 3 where it wants 1.3.
  w->ActivateStudioLights(b);
  EXPECT_EQ(w->sun->intensity, 5);
  w->ActivateStudioLights(nullptr);
  EXPECT_EQ(w->sun->intensity, 1.3f);
}

// A weather that goes takes its grading and reflection with it, but leaves those another weather has
// set since (a scene's weather may start before the last one's is destroyed).
TEST_F(WeatherTest, LeavingClearsTheGradingAndReflectionItSetButNotANewersOwn) {
  SkyLibrary::Add("Skies/Test", std::make_shared<SkyTexture>());
  Object::Create("Camera")->Add<Camera>();
  auto settings = Named("Noon");
  settings->colorCorrectionLut = std::make_shared<Texture>(Image(1, 1), "lut");
  settings->colorCorrectionStrength = 0.55f;
  auto first = MakeWeather({{settings, 30, 90, 1}});
  auto studio = std::make_shared<StudioLights>();
  studio->reflectionProbe = std::make_shared<Texture>(Image(1, 1), "probe");
  Step(3);
  ASSERT_TRUE(first->Initialized());
  ASSERT_EQ(ShaderGlobals::GetTexture("_ColorLut"), settings->colorCorrectionLut);
  first->ActivateStudioLights(studio);
  ASSERT_EQ(ShaderGlobals::GetTexture("_ReflectionProbe"), studio->reflectionProbe);

  auto newer = Named("Dusk");
  newer->colorCorrectionLut = std::make_shared<Texture>(Image(1, 1), "dusk");
  newer->colorCorrectionStrength = 0.4f;
  // Started while the first weather is still alive, so both exist when the first is destroyed, and
  // the grading in the globals is already this one's.
  auto second = MakeWeather({{newer, 10, 90, 1}});
  Step(3);
  Object::Destroy(Ref<Object>(&first->Owner()));
  // Read right after Destroy with no frame between, so the clean-up has to happen during the
  // destruction itself. The grading stays because the newer weather replaced it; the studio probe
  // goes because nothing did.
  EXPECT_EQ(ShaderGlobals::GetTexture("_ColorLut"), newer->colorCorrectionLut);
  EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_ColorLutOpacity"), 0.4f);
  EXPECT_FALSE(ShaderGlobals::GetTexture("_ReflectionProbe")) << "the first weather's studio probe went with it";

  // The same studio set, now shown by the second weather. With no newer weather to protect,
  // destroying this one must empty both the grading and the reflection.
  second->ActivateStudioLights(studio);
  Object::Destroy(Ref<Object>(&second->Owner()));
  EXPECT_FALSE(ShaderGlobals::GetTexture("_ColorLut"));
  EXPECT_EQ(ShaderGlobals::GetFloat("_ColorLutOpacity"), 0);
  EXPECT_FALSE(ShaderGlobals::GetTexture("_ReflectionProbe"));
}

TEST_F(WeatherTest, StarsNeedADomeAndTurnWithTheLocalHour) {
  auto weather = Object::Create("Weather");
  auto stars = weather->Add<Stars>();
  EXPECT_FALSE(stars->CreateStars());  // no dome: no container
  auto dome = Object::Create("Dome");
  dome->SetTag("Sky");
  clock.SetUtc(18.5 * 3600);
  auto container = stars->CreateStars();
  ASSERT_TRUE(container);
  EXPECT_EQ(container->Parent()->Name(), "Dome");
  // The container hangs under the object tagged "Sky", not under the one that carries Stars.
  // Comparing rotations by the angle between them makes 367.5 degrees equal to 7.5, so a full turn
  // more or less does not matter.
  EXPECT_LT(Angle(container->Rotation(), AngleAxis(367.5f, axis::UP)), 0.1f);
  stars->viewLatitude = -30;
  EXPECT_LT(Angle(stars->Zenith(), AngleAxis(-60, axis::RIGHT)), 0.1f);
}

// A menu diorama's weather follows the player's clock, and its night sky fills with stars that turn
// with the hour.
TEST_F(WeatherTest, ADioramaShowsTheWeatherOfTheHourWithStarsAtNight) {
  Object::Create("Camera")->Add<Camera>();
  struct Case {
    double hour;
    int variant;
    bool night;
  };
  // Hours 3 and 22.5 expect the same variant, so the night runs across midnight; 6 is already day.
  for (Case c : {Case{3, 2, true}, Case{6, 0, false}, Case{12, 0, false}, Case{19, 1, false}, Case{22.5, 2, true}}) {
    clock.SetUtc(c.hour * 3600);
    auto root = Object::Create("Diorama");
    auto weather = BuildDioramaWeather({"Test", Color::Rgb(0x3a78c8), Color::Rgb(0xc8dcea), Color::Rgb(0x8a8678), Color::Rgb(0xb8c8d8)}, root);
    Step(3);
    auto w = weather->Get<Weather>();
    ASSERT_TRUE(w->Initialized());
    EXPECT_EQ(w->ActiveVariant(), c.variant) << c.hour;
    EXPECT_EQ(Weather::NightTime(), c.night) << c.hour;
    auto container = root->Find("SkyDome")->Find("StarsContainer");
    EXPECT_EQ(static_cast<bool>(container), c.night) << c.hour;
    if (container) {
      auto stars = container->Find("Stars");
      ASSERT_TRUE(stars);
      EXPECT_GT(stars->Get<MeshRenderer>()->mesh->positions.size(), 1000u);
    }
    // The next hour builds another diorama in the same world. This one must be gone first, and the
    // static sky library emptied, so that the next reads its own weather and sky.
    Object::Destroy(root);
    Step();
    SkyLibrary::Clear();
  }
}

// A red or blue wall east of a reflection probe, and a noon weather that captures it under `key`.
struct ReflectingScene {
  Ref<Object> wall, probe, weather;
};
// Everything the capture depends on, namely the wall, the tagged probe, the sun, the probe camera
// and the key, is in place before the weather is activated, because start-up reads them.
ReflectingScene PlaceReflectingScene(const std::string& key, Color wall) {
  using testing::RenderTest;
  ReflectingScene scene;
  scene.wall = RenderTest::Place("Wall", shapes::Box(Vec3(1, 40, 40)), RenderTest::Colored("unlit", wall), {6, 0, 0});
  scene.probe = Object::Create("Probe");
  scene.probe->SetTag("ReflectionProbe");
  scene.probe->Add<ReflectionHelper>();
  scene.weather = Object::CreateInactive("Weather");
  auto w = scene.weather->Add<Weather>();
  w->sun = Object::Create("Sun", scene.weather)->Add<Light>();
  w->probeCamera = Object::Create("ProbeCamera", scene.weather)->Add<Camera>();
  w->probeCamera->SetEnabled(false);
  auto settings = std::make_shared<WeatherSettings>();
  settings->name = "Noon";
  settings->skyAssetPath = "Resources/Skies/Test";
  w->weatherVariants = {{settings, 30, 90, 1}};
  w->reflectionKey = key;
  scene.weather->SetActive(true);
  return scene;
}

// Drawn for real: a track's reflection is captured at its first load and reused at the next, since a
// capture per load kept adding to what the graphics driver holds; a scene without a key captures anew.
class WeatherCaptureTest : public testing::RenderTest {
 protected:
  WeatherCaptureTest() {
    Weather::ResetStatics();
    SkyLibrary::Add("Skies/Test", std::make_shared<SkyTexture>());
  }
  ~WeatherCaptureTest() override {
    Weather::ResetStatics();
    SkyLibrary::Clear();
  }
  // One load of a scene with a wall of the given colour east of the probe; the east face it reflects.
  Color Load(const std::string& key, Color wall) {
    // Three rendered frames give the weather time to start and capture. The colour is read before
    // the scene is destroyed, and one more frame lets the destruction finish before another load
    // begins.
    auto scene = PlaceReflectingScene(key, wall);
    for (int i = 0; i < 3; ++i) Shot();
    Color east = ShaderGlobals::GetColor("_EnvColor_posX");
    EXPECT_TRUE(Weather::ReflectionProbe());
    for (auto& gone : {scene.wall, scene.probe, scene.weather}) Object::Destroy(gone);
    Shot();
    return east;
  }
};

TEST_F(WeatherCaptureTest, AKeyedSceneIsCapturedOnceAndReusedAtItsNextLoad) {
  PlainCamera();
  Color first = Load("Track", Color::Rgb(0xff0000));
  EXPECT_GT(first.r, first.b + 0.5f);
  // The wall is blue this time, yet red is expected: a new capture would have returned blue, so
  // red proves the kept one was used.
  Color again = Load("Track", Color::Rgb(0x0000ff));
  EXPECT_TRUE(Near(again, first));
  Color unkeyed = Load("", Color::Rgb(0x0000ff));
  EXPECT_GT(unkeyed.b, unkeyed.r + 0.5f);
  // The same blue wall under a different key must not pick up the red capture kept for "Track".
  Color other = Load("OtherTrack", Color::Rgb(0x0000ff));
  EXPECT_GT(other.b, other.r + 0.5f);
}

// The window's graphics context lost and made again (the game started anew in one process): a kept
// capture went with the old context, so the next load captures again rather than show it empty.
TEST(WeatherContextTest, AKeptReflectionIsCapturedAgainInANewGraphicsContext) {
  Weather::ResetStatics();
  SkyLibrary::Add("Skies/Test", std::make_shared<SkyTexture>());
  ManualClock clock;
  std::shared_ptr<Texture> kept;
  // The statics are reset before this loop and after it, but not between the two contexts: the
  // second one has to find the reflection kept by the first, or the test would prove nothing.
  for (int context = 0; context < 2; ++context) {
    auto options = testing::RenderTest::Options();
    options.clock = &clock;
    options.wallClock = &clock;
    Application app(options);
    app.GetWorld().Scenes().Register("Test", [](Scene&) {});
    app.GetWorld().Scenes().LoadNow("Test");
    Object::Create("Camera")->Add<Camera>();
    auto scene = PlaceReflectingScene("Track", Color::Rgb(0xff0000));
    for (int i = 0; i < 3; ++i) {
      clock.Advance(1.0 / 60);
      app.RunFrame();
      app.RenderFrame();
    }
    auto probe = Weather::ReflectionProbe();
    ASSERT_TRUE(probe) << "context " << context;
    // Asks the renderer itself, since the texture object can outlive the context that held its
    // picture. In the second context the new probe must be held, while the first one, kept alive
    // here, must not be.
    EXPECT_TRUE(app.GetRenderer().HoldsCapture(*probe)) << "context " << context;
    if (context == 0) kept = probe;
    else EXPECT_FALSE(app.GetRenderer().HoldsCapture(*kept)) << "the first context's capture is gone";
    // Destroyed while its application still exists, as the application goes at the end of this
    // pass.
    Object::Destroy(scene.weather);
  }
  Weather::ResetStatics();
  SkyLibrary::Clear();
}

}  // namespace
}  // namespace dravik
