/*
 * Checks ghost playback in two ways. A made-up recording whose frame i lies at z = i shows which
 * frames are blended at a given time. Then a player's car is driven to the finish, its recorded
 * frames are loaded into a ghost in a second race on the same track, and the ghost's path and
 * finish time are compared with the player's.
 */
#include <gtest/gtest.h>

#include "simulation/car/car_colliders.h"
#include "simulation/car/ghost_car_logic.h"
#include "simulation/car/player_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

using GhostCar = CarTest;

TEST(GhostPlaybackBlend, FramesAroundTheTimerAreBlendedThenTheLastCoasts) {
  // 675 frames over 60 s: 11.25 a second, so 1 s blends frames 11 and 12 at a quarter.
  std::vector<GhostPacketData> frames;
  for (int i = 0; i < 675; ++i) {
    VisualizationPacket p;
    p.common.physicsPosition = {0, 0, static_cast<float>(i)};
    p.common.physicsVelocity = {0, 0, 10};
    // Odd frames are airborne and even ones are not, so a blend of frames 11 and 12 tells by this
    // flag which one it was taken from.
    p.common.airborne = i % 2 == 1;
    p.common.driftEngaged = true;
    p.common.boostEngaged = p.common.nitroEngaged = i == 0;
    frames.push_back(GhostPacketData::Encode(p));
  }
  GhostPlayback playback;
  playback.Initialize(frames, 60);
  EXPECT_FALSE(playback.Current().common.boostEngaged || playback.Current().common.nitroEngaged)
      << "the first frame shows on the grid without its boost and nitro";
  playback.Update(1.0f);
  EXPECT_EQ(playback.Timer(), 0) << "nothing before the start";
  playback.Start();
  playback.Update(1.0f);  // shows time 0, then the timer reads 1
  // Each update shows the timer's value from before the step: here 1 s, which is frame 1 * 675 /
  // 60 = 11.25, and the timer moves on to 1.1.
  playback.Update(0.1f);
  EXPECT_NEAR(playback.Current().common.physicsPosition.z, 11.25f, 1e-3f);
  EXPECT_TRUE(playback.Current().common.airborne) << "frame 11's flag holds before half way";
  EXPECT_FALSE(playback.Current().common.driftEngaged) << "a blend carries no drift";

  playback.Update(60 - 1.1f);
  playback.Update(0.1f);
  EXPECT_NEAR(playback.Current().common.physicsPosition.z, 674, 1e-3f) << "the last frame exactly";
  EXPECT_TRUE(playback.Current().common.driftEngaged);
  playback.Update(0.1f);
  // The coast is one 1/45 s step at the recorded 10 m/s, about 0.22 m, although the update was
  // given 0.1 s.
  EXPECT_NEAR(playback.Current().common.physicsPosition.z, 674 + 10.0f / 45, 1e-3f) << "then it coasts";

  GhostPlayback empty;
  empty.Initialize(frames, 0);
  EXPECT_FALSE(empty.Initialized()) << "no race time, no playback";
}

TEST_F(GhostCar, AGhostReplaysTheRecordedRaceAndFinishesOnItsTime) {
  MakeTrack({{300, 0}, {150, 60}, {400, 0}});
  auto player = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
  Launch();
  std::vector<Vec3> path;
  while (player->CurrentState() != CarLogic::State::Finished && race->RaceTime() < 60) {
    Step(1, 1.0 / 45);
    path.push_back(player->Position());
  }
  ASSERT_EQ(player->CurrentState(), CarLogic::State::Finished);
  float time = race->RaceTime();
  auto frames = player->Recording().frames;
  Object::Destroy(player->OwnerRef());
  Step(1, 1.0 / 45);

  // A new race starts its clock afresh, so its time at the ghost's finish can be held against the
  // recorded one.
  race = std::make_shared<HeadlessRace>(track);
  auto ghost = Ref<GhostCarLogic>(static_cast<GhostCarLogic*>(Add(PlayerDetails::Type::LocalGhost, 0).Get()));
  ASSERT_TRUE(ghost);
  ghost->LoadRecording(frames, time);
  EXPECT_FALSE(ghost->PhysicsSphere()->CollidersEnabled()) << "ghosts touch nothing";
  Launch();
  float worst = 0;
  for (size_t i = 0; i < path.size() + 10 && ghost->CurrentState() != CarLogic::State::Finished; ++i) {
    Step(1, 1.0 / 45);
    // Both races take equal steps, so path[i] is where the player was at this moment and a ghost
    // running late shows up as distance too. The first 9 and the last 8 steps are left out.
    if (i > 8 && i + 8 < path.size() && ghost->CurrentState() != CarLogic::State::Finished) worst = std::max(worst, Magnitude(ghost->Position() - path[i]));
  }
  EXPECT_LT(worst, 2.0f) << "metres off the recorded path";
  EXPECT_EQ(ghost->CurrentState(), CarLogic::State::Finished);
  EXPECT_NEAR(race->RaceTime(), time, 0.05f);
  EXPECT_GT(ghost->RelativeSplinePosition(), 0.8f) << "its track progress follows it";
}

}  // namespace
}  // namespace dravik::testing
