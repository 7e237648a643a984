#include <gtest/gtest.h>

#include <cmath>

#include "simulation/car/player_car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

class PlayerControls : public CarTest {
 protected:
  void SetUp() override {
    MakeTrack({{2000, 0}});
    player = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
    player->SetScreenDpi(160);
    Launch();
  }
  void Drive(double seconds) { Step(static_cast<int>(std::lround(seconds * 45)), 1.0 / 45); }

  Ref<PlayerCarLogic> player;
};

TEST_F(PlayerControls, DragOfAFifthOfAnInchToTheRightMovesTheLaneThreeMetresToScreenRight) {
  Drive(15);
  float before = player->TargetLane();
  float start = player->LaneOffset();
  player->OnTouchDown({500, 900});
  player->OnTouchHeld({550, 900}, {50, 0});  // 0.3125 inch at 160 dpi
  EXPECT_NEAR(player->TargetLane() - before, 3.0f, 1e-4f);
  float lane = player->TargetLane();
  Drive(1.0);
  EXPECT_GT((player->LaneOffset() - start) / (lane - start), 0.85f) << "the car follows to the right";
  Drive(1.0);
  EXPECT_LT(player->LaneOffset(), lane + 0.3f) << "without overshoot";
  EXPECT_GT(glm::dot(player->Position(), axis::RIGHT), 0.5f) << "screen right is +x when heading +z";

  // However far the finger goes, the lane stops at half width plus the lane range.
  for (int i = 0; i < 20; ++i) player->OnTouchHeld({0, 0}, {400, 0});
  EXPECT_FLOAT_EQ(player->TargetLane(), 6 + 1.5f);
  for (int i = 0; i < 40; ++i) player->OnTouchHeld({0, 0}, {-400, 0});
  EXPECT_FLOAT_EQ(player->TargetLane(), -7.5f);
}

TEST_F(PlayerControls, AScreenWithoutDensityReadsTheFallback) {
  player->SetScreenDpi(0);
  Drive(1);
  float before = player->TargetLane();
  player->OnTouchHeld({0, 0}, {50, 0});
  EXPECT_TRUE(std::isfinite(player->TargetLane()));
  EXPECT_NEAR(player->TargetLane() - before, 3.0f, 1e-4f);
}

TEST_F(PlayerControls, TwoTouchDownsWithinTheDoubleTapTimeBurnTheFullTank) {
  Drive(15);
  player->GiveNitro(3);
  player->OnTouchDown({0, 0});
  player->OnTouchUp({0, 0});
  Drive(0.4);
  player->OnTouchDown({0, 0});
  player->OnTouchUp({0, 0});
  Drive(1.0 / 45);
  ASSERT_TRUE(player->IsNitroing());
  float top = 0;
  int burning = 0;
  while (player->IsNitroing()) {
    Drive(1.0 / 45);
    top = std::max(top, FlatSpeed(player));
    ++burning;
  }
  EXPECT_NEAR(burning / 45.0f, 3.0f, 0.05f);
  EXPECT_NEAR(top, 59, 1.0f);
  EXPECT_EQ(player->NitroLeft(), 0);
}

TEST_F(PlayerControls, TouchDownsTooFarApartOrATankBelowTheLimitDoNothing) {
  Drive(5);
  player->GiveNitro(3);
  player->OnTouchDown({0, 0});
  Drive(0.5);
  player->OnTouchDown({0, 0});
  Drive(0.1);
  EXPECT_FALSE(player->IsNitroing());

  player->GiveNitro(0.99f - 3);
  Drive(1);
  player->OnTouchDown({0, 0});
  Drive(0.2);
  player->OnTouchDown({0, 0});
  Drive(0.1);
  EXPECT_FALSE(player->IsNitroing());
  EXPECT_FALSE(player->IsNitroRequested()) << "the request is dropped, not kept until the tank fills";
  EXPECT_NEAR(player->NitroLeft(), 0.99f, 1e-4f);
}

TEST_F(PlayerControls, GhostRecordsAFrameEveryFourStepsAndATimeEveryNinety) {
  Drive(450 / 45.0);
  EXPECT_EQ(player->Recording().frames.size(), 112u);
  EXPECT_EQ(player->Recording().inputs.raceTimes.size(), 5u);
  EXPECT_FALSE(player->Recording().inputs.targetLanes.empty());
  EXPECT_FALSE(player->Recording().inputs.controlFlags.empty());
}

