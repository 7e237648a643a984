#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/render/render_component.h"
#include "engine/render/texture.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_props.h"
#include "simulation/track/track_root.h"
#include "engine/physics/collider.h"
#include "simulation/triggers/trigger_base.h"
#include "simulation/triggers/trigger_car.h"
#include "support/physics_fixture.h"
#include "visuals/world/grass_patch.h"
#include "visuals/world/quality_tiers.h"
#include "visuals/world/road_guides.h"
#include "visuals/world/world_dressing.h"

namespace dravik {
namespace {

using TrackDressingTest = testing::PhysicsTest;

// The road's heading near a world point: none without a track; on the track, the flattened direction
// there; and the grid's drone hovers facing along it.
TEST_F(TrackDressingTest, TheRoadsHeadingNearAPointLinesTheDroneUp) {
  EXPECT_EQ(AnglesResolver::DerivateTrackSpline(Vec3(0), 2), std::nullopt);
  TrackPlan plan = GenerateTrack("straight 120\nleft 90 60\nhill 80 8\nstraight 120\n");
  auto track = BuildTrackScene(plan);
  DressTrackScene(plan, track);
  Step();
  auto root = track->Get<TrackRoot>();
  for (float t : {0.1f, 0.45f, 0.8f}) {
    auto read = root->Read(t);
    auto heading = AnglesResolver::DerivateTrackSpline(read.point + Vec3(0, 3, 0), 0.5f);
    if (!heading) FAIL() << t;
    Vec3 forward = *heading * axis::FORWARD;
    Vec3 flat = Normalize(Vec3{read.direction.x, 0, read.direction.z});
    EXPECT_NEAR(forward.y, 0, 1e-4f) << t;
    EXPECT_GT(glm::dot(forward, flat), 0.99f) << t;
  }
  auto drone = world.FindByName("Drone");
  ASSERT_TRUE(drone);
  auto heading = AnglesResolver::DerivateTrackSpline(drone->Position(), 2);
  if (!heading) FAIL();
  EXPECT_GT(glm::dot(drone->Rotation() * axis::FORWARD, *heading * axis::FORWARD), 0.999f);
}

// The dressing draws boost pads, corners, downhill landing lines and mud tracks on the features' own
// objects, so that what the features do in the race is what the player sees.
// The guide line is drawn in the middle of its texture, shifted across the road strip by the car's
// lateral reading: the strip spans the car's lane range, so the line lies under the car wherever it
// drives.
TEST_F(TrackDressingTest, TheGuideLineLiesUnderTheCarAcrossTheLane) {
  TrackPlan plan = GenerateTrack("range 2\nstraight 200\n");
  auto track = BuildTrackScene(plan);
  DressTrackScene(plan, track);
  Step();
  auto guide = world.FindWithTag("RoadFeedback");
  ASSERT_TRUE(guide);
  const auto& mesh = *guide->Get<MeshRenderer>()->mesh;
  ASSERT_GE(mesh.positions.size(), 40u);
  // One row across the road, away from the ends.
  Vec3 left = mesh.positions[20], right = mesh.positions[21];
  Vec3 centre = (left + right) * 0.5f, across = Normalize(right - left);
  float usable = TrackPlan::WIDTH * 0.5f + plan.dravikRange;  // what the car's lane is measured against
  for (float offset : {-usable, -3.0f, 0.0f, 2.5f, usable * 0.97f}) {
    float lateral = -0.5f * offset / usable;
    float u = 0.5f - std::clamp(lateral, -0.49f, 0.49f);  // where the shifted texture's middle falls
    Vec3 line = left + (right - left) * u;
    EXPECT_NEAR(glm::dot(line - centre, across), std::clamp(offset, -usable * 0.98f, usable * 0.98f), 0.05f) << offset;
  }
  auto texture = GenerateDriveline(Object::Create("Car"))->defaultTexture;
  const auto& picture = texture->Picture();
  EXPECT_GT(picture.GetPixel(picture.width / 2, 0).a, 0.9f) << "the line in the middle";
  EXPECT_EQ(picture.GetPixel(picture.width / 4, 0).a, 0) << "clear beside it";
}

TEST_F(TrackDressingTest, FeaturesDriveTheMarkingsTheDressingGivesThem) {
  TrackPlan plan = GenerateTrack("straight 200 mud=80:30:left\nleft 70 90\nstraight 150 boost=60\nstraight 100\njump 6\nstraight 200\n");
  auto track = BuildTrackScene(plan);
  DressTrackScene(plan, track);
  Step();
  auto root = track->Get<TrackRoot>();
  auto corners = TrackFeature::FindFeaturesOfType<TrackCorner>();
  auto boosts = TrackFeature::FindFeaturesOfType<TrackBoost>();
  auto downhills = TrackFeature::FindFeaturesOfType<TrackDownhill>();
  auto muds = TrackFeature::FindFeaturesOfType<TrackMudpit>();
  ASSERT_FALSE(corners.empty() || boosts.empty() || downhills.empty() || muds.empty());
  for (auto& f : root->SortedFeatures()) {
    auto t = f->FeatureType();
    if (t != TrackFeature::Type::Corner && t != TrackFeature::Type::Boost && t != TrackFeature::Type::Downhill) continue;
    ASSERT_TRUE(f->FeatureRenderer()) << f->Owner().Name();
    EXPECT_FALSE(f->FeatureRenderer()->Enabled()) << f->Owner().Name();  // hidden until the player nears
    EXPECT_FALSE(f->FeatureRenderer()->mesh->indices.empty());
  }
  auto packet = [](float p, bool drifting, bool airborne) {
    TrackFeature::UpdatePacket u;
    u.splinePosition = p;
    u.drifting = drifting;
    u.airborne = airborne;
    u.playerId = "me";
    return u;
  };
  // Drifting through the corner turns its band and edge the drift colour.
  auto corner = corners[0];
  float inside = (corner->SplineStart() + corner->SplineEnd()) * 0.5f;
  corner->UpdateFeaturePacket(packet(corner->SplineStart() - 0.01f, false, false));
  EXPECT_TRUE(corner->FeatureRenderer()->Enabled());
  ASSERT_TRUE(corner->CornerEdgeRenderer());
  EXPECT_TRUE(corner->CornerEdgeRenderer()->Enabled());
  corner->UpdateFeaturePacket(packet(inside, true, false));
  Color drift = TrackProperties::CornerDriftColor();
  for (auto& r : {corner->FeatureRenderer(), corner->CornerEdgeRenderer()}) {
    Color c = r->Material()->GetColor("_BaseColor");
    EXPECT_NEAR(c.r, drift.r, 1e-5f);
    EXPECT_NEAR(c.g, drift.g, 1e-5f);
    EXPECT_NEAR(c.b, drift.b, 1e-5f);
  }
  // A taken pad flashes and swaps its bands for the landing map; a reset brings its own bands back.
  auto padMaterial = boosts[0]->FeatureRenderer()->Material();
  auto bands = padMaterial->GetTexture("_FaderMap");
  auto landing = padMaterial->GetTexture("_LandingFader");
  ASSERT_TRUE(bands);
  ASSERT_TRUE(landing);
  EXPECT_NE(bands, landing);
  boosts[0]->OnTriggered();
  Step();
  EXPECT_GT(padMaterial->GetColor("_BaseColor").a, 1);
  EXPECT_EQ(padMaterial->GetTexture("_FaderMap"), landing);
  boosts[0]->ResetFeature("me", true);
  EXPECT_EQ(padMaterial->GetTexture("_FaderMap"), bands);
  // Flying toward a downhill shows its landing line in the landing colour.
  auto downhill = downhills[0];
  for (int i = 0; i < 20; ++i) downhill->UpdateFeaturePacket(packet(downhill->SplineStart() - 0.005f, false, true));
  EXPECT_TRUE(downhill->FeatureRenderer()->Enabled());
  Color line = downhill->FeatureRenderer()->Material()->GetColor("_BaseColor");
  EXPECT_NEAR(line.g, 235 / 255.0f, 1e-5f);
  EXPECT_GT(line.a, 0.1f);
  EXPECT_EQ(downhill->Owner().GetAllInChildren<MeshRenderer>().size(), 2u);
  for (auto& r : downhill->Owner().GetAllInChildren<MeshRenderer>()) EXPECT_TRUE(r->Enabled());
  // A mud pit carries its brush and stays drawn.
  ASSERT_TRUE(muds[0]->FeatureRenderer());
  EXPECT_TRUE(muds[0]->brushTexture);
  EXPECT_TRUE(muds[0]->FeatureRenderer()->Enabled());
  // Each goal gets a chequered line across the road, shown only once the race picks that goal.
  auto goals = TrackFeature::FindFeaturesOfType<TrackGoal>();
  ASSERT_EQ(goals.size(), 2u);
  for (auto& g : goals) {
    ASSERT_TRUE(g->GoalMesh()) << g->Owner().Name();
    auto line = g->GoalMesh()->Get<MeshRenderer>();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->mesh->indices.empty());
    EXPECT_FALSE(g->GoalMesh()->ActiveSelf());
  }
  goals[0]->SetTarget();
  EXPECT_TRUE(goals[0]->GoalMesh()->ActiveSelf());
  EXPECT_FALSE(goals[1]->GoalMesh()->ActiveSelf());
}

TEST_F(TrackDressingTest, PropsAreDrawnUnderTheirOwnObjectsAndTheArchSpansItsPillars) {
  auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/tracks/track_Forest.track");
  if (!text) FAIL();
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

// Every nitro pickup and boost marker gets its look over the road, hidden with the pickup until the
// countdown shows it, and an animator that plays "collect". A can hangs under its pickup; a marker's
// look stands beside the marker, where it stands.
TEST_F(TrackDressingTest, PickupsShowACanOrAMarkerThatTheTriggerHidesAndAnimates) {
  TrackPlan plan = GenerateTrack("straight 200 nitro=60:-3 marker=120\nright 80 60\nstraight 200 nitro=30:0\n");
  auto track = BuildTrackScene(plan);
  DressTrackScene(plan, track);
  DressTrackScene(plan, track);  // twice adds nothing
  Step();
  auto triggers = track->Find(std::string(TrackRoot::TRIGGERS_NAME));
  ASSERT_TRUE(triggers);
  int cans = 0, markers = 0, markerLooks = 0;
  for (auto& o : triggers->Children()) {
    if (o->Name() == "BoostMarker") {
      ++markers;
      EXPECT_TRUE(o->GetAllInChildren<MeshRenderer>(true).empty());
      continue;
    }
    bool can = o->Name() == "NitroPickup", markerLook = o->Name() == "BoostMarkerLook";
    if (!can && !markerLook) continue;
    auto looks = o->GetAllInChildren<MeshRenderer>(true);
    ASSERT_EQ(looks.size(), can ? 1u : 3u) << o->Name();
    auto animator = o->Get<Animator>();
    ASSERT_TRUE(animator && animator->HasParameter(TriggerBase::ANIM_COLLECT)) << o->Name();
    if (can) {
      ++cans;
      EXPECT_FALSE(looks[0]->Enabled()) << "a can waits for the countdown";
      EXPECT_GT(looks[0]->Owner().Position().y, o->Position().y - 1.5f) << "over the road";
    } else {
      ++markerLooks;
      for (auto& r : looks) EXPECT_TRUE(r->Enabled());
    }
  }
  EXPECT_EQ(cans, 2);
  EXPECT_EQ(markers, 1);
  EXPECT_EQ(markerLooks, 1);
}

class PassingCar : public Component, public TriggerCar {
 public:
  bool local = true;
  int LogicId() const override { return local ? 1 : 2; }
  bool IsLocalPlayer() const override { return local; }
  int StartPosition() const override { return 1; }
  float RelativeSplinePosition() const override { return 0; }
  void OnTrigger_Kill(std::optional<float>, bool) override {}
  void OnTrigger_NitroGain(float) override {}
  void OnTrigger_Slowdown(std::optional<float>) override {}
  void OnTrigger_Mudpit(Ref<TriggerMudpit>) override {}
  bool IsLocalGhost() const override { return false; }
  Vec3 Position() const override { return Owner().Position(); }
  bool IsBoosting() const override { return false; }
  bool IsOnFreshTrackBoost() const override { return false; }
  bool IsUsingNitro() const override { return false; }
  bool IsDrifting() const override { return false; }
  bool IsAirControlEngaged() const override { return false; }
  void FillTutorialNitro() override {}
};

// A marker goes inactive the moment a car drives through it; when the player's car took it, its look
// still swells and shrinks away ("collect") and is gone half a second later; when another car took
// it, the look goes with the marker.
TEST_F(TrackDressingTest, ABoostMarkersCollectPlaysAfterTheMarkerHasGone) {
  for (bool local : {true, false}) {
    TrackPlan plan = GenerateTrack("straight 200 marker=120\nstraight 100\n");
    auto track = BuildTrackScene(plan);
    DressTrackScene(plan, track);
    Step();
    auto triggers = track->Find(std::string(TrackRoot::TRIGGERS_NAME));
    auto marker = triggers->Find("BoostMarker");
    auto look = triggers->Find("BoostMarkerLook");
    ASSERT_TRUE(marker && look);
    auto car = Object::Create("Car");
    auto sphere = car->Add<SphereCollider>();
    auto driver = car->Add<PassingCar>();
    driver->local = local;
    car->Add<CarSensor>(CarSensor::Type::PhysicsSphere)->Initialize(Ref<Component>(driver));
    marker->Get<TriggerBoost>()->OnEnter(sphere);
    EXPECT_FALSE(marker->ActiveSelf()) << "the marker itself is gone at once";
    Step();
    auto renderers = look->GetAllInChildren<MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 3u);
    for (auto& r : renderers) EXPECT_EQ(r->Enabled(), local) << "local " << local;
    if (local) {
      Steps(9);  // 0.2 s: swollen, not yet gone
      EXPECT_TRUE(look->Get<Animator>()->IsInState("Collect"));
      EXPECT_GT(look->Find("Visual")->LocalScale().x, 0.5f);
    }
    Steps(27);  // past the half second
    for (auto& r : renderers) EXPECT_FALSE(r->Enabled()) << "local " << local;
    Object::Destroy(car);
    Object::Destroy(track);
    Step();
  }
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
    // Grass casts its sun rays from points baked beside it; each tuft reads the two nearest.
    auto patches = track->GetAllInChildren<GrassPatch>(true);
    ASSERT_FALSE(patches.empty()) << name;
    for (auto& patch : patches) {
      ASSERT_GE(patch->shadowProbePoints.size(), 5u);
      for (auto& g : patch->grass) {
        ASSERT_EQ(g.settings.shadowPoints.size(), 2u);
        EXPECT_NEAR(g.settings.shadowPointWeights[0] + g.settings.shadowPointWeights[1], 1, 1e-5f);
        Vec3 nearest = patch->shadowProbePoints[static_cast<size_t>(g.settings.shadowPoints[0])];
        EXPECT_LT(glm::distance(Vec2(nearest.x, nearest.z), Vec2(g.matrix[3].x, g.matrix[3].z)), 16);
      }
    }
  }
}

