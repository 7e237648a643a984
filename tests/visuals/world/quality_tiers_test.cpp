// The track scene's quality tiers: object groups, terrain detail, the alpha fade, the low-quality
// keyword and the nitro blur's pass, particle thinning, and spectators removed at Low. Each acts once,
// as soon as the local settings are ready.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "simulation/camera/radial_blur.h"
#include "support/world_fixture.h"
#include "toolbox/core/async_awake.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"
#include "visuals/world/quality_tiers.h"

namespace dravik::testing {
namespace {

using Q = Settings::Quality;

class QualityTiersTest : public WorldTest {
 protected:
  // The directory is emptied and the storage opened before the settings load, so values left by an
  // earlier run cannot decide a test.
  QualityTiersTest() {
    std::filesystem::remove_all(root);
    SecureStorage::Initialize(root);
    Settings::Load();
  }
  // LOD bias, blur and the shader keyword are static and would leak into later tests, so they go
  // back to the values other tests expect, along with the settings and the storage.
  ~QualityTiersTest() override {
    Settings::SetConnectionModeChosen(false);
    SecureStorage::Shutdown();
    Settings::Load();
    std::filesystem::remove_all(root);
    RenderComponent::SetLodBias(1);
    RadialBlurFeature::SetActive(true);
    ShaderGlobals::SetKeyword("LOW_QUALITY_ON", false);
  }
  // The quality is set first because the second call opens the gate: components waiting in
  // AsyncAwake act once on whatever quality they find then.
  void Ready(Q quality) {
    Settings::SetQuality(quality, false);
    Settings::SetConnectionModeChosen(true);
  }

