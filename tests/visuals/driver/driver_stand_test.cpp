// The generated driver rig out of its car: the matchmaking pose stands it up, feet on the ground
// under the hips and hands at its sides, for either rig.
#include <gtest/gtest.h>

#include "support/assets_fixture.h"
#include "support/world_fixture.h"
#include "visuals/driver/driver_animations.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {
namespace {

class DriverStand : public testing::WorldTest {
 protected:
  // The content catalogue is opened and the assets attached to the world before the test body
  // runs, so a driver created there can stream its rig at once.
  DriverStand() {
    auto content = AssetCatalogue::Open(DRAVIK_CONTENT_DIR);
    EXPECT_TRUE(content) << content.Error();
    assets.Open(world, std::move(content).Value());
  }
  testing::WorldAssets assets;
};

TEST_F(DriverStand, TheMatchmakingPoseStandsTheRigOnItsFeet) {
  for (Gender gender : {Gender::Male, Gender::Female}) {
    auto slot = Object::Create("Slot");
    // Raising the slot by the hip height puts the ground at y = 0 in the world, so the foot
    // heights below can be read without an offset.
    slot->SetPosition({0, STANDING_HIP_HEIGHT, 0});
    auto driver = Object::Create("Driver", slot)->Add<DriverVisualization>();
    driver->InitializeStandalone(gender, {}, std::nullopt, DriverVisualization::State::GearTab,
                                 DriverVisualization::ANIM_MATCHMAKING, std::nullopt);
    // Initialisation spans several frames; the cap of 200 turns a rig that never loads into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 200 && !driver->Initialized(); ++i) Step(1);
    ASSERT_TRUE(driver->Initialized());
    EXPECT_EQ(driver->StreamingError(), std::nullopt);
    Step(3);
    auto hips = driver->Owner().FindDeep("Hips", true);
    ASSERT_TRUE(hips);
    for (const char* side : {"L", "R"}) {
      auto foot = driver->Owner().FindDeep(std::string("Foot_") + side, true);
      auto hand = driver->Owner().FindDeep(std::string("Hand_") + side, true);
      ASSERT_TRUE(foot && hand) << side;
      Vec3 f = foot->Position(), h = hand->Position();
      // The foot bone may lie between -0.05 and 0.15.
      EXPECT_NEAR(f.y, 0.05f, 0.1f) << side << ": the foot stands on the ground";
      EXPECT_NEAR(f.z, hips->Position().z, 0.12f) << side << ": under the hips, not out in front";
      EXPECT_LT(h.y, hips->Position().y + 0.1f) << side << ": the hand hangs, off the wheel";
    }
    // Destroying the slot takes the driver below it along, and the step lets that finish before
    // the other gender's rig is built.
    Object::Destroy(slot);
    Step(1);
  }
}

}  // namespace
}  // namespace dravik
