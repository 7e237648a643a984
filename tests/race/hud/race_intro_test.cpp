// The race intro: poses along a path, paths taken in turn across a change of kind, the fade timing,
// and stopping during a fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "frontend/ui/in_game_fader.h"
#include "race/hud/hud_fixture.h"
#include "race/hud/race_intro.h"
#include "race/hud/track_intro.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/camera/game_camera.h"
#include "simulation/track/start_grid.h"
#include "simulation/track/track_root.h"

namespace dravik {
namespace {

using PathType = RaceIntroPath::Type;

// Each test lays paths as children of one root object, adds the RaceIntroRoot to it and asks for a
// kind of path. The root then drives the shared GameCamera and the InGameFader as time is stepped,
// so the tests read the active path, the camera's state and the fader rather than the root's inner
// timing. Paths are added before MakeRoot where they are meant to play. StopIntro ends the
// sequence and hands the camera back to the race.
class RaceIntroTest : public testing::HudTest {
 protected:
  // The root object starts without its RaceIntroRoot, so that a test can hang paths under it
  // first.
  RaceIntroTest() {
    camera = Object::Create("RaceCamera")->Add<GameCamera>();
    InGameFader::Create();
    rootObject = Object::Create("RaceIntroRoot");
  }
  // A path's points are its child objects, in the order they are created; that order is the order
  // along the path. The counter only gives each path object a name of its own.
  Ref<RaceIntroPath> AddPath(PathType type, float duration, const std::vector<Vec3>& points) {
    auto object = Object::Create("Path" + std::to_string(count++), rootObject);
    auto path = object->Add<RaceIntroPath>();
    path->pathType = type;
    path->duration = duration;
    for (auto p : points) Object::Create("Point", object)->SetPosition(p);
    return path;
  }
  // The step after adding the component lets it start up before a test asks it for a path.
  Ref<RaceIntroRoot> MakeRoot() {
    auto root = rootObject->Add<RaceIntroRoot>();
    Step();
    return root;
  }
  // The camera goes onto the path without a transition, and each path's end fades over to the next
  // one.
  void Show(const Ref<RaceIntroRoot>& root, PathType type) {
    root->ShowPath(type, RaceIntroPath::Transition::Instant, RaceIntroRoot::PathEndMode::FadeNext, true);
  }

