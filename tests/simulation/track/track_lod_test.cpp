/*
 * Checks that level-of-detail groups switch on by the player's distance along the spline, and that
 * a generated track carries its authoring settings. The visibility test wakes the component by
 * hand, then feeds it player positions and reads back which objects are active. The generator test
 * builds a whole scene from a one-line description and inspects the components found beneath its
 * root.
 */
#include "simulation/track/track_lod.h"

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/track/track_authoring_data.h"
#include "simulation/track/track_root.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class TrackLODTest : public WorldTest {};

TEST_F(TrackLODTest, GroupsShowInsideTheirWindowOnlyAndANewLapResetsThem) {
  auto track = Object::Create("Track");
  track->Add<TrackRoot>();
  auto spline = Object::Create("Spline", track)->Add<TrackSpline>();
  spline->Edit().SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}});
  TrackSpline::AddTrackChannels(spline->Edit(), 12);
  auto spot = Object::Create("Spot");
  spot->SetPosition({0, 0, 150});  // t = 0.5
  auto near = Object::Create("Near"), far = Object::Create("Far");
  auto lod = spot->Add<TrackLOD>();
  // The number is the half-width of the window in spline units, and the last list holds the
  // objects it switches. The two groups differ only in that width.
  lod->lods = {{false, 0.1f, {}, {near}}, {false, 0.46f, {}, {far}}};
  // Called directly so that the spline position and the first refresh are ready without waiting
  // for frames. At 0.05 the player is 0.45 away, outside 0.1 but inside 0.46.
  ASSERT_TRUE(lod->AsyncAwake());
  EXPECT_NEAR(lod->SplinePos(), 0.5f, 1e-3f);
  // The first refresh is for a player at 0.05: only the wide window holds it.
  EXPECT_FALSE(near->ActiveSelf());
  EXPECT_TRUE(far->ActiveSelf());

  float p = lod->SplinePos();
  struct Case {
    float at;
    bool near, far;
  };
  // The window's edge is exclusive: at a distance of exactly 0.1 the near group is hidden, at
  // 0.0999 it shows.
  for (Case c : {Case{p - 0.1f, false, true}, Case{p - 0.0999f, true, true}, Case{p, true, true}, Case{p + 0.1f, false, true},
                 Case{p + 0.46f, false, false}}) {
    SCOPED_TRACE(c.at);
    lod->RefreshVisibility(c.at, false);
    EXPECT_EQ(near->ActiveSelf(), c.near);
    EXPECT_EQ(far->ActiveSelf(), c.far);
  }
  // The end comes from the widest window, 0.46, since beyond it no group can show again this lap.
  EXPECT_NEAR(lod->LastSplineEnd(), p + 0.46f, 1e-6f);
  lod->ResetLOD(0);
  EXPECT_TRUE(lod->Enabled());
  EXPECT_FALSE(near->ActiveSelf());
  EXPECT_FALSE(far->ActiveSelf());  // 0 lies outside 0.04 .. 0.96

  // No track: disabled, groups as authored.
  Object::Destroy(track);
  // Completes the destruction, so the next component wakes with no track to find.
  Step();
  auto lone = Object::Create("Lone")->Add<TrackLOD>();
  auto kept = Object::Create("Kept");
  lone->lods = {{false, 1, {}, {kept}}};
  lone->AsyncAwake();
  EXPECT_FALSE(lone->Enabled());
  EXPECT_TRUE(kept->ActiveSelf());
}

// A generated track keeps what its road, terrain and scenery were made with, beside what the race uses.
TEST_F(TrackLODTest, GeneratedTracksCarryTheirAuthoringSettings) {
  PhysicsWorld physics(world);
  auto root = BuildTrackScene(GenerateTrack("straight 600\n"));
  auto master = root->Get<MasterLODNode>();
  ASSERT_TRUE(master);
  ASSERT_EQ(master->LodPrefabParents().size(), 1u);
  EXPECT_FALSE(master->LodPrefabParents()[0]->GetAllInChildren<TrackLOD>(true).empty());
  EXPECT_EQ(master->LodWeights(), (std::vector<float>{0.6f, 0.3f, 0.05f, 0.01f, 0}));
  EXPECT_FLOAT_EQ(master->TerrainDetailDistance(), 200);

  auto road = root->GetInChildren<RoadMeshSerializable>(true);
  ASSERT_TRUE(road && road->properties);
  // The modifier is relative to the road's own width: (12 + 2 * 3) / 12 = 1.5.
  EXPECT_FLOAT_EQ(road->properties->widthModifier, 1.5f);  // 12 m of road and two 3 m shoulders
  EXPECT_FLOAT_EQ(road->properties->visualHeight, 0.01f);
  EXPECT_FLOAT_EQ(road->properties->lineFeedbackHeight, 0.075f);
  // Taking new settings replaces the held ones; Reset returns to the defaults.
  RoadMeshProperties wide;
  wide.widthModifier = 2;
  road->Initialize(wide);
  EXPECT_FLOAT_EQ(road->properties->widthModifier, 2);
  road->properties->Reset();
  EXPECT_FLOAT_EQ(road->properties->widthModifier, 1);

  auto patch = root->GetInChildren<TerrainPatch>(true);
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->ToString(), "Type (Foreground), Slice (0), SubMesh (0)");
  patch->Set(TerrainPatch::PatchType::Background, 3, 1);
  EXPECT_EQ(patch->ToString(), "Type (Background), Slice (3), SubMesh (1)");
}

}  // namespace
}  // namespace dravik::testing
