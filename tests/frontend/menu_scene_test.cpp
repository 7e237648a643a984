// The main menu's 3D side and the start screen's small rules: the diorama chosen from the last track,
// the orbit's limits and spring-back, the blur blend's end, the tab switch's slide, and the version and
// size texts of the loading screen.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "frontend/menuscene/main_menu_diorama.h"
#include "frontend/menuscene/main_menu_manager.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/menuscene/touch_orbit.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend_fixture.h"
#include "support/world_fixture.h"
#include "visuals/world/weather.h"

namespace dravik::testing {
namespace {

TEST(DioramaChoice, FollowsTheLastTrackByNameInOrder) {
  struct Case {
    const char* track;
    size_t count;
    size_t index;
  } cases[] = {
      {"", 4, 0},                     // never raced: the desert
      {"track_Jungle", 4, 3},         //
      {"track_Forest_2", 4, 2},       //
      {"track_Arctic", 4, 1},         //
      {"track_ArcticJungle", 4, 3},   // Jungle is asked first
      {"track_jungle", 4, 0},         // names are case-sensitive
      {"track_Jungle", 2, 0},         // beyond a short list: the first
      {"track_TutorialB", 4, 0},      // no environment in the name
  };
  for (auto& c : cases) EXPECT_EQ(MainMenuDiorama::ChooseIndex(c.track, c.count), c.index) << c.track;
}

TEST(LoadingTexts, VersionsCompareByNumberAndSizesReadInMegabytes) {
  EXPECT_EQ(PreloadManager::CompareVersions("0.1.0", "0.1.0"), 0);
  EXPECT_EQ(PreloadManager::CompareVersions("0.9.0", "0.10.0"), -1);
  EXPECT_EQ(PreloadManager::CompareVersions("1.2", "1.2.0"), 0);
  EXPECT_EQ(PreloadManager::CompareVersions("2.0.1", "2.0.0"), 1);
  EXPECT_EQ(PreloadManager::SizeText(0, true), "-");
  EXPECT_EQ(PreloadManager::SizeText(0, false), "0MB");
  EXPECT_EQ(PreloadManager::SizeText(12'345'678, true), "12.35MB");
  EXPECT_EQ(PreloadManager::SizeText(1'500'000, false), "1.5MB");
}

class OrbitTest : public WorldTest {
 protected:
  OrbitTest() {
    auto rig = Object::Create("Rig");
    orbit = rig->Add<TouchOrbit>();
    orbit->target = rig;
    orbit->SetLookTarget(Object::Create("Look"));
  }
  Ref<TouchOrbit> orbit;
};

TEST_F(OrbitTest, PitchNeverPassesEightyNineAndSpringsBackToTheSoftLimit) {
  orbit->pitchLimits = {-100, -120, 100, 120};
  orbit->SetEulers({0, 0});
  for (int i = 0; i < 200; ++i) {
    orbit->Move({0, -400}, 0.016f);
    orbit->Clamp();
  }
  EXPECT_FLOAT_EQ(orbit->Eulers().y, 89);

  // Released beyond a soft limit: 30 % of the way back each frame.
  orbit->pitchLimits = {-10, -30, 40, 60};
  orbit->ResetMovement();
  orbit->SetEulers({0, 50});
  orbit->Clamp();
  EXPECT_NEAR(orbit->Eulers().y, 47, 1e-4);
  EXPECT_FLOAT_EQ(orbit->Speeds().y, 0);
}

TEST_F(OrbitTest, TinyOrInstantDragsAddNothingAndResistanceGrowsTowardsTheHardLimit) {
  orbit->Move({0.4f, -0.3f}, 0.016f);
  orbit->Move({50, 0}, 0);
  EXPECT_EQ(orbit->Speeds(), Vec2(0));
  orbit->yawLimits = {-30, -60, 30, 60};
  orbit->SetEulers({60, 0});  // at the hard limit: a drag outwards adds nothing
  orbit->Move({300, 0}, 0.016f);
  EXPECT_FLOAT_EQ(orbit->Speeds().x, 0);
  orbit->SetEulers({0, 0});  // inside the soft limits: it turns
  orbit->Move({300, 0}, 0.016f);
  EXPECT_GT(orbit->Speeds().x, 0);
}

TEST_F(OrbitTest, ABlendReachesItsValuesExactlyAndSuspendsTheLimits) {
  orbit->pitchLimits = {-10, -30, 40, 60};
  orbit->SetNewValues({55, 13}, 4.2f, 0.5f);
  Step(10);
  EXPECT_TRUE(orbit->InRelocateTask());
  StepSeconds(0.6);
  EXPECT_FALSE(orbit->InRelocateTask());
  EXPECT_EQ(orbit->Eulers(), Vec2(55, 13));
  EXPECT_FLOAT_EQ(orbit->CurrentDistance(), 4.2f);
}

TEST_F(WorldTest, TheBlurBlendStopsAtItsLastStepAndTheNextStartsFromThere) {
  auto camera = Object::Create("Camera")->Add<Camera>();
  auto overlay = Object::Create("Blur")->Add<ui::CanvasGroup>();
  overlay->alpha = 0;
  auto controller = Object::Create("Controller")->Add<MenuCameraController>();
  controller->sceneCamera = camera;
  controller->rawBlurredImage = overlay;
  Step(2);
  controller->HideCameraScene(true);
  Step(1, 0.2);
  Step(1, 0.25);  // a long frame: the step after it already passes the blend's time
  StepSeconds(1);
  float last = overlay->alpha;
  Step(4);
  EXPECT_FLOAT_EQ(overlay->alpha, last) << "the blend has ended";
  EXPECT_GT(last, 0.9f);
  EXPECT_LT(last, 1) << "not snapped to the target";
  EXPECT_FALSE(controller->CameraSceneVisible());
  controller->ShowCameraScene(false, false);
  Step(1, 0.01);
  EXPECT_LE(overlay->alpha, last) << "the next blend starts where the last one stopped";
  StepSeconds(0.6);
  EXPECT_LT(overlay->alpha, 0.05f);
  EXPECT_TRUE(controller->CameraSceneVisible());
}

// Back from a race, the menu takes the diorama's close shadow fades again.
TEST_F(WorldTest, TheMenuSelectsTheDioramaShadowFades) {
  Weather::SetShadowDistance(false);
  ASSERT_EQ(ShaderGlobals::GetFloat("_ShadowFadeStart"), Weather::SHADOW_FADE_START_INGAME);
  Object::Create("MainMenuManager")->Add<MainMenuManager>();
  EXPECT_EQ(Weather::CurrentShadowDistanceMode(), Weather::ShadowDistanceMode::Diorama);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeStart"), 20);
  EXPECT_EQ(ShaderGlobals::GetFloat("_ShadowFadeDistance"), 10);
}

class TabsTest : public FrontendTest {
 protected:
  TabsTest() {
    auto root = ui::Node::Root("MainTabs", 45);
    root.Fill();
    tabs = root.With<MainTabs>();
    tabs->transitionDuration = 0.3f;
    for (const char* id : {"MAIN", "GARAGE", "EVENTS", "SHOP", "TEAMS"}) {
      auto page = Page::Create<MainViewPage>(MainViewPage::TabSetup(id));
      tabs->tabs.push_back({.uiPage = page});
    }
    manager->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    Step(2);
  }
  float X(int i) const { return tabs->tabs[i].uiPage->SlideRect()->AnchoredPosition().x; }
  Ref<MainTabs> tabs;
};

TEST_F(TabsTest, ASwitchSlidesPagesAcrossRefusesAnotherMeanwhileAndEndsInPlace) {
  EXPECT_TRUE(tabs->ActivateTab("NOPE", {}));  // no such tab: done, nothing changes
  EXPECT_FALSE(tabs->ActivateTab("MAIN", {}));  // already current
  ASSERT_TRUE(tabs->ActivateTab("SHOP", {}));
  EXPECT_FALSE(MainTabs::ActivePage());  // the first frame of the switch
  EXPECT_EQ(MainTabs::GetCurrentUIPage()->PageId(), "SHOP");
  EXPECT_FALSE(tabs->ActivateTab("GARAGE", {}));
  Step(3);
  float w = 1080;
  EXPECT_FLOAT_EQ(X(1), -2 * w);  // the others wait aside
  EXPECT_GT(X(3), 0);             // the shop comes in from the right
  EXPECT_LT(X(0), 0);             // the home tab leaves to the left
  StepSeconds(0.4);
  ASSERT_TRUE(MainTabs::ActivePage());
  EXPECT_EQ(MainTabs::ActivePage()->PageId(), "SHOP");
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(i), w * static_cast<float>(i - 3)) << i;
  EXPECT_FALSE(tabs->tabs[0].uiPage->IsShown());
  // Back on another tab with nothing stacked goes home.
  Back();
  StepSeconds(0.5);
  EXPECT_EQ(MainTabs::ActivePage()->PageId(), "MAIN");
}

}  // namespace
}  // namespace dravik::testing