  Ref<GameCamera> camera;
  Ref<Object> rootObject;
  int count = 0;
};

TEST_F(RaceIntroTest, PosesOnALineAndOnTheCurveOfTheFirstThreePoints) {
  auto line = AddPath(PathType::Environment, 1, {{0, 0, 0}, {10, 0, 0}});
  Vec3 p;
  Quat r;
  line->GetValuesAt(0.25f, p, r);
  EXPECT_FLOAT_EQ(p.x, 2.5f);
  // A time past the end holds the last point instead of running on to x = 20.
  line->GetValuesAt(2, p, r);
  EXPECT_FLOAT_EQ(p.x, 10);
  // Three points make a quadratic curve that the middle one only pulls at. Halfway, x = 0.25 * 0 +
  // 0.5 * 10 + 0.25 * 20 = 10 and y = 0.5 * 10 = 5; a curve through the middle point would give y
  // = 10. The fourth point lies far off so that any use of it would show.
  auto curve = AddPath(PathType::Environment, 1, {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {99, 99, 99}});
  curve->GetValuesAt(0.5f, p, r);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 5);
  EXPECT_FLOAT_EQ(p.z, 0);
  auto none = AddPath(PathType::Environment, 1, {});
  // p still holds (10, 5, 0) from the curve, so this also shows that a path without points writes
  // a zero position and does not leave the old one.
  none->GetValuesAt(0.5f, p, r);
  EXPECT_EQ(p, Vec3(0));
}

TEST_F(RaceIntroTest, PathsRunInTurnAndTheIndexCarriesAcrossKinds) {
  // Three paths of one kind and two of the other, so that an index valid for the first kind can be
  // out of range for the second.
  std::vector<Ref<RaceIntroPath>> env = {AddPath(PathType::Environment, 1, {{1, 0, 0}}), AddPath(PathType::Environment, 1, {{2, 0, 0}}),
                                         AddPath(PathType::Environment, 1, {{3, 0, 0}})};
  std::vector<Ref<RaceIntroPath>> cars = {AddPath(PathType::Cars, 1, {{4, 0, 0}}), AddPath(PathType::Cars, 1, {{5, 0, 0}})};
  auto root = MakeRoot();
  Show(root, PathType::Environment);
  EXPECT_EQ(camera->CurrentState(), GameCamera::State::Path);
  EXPECT_EQ(root->ActivePath(), env[0]);
  // The extra 0.1 s keeps this check and the later ones, a second apart, clear of the moment of
  // the switch.
  StepSeconds(1.1);
  EXPECT_EQ(root->ActivePath(), env[1]);
  Show(root, PathType::Cars);  // loaded during the second path: it ends as it would
  EXPECT_EQ(root->ActivePath(), env[1]);
  StepSeconds(1.0);
  EXPECT_EQ(root->ActivePath(), cars[0]);  // index 2 lies outside the car paths
  // Within the new kind the index runs on, 0 then 1, and wraps to 0 after the last path.
  StepSeconds(1.0);
  EXPECT_EQ(root->ActivePath(), cars[1]);
  StepSeconds(1.0);
  EXPECT_EQ(root->ActivePath(), cars[0]);
}

TEST_F(RaceIntroTest, FadeStartsBeforeThePathEndsAndTheNextStartsAtBlack) {
  auto first = AddPath(PathType::Environment, 3, {{0, 0, 0}, {0, 0, 30}});
  auto second = AddPath(PathType::Environment, 3, {{50, 0, 0}});
  auto root = MakeRoot();
  Show(root, PathType::Environment);
  // The path lasts 3 s. At 2.75 s no fade runs yet, at 2.85 s it does while the first path is
  // still active, and at 3.05 s the second has taken over.
  StepSeconds(2.75);
  EXPECT_FALSE(InGameFader::Instance()->IsTransitioning());
  StepSeconds(0.1);
  EXPECT_TRUE(InGameFader::Instance()->IsFadingIn());
  EXPECT_EQ(root->ActivePath(), first);
  StepSeconds(0.2);
  EXPECT_EQ(root->ActivePath(), second);
  // A few steps let the camera take up the pose of the new path, whose single point is at x = 50.
  Step(3);
  EXPECT_FLOAT_EQ(camera->Owner().Position().x, 50);
}

TEST_F(RaceIntroTest, StoppingDuringAFadeStartsNoFurtherPath) {
  AddPath(PathType::Environment, 1, {{1, 0, 0}});
  AddPath(PathType::Environment, 1, {{2, 0, 0}});
  auto root = MakeRoot();
  Show(root, PathType::Environment);
  // Late enough in the 1 s path for its closing fade to be running, with the second path not yet
  // started.
  StepSeconds(0.85);
  ASSERT_TRUE(InGameFader::Instance()->IsFadingIn());
  bool done = false;
  root->StopIntro([&] { done = true; });
  // Runs well past the time at which the second path would have begun.
  StepSeconds(1.0);
  EXPECT_TRUE(done);
  EXPECT_FALSE(root->ActivePath());
  EXPECT_EQ(camera->CurrentState(), GameCamera::State::Race);
}

TEST_F(RaceIntroTest, TutorialAndTracksWithoutPathsKeepTheRaceCamera) {
  // Set by hand, so that the check below shows that a request with no paths leaves the camera's
  // state alone.
  camera->SetState(GameCamera::State::Race);
  auto root = MakeRoot();
  Show(root, PathType::Environment);
  EXPECT_EQ(camera->CurrentState(), GameCamera::State::Race);
  AddPath(PathType::Cars, 1, {{1, 0, 0}});
  race.mode = GameMode::FTUE;
  auto other = Object::Create("Other")->Add<RaceIntroRoot>();
  Step();
  Show(other, PathType::Cars);
  EXPECT_FALSE(other->ActivePath());
  // With no path active there is nothing to wait for: the callback runs before StopIntro returns.
  bool done = false;
  other->StopIntro([&] { done = true; });
  EXPECT_TRUE(done);
}

// The paths laid along a built track: each sample track gets two of each kind, every point clear of
// the road and looking at it, and the first path takes the camera from the moment it is asked for.
TEST_F(RaceIntroTest, BuiltTracksGetPathsOverTheRoadAndTheCars) {
  PhysicsWorld physics{world};  // the track's colliders need one
  for (const char* name : {"track_Desert", "track_Jungle", "track_Arctic"}) {
    SCOPED_TRACE(name);
    auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/tracks" / (std::string(name) + ".track"));
    ASSERT_TRUE(text);
    auto scene = BuildTrackScene(GenerateTrack(*text));
    Step();
    // Both instances are dereferenced just below, so a track built without either must end the
    // test here.
    ASSERT_TRUE(TrackRoot::HasInstance() && StartingGridConfig::HasInstance());
    const auto& track = *TrackRoot::Instance();
    auto root = BuildTrackIntro(scene, track, StartingGridConfig::Instance()->Owner().Position());
    ASSERT_TRUE(root);
    Step();
    EXPECT_TRUE(root->HasPath(PathType::Environment));
    EXPECT_TRUE(root->HasPath(PathType::Cars));
    int paths = 0;
    for (auto& path : root->Owner().GetAllInChildren<RaceIntroPath>(true)) {
      ++paths;
      EXPECT_GT(path->duration, 0.2f);
      ASSERT_EQ(path->Points().size(), 3u);
      for (auto& point : path->Points()) {
        Vec3 at = point->Position();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        // The spline's nearest point gives the road under the camera point; height and sideways
        // distance are both measured from it.
        auto road = track.Read(track.Shape().SlowGetNearestPointOnSpline(at, 100));
        EXPECT_GT(at.y - road.point.y, 1.5f) << "a camera point sits on or under the road";
        Vec3 flat = at - road.point;
        // Height is dropped so that a high camera point does not count as straying. With a half
        // width of 5 the limit is 2 * 5 + 1 = 11.
        flat.y = 0;
        EXPECT_LT(glm::length(flat), 2 * road.halfWidth + 1) << "a camera point strays off the track";
        EXPECT_LT((point->Rotation() * axis::FORWARD).y, 0.05f) << "a camera point looks up, away from the road";
      }
    }
    EXPECT_EQ(paths, 4);
    Show(root, PathType::Environment);
    Step(3);
    EXPECT_EQ(camera->CurrentState(), GameCamera::State::Path);
    // Three steps in, the camera must still be close to the first point of the path, which shows
    // that it was placed there and not eased over from elsewhere.
    EXPECT_LT(glm::length(camera->Owner().Position() - root->ActivePath()->Points()[0]->Position()), 3.0f);
    root->StopIntro();
    StepSeconds(0.5);
    EXPECT_EQ(camera->CurrentState(), GameCamera::State::Race);
    // The intro and the scene go before the next track is built, since the loop finds the track
    // and the grid through their single instances.
    Object::Destroy(root->OwnerRef());
    Object::Destroy(scene);
    Step();
  }
}

}  // namespace
}  // namespace dravik
