#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/render/render_component.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/track/track_props.h"
#include "support/physics_fixture.h"
#include "visuals/world/quality_tiers.h"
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

// Scatter hangs under the track's scenery stretches, so that their level of detail switches it, and in
// three quality tiers each; wherever it hangs, every rock and tree stands clear of the road and on the
// ground in the world.
TEST_F(TrackDressingTest, ScatterStandsClearOfTheRoadUnderEachStretchInThreeTiers) {
  for (const char* name : {"track_Jungle", "track_Desert"}) {
    auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/tracks" / (std::string(name) + ".track"));
    ASSERT_TRUE(text);
    TrackPlan plan = GenerateTrack(*text);
    auto track = BuildTrackScene(plan);
    DressTrackScene(plan, track);
    auto scenery = track->Find("Scenery");
    ASSERT_TRUE(scenery);
    int stretchesWithScatter = 0;
    size_t placed = 0;
    for (auto& stretch : scenery->Children()) {
      auto dressing = stretch->Find("Dressing");
      ASSERT_TRUE(dressing);
      auto tiers = dressing->Get<DisableByQualityLevel>();
      ASSERT_TRUE(tiers) << name;
      EXPECT_TRUE(tiers->Low && tiers->Med && tiers->High);
      auto renderers = dressing->GetAllInChildren<InstancedMeshRenderer>(true);
      if (!renderers.empty()) ++stretchesWithScatter;
      for (auto& r : renderers)
        for (auto& pose : r->instances) {
          Vec3 p = Vec3(r->Owner().LocalToWorld() * pose[3]);
          float road = 1e9f;
          for (auto& q : plan.dense) road = std::min(road, glm::distance(Vec2(p.x, p.z), Vec2(q.x, q.z)));
          ASSERT_GT(road, TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER + 3) << name << " " << r->Owner().Name();
          // Set into the ground by at most its sink, never floating.
          float ground = GroundHeightAt(plan, p.x, p.z);
          ASSERT_LE(p.y, ground + 0.01f) << name << " " << r->Owner().Name();
          ASSERT_GT(p.y, ground - 1.0f) << name << " " << r->Owner().Name();
          ++placed;
        }
    }
    EXPECT_GE(stretchesWithScatter, static_cast<int>(scenery->Children().size()) - 1) << name;
    EXPECT_GT(placed, 100u) << name;
  }
}

}  // namespace
}  // namespace dravik
