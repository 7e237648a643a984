// Inverted drift controls swap the swipe that drifts a corner and nothing else: the same corner,
// driven with the other swipe, runs the same line with the same drift, nitro and lane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/remote_car_logic.h"
#include "simulation/track/track_feature.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

constexpr int LEFT_SWIPE = -1, RIGHT_SWIPE = 1;

class InvertedDrift : public CarTest {
 protected:
  ~InvertedDrift() override { TrackCorner::invertedDrift = false; }

  struct Run {
    std::vector<Vec3> positions;
    std::vector<float> visualDrift;
    bool drifted = false;
    int wrongDrifts = 0;
    float nitro = 0;
  };

  // One lap of a left corner, a swipe as the car enters it; the track is made afresh for each run.
  Run DriveLeftCorner(bool inverted, int swipe) {
    TrackCorner::invertedDrift = inverted;
    auto t = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{{120, 0}, {110, -80}, {200, 0}});
    auto ground = t->BuildGround();
    track = t;
    race = std::make_shared<HeadlessRace>(track);
    auto car = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
    Launch();
    Run run;
    bool swiped = false;
    float end = 260 / track->Length();
    for (int i = 0; i < 45 * 30 && car->RelativeSplinePosition() < end; ++i) {
      if (!swiped && car->IsInCorner()) {
        car->OnTouchDown({0, 0});
        car->OnSwipe({0, 0}, swipe);
        swiped = true;
      }
      Step(1, 1.0 / 45);
      run.positions.push_back(car->Position());
      run.visualDrift.push_back(car->GenerateCurrentUpdateData().ghost.visualDrift);
      run.drifted = run.drifted || (car->IsDrifting() && car->IsInCorner());
    }
    run.wrongDrifts = race->PlayerFeats().wrongDrifts;
    run.nitro = car->NitroLeft();
    Object::Destroy(car->OwnerRef());
    Object::Destroy(ground);
    Step(1, 1.0 / 45);
    return run;
  }
};

TEST_F(InvertedDrift, TheOtherSwipeDrivesTheSameCornerTheSameWay) {
  Run normal = DriveLeftCorner(false, LEFT_SWIPE);
  Run inverted = DriveLeftCorner(true, RIGHT_SWIPE);
  ASSERT_TRUE(normal.drifted);
  ASSERT_TRUE(inverted.drifted);
  EXPECT_EQ(normal.wrongDrifts, 0);
  EXPECT_EQ(inverted.wrongDrifts, 0);
  EXPECT_NEAR(normal.nitro, inverted.nitro, 1e-3f);
  ASSERT_EQ(normal.positions.size(), inverted.positions.size());
  float worstPosition = 0, worstDrift = 0, widest = 0;
  for (size_t i = 0; i < normal.positions.size(); ++i) {
    worstPosition = std::max(worstPosition, Magnitude(normal.positions[i] - inverted.positions[i]));
    worstDrift = std::max(worstDrift, std::abs(normal.visualDrift[i] - inverted.visualDrift[i]));
    widest = std::max(widest, std::abs(normal.visualDrift[i]));
  }
  EXPECT_LT(worstPosition, 0.01f);
  EXPECT_LT(worstDrift, 0.01f);
  // The drift shows in both (the sign factor undoes the inversion, so the angles above agree).
  EXPECT_GT(widest, 5);
}

TEST_F(InvertedDrift, TheSwipeThatDriftsInOneSettingIsWrongInTheOther) {
  for (bool inverted : {false, true}) {
    Run run = DriveLeftCorner(inverted, inverted ? LEFT_SWIPE : RIGHT_SWIPE);
    EXPECT_FALSE(run.drifted) << "inverted " << inverted;
    EXPECT_EQ(run.wrongDrifts, 1) << "inverted " << inverted;
  }
  // Without a drift the corner carries the car wide, to its outside (the right), in both settings.
  Run off = DriveLeftCorner(false, 0), on = DriveLeftCorner(true, 0);
  ASSERT_EQ(off.positions.size(), on.positions.size());
  for (size_t i = 0; i < off.positions.size(); ++i) ASSERT_LT(Magnitude(off.positions[i] - on.positions[i]), 0.01f) << i;
}

// A remote copy drifts when its owner's packet says so, whichever way this device's controls are set:
// the corner step checks the drift against this device's reading, so the copy must ask for that one.
TEST_F(InvertedDrift, ARemoteCopyDriftsWhenItsOwnersPacketSaysSo) {
  for (bool inverted : {false, true}) {
    TrackCorner::invertedDrift = inverted;
    auto t = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{{120, 0}, {110, -80}, {200, 0}});
    auto ground = t->BuildGround();
    track = t;
    race = std::make_shared<HeadlessRace>(track);
    auto remote = Add(PlayerDetails::Type::RemotePlayer, 0);
    auto* copy = dynamic_cast<RemoteCarLogic*>(remote.Get());
    ASSERT_TRUE(copy);
    Launch();
    int driftingSteps = 0, cornerSteps = 0;
    float end = 260 / track->Length();
    for (int i = 0; i < 45 * 30 && remote->RelativeSplinePosition() < end; ++i) {
      if (remote->IsInCorner()) {
        // The owner is where the copy is (no correction) and drifts the corner.
        VisualizationPacket packet = remote->GenerateCurrentUpdateData();
        packet.common.driftEngaged = true;
        copy->UpdateFromRemotePacket(packet, static_cast<float>(Time::Realtime()));
        cornerSteps += 1;
      }
      Step(1, 1.0 / 45);
      if (remote->IsDrifting() && remote->IsInCorner()) driftingSteps += 1;
    }
    EXPECT_GT(cornerSteps, 20) << "inverted " << inverted;
    EXPECT_GT(driftingSteps, cornerSteps / 2) << "inverted " << inverted;
    EXPECT_GT(remote->NitroLeft(), 0) << "the drift fills the nitro; inverted " << inverted;
    Object::Destroy(remote->OwnerRef());
    Object::Destroy(ground);
    Step(1, 1.0 / 45);
  }
}

}  // namespace
}  // namespace dravik::testing