  // The process id keeps test processes running side by side out of each other's directory. As a
  // member initialiser this runs before the constructor body that uses it.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("quality_tiers_" + std::to_string(getpid()));
};

TEST_F(QualityTiersTest, ObjectGroupsFollowTheQualityAndLowIsAlwaysShown) {
  struct Case {
    Q quality;
    bool high, med;
  };
  // Only Low and Medium hide anything. NotSet, PcUltra and MenuHigh show the same groups as High.
  for (Case c : {Case{Q::Low, false, false}, Case{Q::Medium, false, true}, Case{Q::High, true, true},
                 Case{Q::NotSet, true, true}, Case{Q::PcUltra, true, true}, Case{Q::MenuHigh, true, true}}) {
    // The previous case left the settings ready, so the gate is closed again before the new
    // component is asked.
    Settings::SetConnectionModeChosen(false);
    auto holder = Object::Create("Groups");
    auto groups = holder->Add<DisableByQualityLevel>();
    groups->High = Object::Create("High", holder);
    groups->Med = Object::Create("Med", holder);
    groups->Low = Object::Create("Low", holder);
    // Low starts hidden, so finding it active later shows that the component switched it on and
    // did not merely leave it alone.
    groups->Low->SetActive(false);
    EXPECT_FALSE(groups->AsyncAwake()) << "waits for the settings";
    Ready(c.quality);
    EXPECT_TRUE(groups->AsyncAwake());
    int q = static_cast<int>(c.quality);
    EXPECT_EQ(groups->High->ActiveSelf(), c.high) << q;
    EXPECT_EQ(groups->Med->ActiveSelf(), c.med) << q;
    EXPECT_TRUE(groups->Low->ActiveSelf()) << q;
    Object::Destroy(holder);
  }
}

TEST_F(QualityTiersTest, DetailSettingsScaleTheAlphaFadeAndSwitchKeywordAndBlur) {
  RadialBlurFeature blur;
  struct Case {
    Q quality;
    float lodBias, alphaDistance;
    bool lowKeyword, blurActive;
    float foliageDensity;  // of the terrain's details; -1 untouched
  };
  // The fade distance is 500 times the LOD bias, e.g. 0.5 * 500 = 250 at Low; PcUltra is the
  // exception, with 750 at a bias of 2. The order of the cases matters: MenuHigh touches neither
  // keyword nor blur, so it has to follow Low to see the keyword on and the blur off.
  for (Case c : {Case{Q::High, 2, 1000, false, true, 1}, Case{Q::PcUltra, 2, 750, false, true, 1},
                 Case{Q::NotSet, 1, 500, false, true, 1}, Case{Q::Medium, 1, 500, false, true, 0.5f},
                 Case{Q::Low, 0.5f, 250, true, false, 0}, Case{Q::MenuHigh, 1, 500, true, false, -1}}) {
    // The previous case's keyword and blur stay as they were for the menu values.
    RenderComponent::SetLodBias(c.lodBias);
    Ready(c.quality);
    // A strength other than 0 is needed beforehand, or the check for 0 below would pass without
    // any reset.
    blur.SetBlurAmount(0.7f);
    auto holder = Object::Create("Dressing");
    auto terrain = Object::Create("Ground", holder)->Add<Terrain>();
    // No tier writes -1, so the value surviving for MenuHigh means the terrain was left untouched.
    terrain->details.density = -1;
    auto settings = holder->Add<GraphicsDetailSettings>();
    EXPECT_TRUE(settings->AsyncAwake());
    int q = static_cast<int>(c.quality);
    EXPECT_EQ(ShaderGlobals::GetFloat("_alphaDistance"), c.alphaDistance) << q;
    EXPECT_EQ(ShaderGlobals::IsKeywordEnabled("LOW_QUALITY_ON"), c.lowKeyword) << q;
    EXPECT_EQ(RadialBlurFeature::Active(), c.blurActive) << q;
    if (c.blurActive && c.quality != Q::MenuHigh) EXPECT_EQ(blur.BlurAmount(), 0) << "switched on from no strength";
    EXPECT_EQ(terrain->details.density, c.foliageDensity) << q;
    Object::Destroy(holder);
  }
}

TEST_F(QualityTiersTest, ParticlesWaitStoppedAndThinOutByTheQuality) {
  struct Case {
    Q quality;
    float rate;
    int maxParticles;
    float alpha;
  };
  // Medium thins to 0.6: alpha rises by 0.4, capped at 1; everything but High and Medium takes 0.1.
  for (Case c : {Case{Q::Medium, 12, 30, 0.9f}, Case{Q::High, 20, 50, 0.5f}, Case{Q::PcUltra, 2, 5, 1}}) {
    Settings::SetConnectionModeChosen(false);
    auto holder = Object::Create("Emitters");
    auto emitter = Object::Create("Dust", holder)->Add<ParticleSystem>();
    emitter->rate = 20;
    emitter->SetMaxParticles(50);
    emitter->startColor = ColorRange(Color{1, 1, 1, 0.5f});
    auto throttle = holder->Add<ParticleQualityThrottle>();
    throttle->emitters = {emitter};
    // AsyncAwake is not called by hand in this test; the world's own steps drive the throttle,
    // both while it waits and after the settings are ready.
    Step(2);
    EXPECT_FALSE(emitter->IsPlaying()) << "stopped until the settings are ready";
    Ready(c.quality);
    Step(2);
    int q = static_cast<int>(c.quality);
    EXPECT_TRUE(emitter->IsPlaying()) << q;
    EXPECT_NEAR(emitter->rate, c.rate, 1e-4f) << q;
    EXPECT_EQ(emitter->MaxParticles(), c.maxParticles) << q;
    EXPECT_NEAR(emitter->startColor.a.a, c.alpha, 1e-5f) << q;
    Object::Destroy(holder);
    Step();
  }
}

TEST_F(QualityTiersTest, SpectatorsLeaveAtLowUnlessToldToStay) {
  Ready(Q::Low);
  auto gone = Object::Create("Spectator")->Add<SpectatorHelper>();
  auto stays = Object::Create("Spectator")->Add<SpectatorHelper>();
  stays->disableOnLow = false;
  stays->pants = {Object::Create("Trousers", stays->OwnerRef()), Object::Create("Shorts", stays->OwnerRef())};
  // With both garments off, one being active afterwards can only come from the helper's choice.
  // Either may be picked, so the check accepts both.
  for (auto& p : stays->pants) p->SetActive(false);
  // The object is held separately because its helper goes with it. Destruction takes effect in the
  // step below, after which this reference tests false.
  Ref<Object> goneObject = gone->OwnerRef();
  EXPECT_TRUE(gone->AsyncAwake());
  EXPECT_TRUE(stays->AsyncAwake());
  Step();
  EXPECT_FALSE(goneObject);
  EXPECT_TRUE(stays->pants[0]->ActiveSelf() || stays->pants[1]->ActiveSelf()) << "dressed in one of the two";
  Vec3 s = stays->Owner().LocalScale();
  EXPECT_GE(s.y, 0.95f);
  // The height may exceed the upper base of 1.05 by the helper's own variance, while the lower
  // limit stays at 0.95.
  EXPECT_LE(s.y, 1.05f + stays->heightVariance);
}

}  // namespace
}  // namespace dravik::testing
