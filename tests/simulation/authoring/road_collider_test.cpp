/*
 * Turns splines into solid strips and reads back their vertices, normals and ray hits. A strip is
 * built in the world under its own object, and on request also as a straightened copy whose raw
 * data is handed out; one call makes both. Vertices come in pairs across the strip, so the first
 * two give its width and tilt. The last test places a trigger beside a straightened track by its
 * distance along the original one.
 */
#include "simulation/authoring/road_collider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "simulation/track/spline_object.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class RoadCollider : public WorldTest {
 protected:
  RoadCollider() : physics(world) {}
  PhysicsWorld physics;
};

TEST_F(RoadCollider, ANewStripIsOneMetreWideAndSolidAndASecondBuildReplacesIt) {
  auto o = Object::Create("Ramp");
  o->SetPosition({10, 2, 0});
  auto ramp = o->Add<ParametricRoadCollider>();
  ASSERT_TRUE(ramp->Tessellate());
  auto first = ramp->ColliderRoot();
  ASSERT_TRUE(first);
  // This reference looks into the first strip's collider, so it is read only before the second
  // build replaces that strip.
  const MeshShape& mesh = first->Get<MeshCollider>()->Mesh();
  ASSERT_GE(mesh.vertices.size(), 4u);
  EXPECT_NEAR(Magnitude(mesh.vertices[0] - mesh.vertices[1]), 1, 1e-4f);
  EXPECT_NEAR(mesh.vertices[0].y, 0, 1e-5f);  // local to the ramp's object

  Step(2);
  // The ray starts 2.5 m along the ramp and 3 m above it. The strip is flat at the object's
  // height, so the hit is at y 2 with the normal pointing up.
  auto hit = Physics::Raycast({12.5f, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2, 1e-3f);
  EXPECT_GT(hit->normal.y, 0.99f);

  ASSERT_TRUE(ramp->Tessellate());
  // Checked without another step: the old strip must stop being a child during the rebuild itself.
  EXPECT_EQ(o->ChildCount(), 1u);
  EXPECT_NE(ramp->ColliderRoot(), first);
}

TEST_F(RoadCollider, TheUnrolledStripLaysTheSplineOutStraight) {
  auto parent = Object::Create("Bridge");
  auto o = Object::Create("Deck", parent);
  o->SetPosition({3, 1, 4});
  auto deck = o->Add<ParametricRoadCollider>();
  ParametricRoadCollider::TesselationData data;
  auto unrolled = deck->Tessellate(nullptr, 2, &data);
  ASSERT_TRUE(unrolled);
  // The copy is named by the deck's path and takes its position, while the vertices stay local:
  // the first pair lies at z -0.5 and 0.5.
  EXPECT_EQ(unrolled->Name(), "Bridge/Deck");
  EXPECT_EQ(unrolled->Position(), (Vec3{3, 1, 4}));
  ASSERT_GE(data.vertices.size(), 4u);
  EXPECT_NEAR(data.vertices.front().z, -0.5f, 1e-5f);
  EXPECT_NEAR(data.vertices[1].z, 0.5f, 1e-5f);
  // The strip ends where the measured length does, which leaves out the last chord of a curve.
  EXPECT_NEAR(data.vertices.back().x, ParametricRoadCollider::INITIAL_LENGTH, 0.25f);
  for (Vec3 n : data.normals) EXPECT_NEAR(n.y, 1, 1e-5f);
  EXPECT_TRUE(deck->ColliderRoot());  // the world-space strip is rebuilt too
}

TEST_F(RoadCollider, ATiltedStripStandsUpAndALongCurveStillEnds) {
  auto o = Object::Create("Wall");
  auto wall = o->Add<ParametricRoadCollider>();
  // A tilt of 90 degrees at both keys turns the 1 m width upright, so the first pair now differs
  // in height.
  wall->Edit().FindChannel("Tilt")->values = {90, 90};
  ASSERT_TRUE(wall->Tessellate());
  const MeshShape& upright = wall->ColliderRoot()->Get<MeshCollider>()->Mesh();
  EXPECT_NEAR(std::fabs(upright.vertices[0].y - upright.vertices[1].y), 1, 1e-4f);

  // Three kilometres in one curve, banked: the sampling must end and give finite points.
  auto big = Object::Create("Long")->Add<ParametricRoadCollider>();
  big->Edit().SetPoints({{0, 0, 0}, {2000, 0, 0}, {2000, 30, 2500}, {0, 0, 3000}});
  big->Edit().FindChannel("Tilt")->values = {0, 20};
  ParametricRoadCollider::TesselationData data;
  ASSERT_TRUE(big->Tessellate(nullptr, 2, &data));
  // At two vertices per cross-section this asks for over 500 of them, so sampling that ends by
  // giving up early fails too.
  EXPECT_GT(data.vertices.size(), 1000u);
  for (Vec3 v : data.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  const MeshShape& world = big->ColliderRoot()->Get<MeshCollider>()->Mesh();
  for (Vec3 v : world.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(RoadCollider, ReplacingATriggerPlacesItBesideTheStraightenedTrack) {
  Spline track;
  track.SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}});
  TrackSpline::AddTrackChannels(track, 12);
  track.RecalculateSplineDistance();
  // The track is 300 m long, so its halfway parameter maps to 150 m.
  EXPECT_NEAR(TriggerReplacer::GetTrack_x(track, 0.5f), 150, 0.5f);
  auto root = Object::Create("Unrolled");
  auto o = Object::Create("Trigger");
  o->SetPosition({2, 5, 120});
  auto trigger = o->Add<ParametricRoadCollider>();
  auto placed = TriggerReplacer::ReplaceParametricCollider(trigger, root, &track);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->Parent(), root);
  // The trigger is 120 m along the track and its own x is 2, giving 122; its height of 5 is kept.
  EXPECT_NEAR(placed->Position().x, 120 + 2, 0.5f);
  EXPECT_NEAR(placed->Position().y, 5, 1e-4f);
  EXPECT_FALSE(TriggerReplacer::ReplaceParametricCollider({}, root, &track));
}

}  // namespace
}  // namespace dravik::testing