TEST(JoystickSteering, DeflectionGrowsWithTheFingersDistanceAndStopsAtFullLock) {
  struct Case {
    float offset, sensitivity, deflection;
  } cases[] = {
      {50, 1, 0.499f},    // (50 − 20 / 200) / 200, doubled
      {-50, 1, -0.499f},  // left of the touch-down point steers left
      {100, 1, 0.999f},
      {150, 1, 1},        // past half a pad: full lock
      {-1000, 1, -1},
      {50, 2, 0.999f},    // twice as sensitive, full lock twice as soon
      {0, 1, 0},
      {0.05f, 1, 0},      // inside the dead zone: no steering, and never the other way
      {-0.04f, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PlayerCarLogic::JoystickDeflection(c.offset, c.sensitivity, 200), c.deflection, 1e-5f)
        << c.offset << " px at " << c.sensitivity;
}

// A view that keeps what the car asks of its road overlays.
class GuideView final : public QuietCarView {
 public:
  void InitializeRoadGuides(bool hideLine) override {
    ++made;
    hidden = hideLine;
  }
  void RefreshRoadGuides(const RoadGuideReadings& readings) override {
    ++refreshes;
    last = readings;
  }

  int made = 0, refreshes = 0;
  bool hidden = false;
  RoadGuideReadings last;
};

// The guide line and the edges are made once, hidden by default, and follow the car every frame: the
// lane as a share of the usable half width (6 m of road and 1.5 m of lane range here).
TEST_F(PlayerControls, TheRoadGuidesFollowTheCarEveryFrame) {
  auto view = Object::Create("View")->Add<GuideView>();
  player->SharedLogic()->SetView(Ref<CarView>(view.Get()));
  Step(3, 1.0 / 60);
  EXPECT_EQ(view->made, 1);
  EXPECT_TRUE(view->hidden) << "the line shows only with the development switch";
  EXPECT_EQ(view->refreshes, 3);
  EXPECT_TRUE(view->last.lineShown);

  Drive(5);
  player->OnTouchDown({500, 900});
  player->OnTouchHeld({550, 900}, {50, 0});
  Drive(2);
  const auto& r = view->last;
  EXPECT_EQ(view->made, 1);
  EXPECT_TRUE(r.touching);
  EXPECT_GT(r.lane, 0.15f) << "the car moves right";
  EXPECT_NEAR(r.lane, player->LaneOffset() / 7.5f, 1e-5f);
  EXPECT_NEAR(r.lateral, -0.5f * r.lane, 1e-6f);
  EXPECT_EQ(r.splinePosition, player->RelativeSplinePosition());
  EXPECT_GT(r.splinePosition, 0);
  player->OnTouchUp({550, 900});
  Step(1, 1.0 / 45);
  EXPECT_FALSE(view->last.touching);
}

// The developer switches in a preferences file, read by the car at set-up.
class SteeringSwitches : public CarTest {
 protected:
  void Start(float joystick, std::optional<float> drag = std::nullopt) {
    switches.emplace(joystick, drag);
    MakeTrack({{2000, 0}});
    player = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
    player->SetScreenDpi(160);  // a pad of 200 px
    Launch();
    Step(45, 1.0 / 45);
  }
  // A quarter pad to the right, then held still.
  float DragLane() {
    float before = player->TargetLane();
    player->OnTouchDown({500, 900});
    player->OnTouchHeld({550, 900}, {50, 0});
    player->OnTouchHeld({550, 900}, {0, 0});
    return player->TargetLane() - before;
  }

  std::optional<StoredSteeringSwitches> switches;
  Ref<PlayerCarLogic> player;
};

TEST_F(SteeringSwitches, AHeldJoystickMovesTheLaneEveryFrameByItsDeflection) {
  Start(1);
  ASSERT_EQ(player->JoystickSensitivity(), 1);
  EXPECT_NEAR(DragLane(), 2 * 0.499f * 0.5f, 1e-4f) << "the still finger steers too: up to 0.5 m a frame";
  for (int i = 0; i < 40; ++i) player->OnTouchHeld({1000, 900}, {0, 0});
  EXPECT_FLOAT_EQ(player->TargetLane(), 6 + 1.5f) << "never past half width plus the lane range";
  player->SetLockTargetLane(true);
  player->OnTouchHeld({0, 900}, {0, 0});
  EXPECT_FLOAT_EQ(player->TargetLane(), 7.5f) << "a locked lane stays";
  player->SetLockTargetLane(false);
  player->OnTouchUp({0, 900});
  // A new touch steers from its own start, not the last one's.
  player->OnTouchDown({0, 900});
  player->OnTouchHeld({0, 900}, {0, 0});
  EXPECT_FLOAT_EQ(player->TargetLane(), 7.5f);
}

// With the switch at its default the finger drags the lane, by the stored drag sensitivity.
TEST_F(SteeringSwitches, DefaultsDragTheLane) {
  Start(0);
  EXPECT_EQ(player->JoystickSensitivity(), 0);
  EXPECT_NEAR(DragLane(), 3, 1e-4f);
}

TEST_F(SteeringSwitches, AStoredDragSensitivityScalesTheDrag) {
  Start(0, 3.0f);
  EXPECT_NEAR(DragLane(), 6, 1e-4f);
}

}  // namespace
}  // namespace dravik::testing