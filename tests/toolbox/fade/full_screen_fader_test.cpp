/*
 * Drives the full-screen fader through whole transitions and compares a log of what happened, in
 * order. A transition fades to black, runs its scene load or action, waits until the custom delay
 * lets go, and then fades back. The registered scenes, the fade callbacks and the fake camera all
 * write to the fixture's one log, so a wrong order shows as a different list. Other tests cover
 * screen orientation and the priorities that decide whether a new transition may replace a running
 * one.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/world_fixture.h"
#include "toolbox/core/screen.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

class FaderTest : public testing::WorldTest {
 protected:
  FaderTest() {
    world.Scenes().Register("MainMenu", [this](Scene&) { log.push_back("load MainMenu"); });
    world.Scenes().Register("track_Canyon", [this](Scene&) { log.push_back("load track_Canyon"); });
    fader = FullScreenFader::Create();
    Step();
  }
  // The orientation is static and outlives the test's world, so it is put back for whichever test
  // runs next.
  ~FaderTest() override { Screen::SetOrientation(Orientation::Portrait); }

  FadeArgs Logged(float seconds) {
    FadeArgs args(seconds);
    args.OnFadeToBlack = [this] { log.push_back("black"); };
    args.OnFadeFromBlack = [this] { log.push_back("from black"); };
    // Asked while the screen is black; the fade back waits until it answers true. A test holds the
    // black by leaving released false.
    args.CustomFadeOutDelay = [this] {
      // Keeps a true once seen, so a single poll made while still fading in is enough to fail the
      // later check.
      fadingInDuringDelay = fadingInDuringDelay || FullScreenFader::IsFadingIn();
      return released;
    };
    return args;
  }

  std::vector<std::string> log;
  bool released = false;
  bool fadingInDuringDelay = false;
  Ref<FullScreenFader> fader;
};

TEST_F(FaderTest, SceneChangeRunsInOrderAndHoldsBlackForTheDelay) {
  std::vector<std::pair<bool, bool>> states;
  // The handler refers to the local states vector and sits in a static event, so it has to be
  // removed before the test returns.
  auto id = FullScreenFader::onTransitionStateChange.Add(
      [&](bool isScene, bool transitioning) { states.emplace_back(isScene, transitioning); });

  FullScreenFader::TransitionToScene("MainMenu", Logged(0.25f));
  EXPECT_TRUE(FullScreenFader::IsFadingIn());
  StepSeconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"black", "load MainMenu"}));
  // Waiting for the custom delay: still black and transitioning, but no longer fading in.
  EXPECT_FALSE(FullScreenFader::IsFadingIn());
  EXPECT_FALSE(fadingInDuringDelay);
  EXPECT_TRUE(FullScreenFader::IsTransitioning());
  EXPECT_FLOAT_EQ(fader->Owner().Get<ui::CanvasGroup>()->alpha, 1);

  released = true;
  StepSeconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"black", "load MainMenu", "from black"}));
  EXPECT_FALSE(FullScreenFader::IsTransitioning());
  EXPECT_FLOAT_EQ(fader->Owner().Get<ui::CanvasGroup>()->alpha, 0);
  // One pair for the start and one for the end; reaching black and loading the scene send nothing.
  EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
  EXPECT_TRUE(fader);  // the fader lives across the load
  FullScreenFader::onTransitionStateChange.Remove(id);
}

TEST_F(FaderTest, TrackScenesTurnTheScreenOnlyForLandscapeRacers) {
  // Landscape needs both a track scene and this setting. The three loads cover both together, the
  // setting without a track, and a track without the setting.
  Settings::SetLandscapeRacing(true);
  FullScreenFader::TransitionToScene("track_Canyon");
  StepSeconds(1);
  EXPECT_EQ(Screen::CurrentOrientation(), Orientation::Landscape);
  FullScreenFader::TransitionToScene("MainMenu");
  StepSeconds(1);
  EXPECT_EQ(Screen::CurrentOrientation(), Orientation::Portrait);
  Settings::SetLandscapeRacing(false);
  FullScreenFader::TransitionToScene("track_Canyon");
  StepSeconds(1);
  EXPECT_EQ(Screen::CurrentOrientation(), Orientation::Portrait);
  EXPECT_EQ(log.back(), "load track_Canyon");
}

TEST_F(FaderTest, PrioritiesRefuseLowerAndReplaceEqual) {
  // Each action adds a different power of ten, so the sum shows exactly which ones ran.
  int ran = 0;
  EXPECT_TRUE(FullScreenFader::TransitionWithAction(TransitionPriority::High, [&] { ran += 1; }, FadeArgs(0.5f)));
  // Three frames are too few for the 0.5 second fade to reach black, so the first action is still
  // pending when the equal priority replaces it.
  Step(3);
  EXPECT_FALSE(FullScreenFader::TransitionWithAction(TransitionPriority::Medium, [&] { ran += 10; }));
  EXPECT_TRUE(FullScreenFader::TransitionWithAction(TransitionPriority::High, [&] { ran += 100; }, FadeArgs(0.1f)));
  StepSeconds(1);
  EXPECT_EQ(ran, 100);  // the replaced action never runs
  EXPECT_FALSE(FullScreenFader::IsTransitioning());
  // Once idle, any priority runs.
  EXPECT_TRUE(FullScreenFader::TransitionWithAction(TransitionPriority::Low, [&] { ran += 1000; }));
  StepSeconds(1);
  // The 100 from before plus 1000; the refused 10 and the replaced 1 never appear.
  EXPECT_EQ(ran, 1100);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

// Stands in for the race camera and logs each call the fader makes. The log pointer starts null
// and must be set before a fade can reach the camera.
class FakeRaceCamera : public Component, public IFadeCamera {
 public:
  std::vector<std::string>* log = nullptr;
  void EnterPathState() override { log->push_back("path"); }
  void SetView(Vec3 position, Vec3 forward) override {
    log->push_back(fmt::format("view {} {} {} along {}", position.x, position.y, position.z, forward.z));
  }
};

TEST_F(FaderTest, APluggedCameraIsPlacedAtBlackOnlyWhenTheFadeAsks) {
  auto camera = Object::Create("RaceCamera")->Add<FakeRaceCamera>();
  camera->log = &log;
  FullScreenFader::PlugCamera(camera);

  auto args = Logged(0.25f);
  // The position is 1 2 3 and the forward vector is 0 0 1; the fake logs only the z of the latter,
  // which gives "view 1 2 3 along 1".
  args.CameraView = FadeCameraView{{1, 2, 3}, {0, 0, 1}};
  // Released from the start, so the delay does not hold these fades at black.
  released = true;
  FullScreenFader::TransitionWithAction(TransitionPriority::Medium, [this] { log.push_back("action"); }, args);
  EXPECT_TRUE(log.empty());  // nothing moves while the screen is still visible
  StepSeconds(1);
  // The camera is placed before OnFadeToBlack and before the action, so both already find the new
  // view.
  EXPECT_EQ(log, (std::vector<std::string>{"path", "view 1 2 3 along 1", "black", "action", "from black"}));

  log.clear();
  FullScreenFader::TransitionWithAction(TransitionPriority::Medium, [this] { log.push_back("action"); }, Logged(0.25f));
  StepSeconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"black", "action", "from black"}));

  log.clear();
  Object::Destroy(camera->OwnerRef());
  Step();
  // These args still ask for a camera view, but the plugged camera is gone; the fade must run
  // through without it.
  FullScreenFader::TransitionWithAction(TransitionPriority::Medium, [this] { log.push_back("action"); }, args);
  StepSeconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"black", "action", "from black"}));
}

}  // namespace
}  // namespace dravik
