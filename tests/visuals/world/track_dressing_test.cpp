#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/render/render_component.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/track/track_props.h"
#include "support/physics_fixture.h"
#include "visuals/world/world_dressing.h"

namespace dravik {
namespace {

using TrackDressingTest = testing::PhysicsTest;

TEST_F(TrackDressingTest, PropsAreDrawnUnderTheirOwnObjectsAndTheArchSpansItsPillars) {
  auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/tracks/track_Forest.track");
  ASSERT_TRUE(text);
  TrackPlan plan = GenerateTrack(*text);
  auto track = BuildTrackScene(plan);
  WorldDressing dressing = DressTrackScene(plan, track);
  auto props = track->Find("Props");
  ASSERT_TRUE(props);
  int drawn = 0;
  Vec3 pillars{0};
  for (auto& o : props->Children()) {
    if (o->Name() == "ArchPillar") {
      pillars += o->Position() * 0.5f;
      continue;
    }
    auto visual = o->Find("Visual");
    ASSERT_TRUE(visual) << o->Name();
    EXPECT_EQ(visual->GetAllInChildren<MeshRenderer>().size(), 1u) << o->Name();
    drawn += 1;
  }
  EXPECT_GE(drawn, 10);
  // A loose prop's picture moves with it; a hidden one takes its picture along.
  auto board = props->Find("Board");
  ASSERT_TRUE(board && board->Get<PhysicsProp>());
  board->Get<PhysicsProp>()->React({}, {0, 0, 10});
  EXPECT_FALSE(board->Find("Visual")->ActiveSelf());

  auto arch = dressing.root->FindDeep("StartArch");
  ASSERT_TRUE(arch);
  EXPECT_NEAR(arch->Position().x, pillars.x, 0.01f);
  EXPECT_NEAR(arch->Position().z, pillars.z, 0.01f);
}

}  // namespace
}  // namespace dravik
