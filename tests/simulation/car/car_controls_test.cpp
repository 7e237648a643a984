#include <gtest/gtest.h>

#include "simulation/car/player_car_logic.h"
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
  void Drive(double seconds) { Step(static_cast<int>(seconds * 45 + 0.5), 1.0 / 45); }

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

}  // namespace
}  // namespace dravik::testing