// The ground and the road draw coarser copies far away. Each copy covers what the full mesh covers
// (jump gaps included), so no hole opens between cells or stretches whichever copy each draws; the
// ground's copies lie nowhere above the full ground, so they never rise through the road; a road
// stretch's copy keeps its first and last rows, where it meets its neighbours.
TEST_F(TrackDressingTest, GroundAndRoadDrawCoarserCopiesFarAwayThatOpenNoHole) {
  auto areaOf = [](const Mesh& m) {
    double area = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
      area += std::abs(static_cast<double>((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z))) * 0.5;
    }
    return area;
  };
  auto forest = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/tracks/track_Forest.track");
  ASSERT_TRUE(forest);
  const std::string jumps = "biome desert\nstraight 150\njump 8\nleft 60 80\nstraight 100\njump 6\nstraight 150\n";
  for (const std::string& text : {*forest, jumps}) {
    TrackPlan plan = GenerateTrack(text);
    WorldDressing dressing = DressTrack(plan);
    auto ground = dressing.root->Find("Ground");
    ASSERT_TRUE(ground);
    auto cells = ground->GetAllInChildren<MeshRenderer>();
    ASSERT_GT(cells.size(), 1u);
    for (auto& cell : cells) {
      ASSERT_EQ(cell->lods.size(), 2u);
      double full = areaOf(*cell->mesh);
      size_t triangles = cell->mesh->indices.size();
      for (auto& lod : cell->lods) {
        EXPECT_NEAR(areaOf(*lod.mesh), full, full * 1e-4);
        EXPECT_LT(lod.mesh->indices.size(), triangles);
        triangles = lod.mesh->indices.size();
        for (Vec3 p : lod.mesh->positions) ASSERT_LE(p.y, GroundHeightAt(plan, p.x, p.z) + 1e-3f);
      }
    }
    auto road = dressing.root->Find("RoadSurface");
    ASSERT_TRUE(road);
    auto stretches = road->GetAllInChildren<MeshRenderer>();
    ASSERT_GT(stretches.size(), 2u);
    double covered = 0;
    for (auto& stretch : stretches) {
      ASSERT_EQ(stretch->lods.size(), 2u);
      const Mesh& near = *stretch->mesh;
      double area = areaOf(near);
      covered += area;
      size_t finer = near.indices.size();
      for (auto& lod : stretch->lods) {
        const Mesh& far = *lod.mesh;
        EXPECT_NEAR(areaOf(far), area, area * 1e-2);  // chords cut bends a little; a gap would be more
        EXPECT_LE(far.indices.size(), finer);
        finer = far.indices.size();
        constexpr size_t ACROSS = 11;  // points across a road row
        for (size_t k = 0; k < ACROSS; ++k) {
          EXPECT_EQ(far.positions[k], near.positions[k]);
          EXPECT_EQ(far.positions[far.positions.size() - ACROSS + k], near.positions[near.positions.size() - ACROSS + k]);
        }
      }
      EXPECT_LT(finer, near.indices.size());
    }
    EXPECT_GT(covered, plan.length * TrackPlan::WIDTH * 0.8);
  }
}

}  // namespace
}  // namespace dravik
