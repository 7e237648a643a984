/*
 * Builds small scenes by hand and checks grass, track edges, the guide line, rotators, hovering
 * vehicles, swaying ground and the camera path. The grass, edge and guide line tests call the
 * component's methods directly and read back batches, renderers and materials. The others advance
 * the world with Step and compare transforms or material values after it. Where a motion follows
 * the clock, the expected value is worked out from that same clock. Materials are compared by
 * pointer, which tells a component's own copy from the material it was given.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "support/world_fixture.h"
#include "visuals/world/grass_patch.h"
#include "visuals/world/quality_tiers.h"
#include "visuals/world/road_guides.h"
#include "visuals/world/scene_scripts.h"

namespace dravik {
namespace {

using WorldPartsTest = testing::WorldTest;

// Each call makes a new material, so two results never compare equal by pointer.
std::shared_ptr<Material> Plain() { return std::make_shared<Material>(Shader::FromSource("plain", ""), "plain"); }

TEST_F(WorldPartsTest, GrassBatchesKeepInstanceOrderAndCoverageIsZeroWithoutProbes) {
  auto meshA = shapes::Box(), meshB = shapes::Box();
  auto mat = Plain();
  auto patch = Object::Create("Patch")->Add<GrassPatch>();
  patch->isBaked = true;
  // The meshes alternate, so a batch has to gather instances that are not neighbours in the list.
  // Each instance carries its index as its x position, which identifies it after the sorting.
  for (int i = 0; i < 10; ++i) {
    GrassPatch::RenderableGrass g;
    g.mesh = i % 2 ? meshB : meshA;
    g.material = mat;
    g.matrix = Trs({static_cast<float>(i), 0, 0}, IDENTITY, Vec3(1));
    patch->grass.push_back(g);
  }
  patch->OnWeatherSettingsChanged();
  ASSERT_TRUE(patch->HasPropertyBlock());
  // No probe points: every instance is in the open rather than without a value.
  EXPECT_EQ(patch->Properties().shadowCoverage, std::vector<float>(10, 0.0f));
  patch->CreateInstanceData();
  ASSERT_EQ(patch->Batches().size(), 2u);
  EXPECT_EQ(patch->Batches()[0].mesh, meshA);
  ASSERT_EQ(patch->Batches()[1].matrixList.size(), 5u);
  // The second batch holds instances 1, 3, 5, 7 and 9, so its entry 2 is the one at x = 5. Column
  // 3 of the matrix is the translation.
  EXPECT_EQ(patch->Batches()[1].matrixList[2][3].x, 5);
}

TEST_F(WorldPartsTest, UnbakedGrassIgnoresTheWeather) {
  auto patch = Object::Create("Patch")->Add<GrassPatch>();
  // The patch has instances, so it is the unset isBaked and not an empty list that keeps the
  // property block away.
  patch->grass.resize(3);
  patch->OnWeatherSettingsChanged();
  EXPECT_FALSE(patch->HasPropertyBlock());
}

TEST_F(WorldPartsTest, TrackEdgesShowTheSideTheCarDriftsTo) {
  auto mat = Plain();
  auto left = Object::Create("Left");
  left->Add<MeshRenderer>(shapes::Box(), mat);
  auto right = Object::Create("Right");
  right->Add<MeshRenderer>(shapes::Box(), mat);
  auto edges = Object::Create("Edges")->Add<VisualTrackEdges>();
  edges->Editor_AssignLimits(left, right);
  edges->Initialize();
  // Refresh writes to the target material, so it must be a copy: the source may be drawn by other
  // objects.
  ASSERT_NE(edges->TargetMaterial(), mat);
  EXPECT_EQ(edges->RightRenderer()->SharedMaterial(), edges->TargetMaterial());
  // The first argument reaches the material as the spline position; the second is the drift,
  // negative to the left. At -0.85 the left edge shows at full alpha, while 0.7 to the right below
  // is too little to show either edge.
  edges->Refresh(0.3f, -0.85f);
  EXPECT_TRUE(edges->LeftRenderer()->Enabled());
  EXPECT_FALSE(edges->RightRenderer()->Enabled());
  EXPECT_NEAR(edges->TargetMaterial()->GetFloat("_AlphaMultiplier"), 1, 1e-5f);
  EXPECT_EQ(edges->TargetMaterial()->GetFloat("_SplinePosition"), 0.3f);
  edges->Refresh(0.3f, 0.7f);
  EXPECT_FALSE(edges->LeftRenderer()->Enabled());
  EXPECT_FALSE(edges->RightRenderer()->Enabled());
}

TEST_F(WorldPartsTest, GuideLineDriftTextureWinsWhileNitroWinsTheColour) {
  auto road = Object::Create("Road");
  road->SetTag("RoadFeedback");
  road->Add<MeshRenderer>(shapes::Box(), Plain());
  auto line = Object::Create("Line")->Add<VisualDriveline>();
  line->sourceMaterial = Plain();
  // Three separate textures, so that pointer equality shows which one was picked.
  line->defaultTexture = std::make_shared<Texture>(Image(1, 1), "default");
  line->driftTexture = std::make_shared<Texture>(Image(1, 1), "drift");
  line->boostTexture = std::make_shared<Texture>(Image(1, 1), "boost");
  // Nothing hands the road to the line: Initialize finds its renderer itself, so the tagged road
  // has to be in the world by now.
  line->Initialize(false);
  ASSERT_EQ(line->Renderers().size(), 1u);
  EXPECT_EQ(line->Renderers()[0]->SharedMaterial(), line->FeedbackMat());
  line->Refresh(true, true, true, false, 0.8f);
  line->Refresh(true, true, true, false, 0.8f);
  auto& m = *line->FeedbackMat();
  EXPECT_EQ(m.GetTexture("_BaseMap"), line->driftTexture);
  EXPECT_NEAR(m.GetVector("_Offset").x, -0.4f, 1e-5f);
  EXPECT_NEAR(m.GetVector("_Offset").y, 0.49f, 1e-5f);
  Color c = m.GetColor("_BaseColor");
  EXPECT_NEAR(c.g, 235.0f / 255, 1e-4f);
  EXPECT_GE(c.a, 0.45f);

  // Hidden: the component stays off, the meshes stay enabled, and Visible does not change.
  auto hidden = Object::Create("Hidden")->Add<VisualDriveline>();
  hidden->sourceMaterial = Plain();
  hidden->Initialize(true);
  EXPECT_FALSE(hidden->Enabled());
  hidden->SetVisible(true);
  EXPECT_FALSE(hidden->Visible());
  // The road made for the first line is still there, which gives this component a renderer to look
  // at.
  EXPECT_TRUE(hidden->Renderers()[0]->Enabled());
}

TEST_F(WorldPartsTest, ObjectRotatorSwingsWithGameTime) {
  auto o = Object::Create("Sign");
  auto rotator = o->Add<ObjectRotator>();
  rotator->sine = true;
  rotator->axis = {0, 1, 0};
  rotator->amplitude = 20;
  rotator->speed = 2;
  Step(1);
  float seen = 0;
  for (int i = 0; i < 90; ++i) {
    Step(1);
    // The swing is amplitude * sin(speed * time): at 0.5 s it is 20 * sin(1), about 16.8 degrees.
    // DeltaAngle gives a signed turn from 0, so an Euler angle of 350 compares as -10.
    float expected = 20 * std::sin(2 * static_cast<float>(Time::Now()));
    EXPECT_NEAR(DeltaAngle(0, o->LocalEulerAngles().y), expected, 0.05f);
    seen = std::max(seen, std::abs(expected));
  }
  EXPECT_GT(seen, 15);  // it really swings, not a fixed offset
}

// A hovering drone stays within its range of where it started, and each move's dip is gone by its
// end, so the heading never creeps however long it hovers.
TEST_F(WorldPartsTest, AHoveringVehicleStaysInRangeAndLevelsOutAfterEachMove) {
  auto o = Object::Create("Drone");
  o->SetPositionAndRotation({3, 5, 1}, AngleAxis(30, axis::UP));
  Quat heading = o->Rotation();
  auto hover = o->Add<AirVehicleFloat>();
  hover->frequency = 2;
  hover->movementRange = 0.8f;
  // With no turn into the movement, the dip is the only thing that can tilt the drone, and its
  // curve peaks at 1 halfway: 10 degrees there, 0 at both ends.
  hover->rotateIntoMovement = 0;
  hover->dipIntoMovement = 10;
  hover->dipCurve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
  float tilt = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step(1);
    Vec3 off = o->Position() - Vec3{3, 5, 1};
    // The range holds for each axis on its own, so in a corner the drone may be about 1.39 from
    // its start. The small slack is for float rounding.
    for (int k = 0; k < 3; ++k) ASSERT_LE(std::abs(off[k]), 0.8f + 1e-4f) << frame;
    tilt = std::max(tilt, Angle(o->Rotation(), heading));
  }
  EXPECT_GT(tilt, 3) << "it dips into its moves";
  // Between two moves it is level with its heading again, after forty moves as after the first.
  float level = 180;
  // Forty moves in 1200 frames make 30 frames a move, so this window is long enough to take in a
  // move's end. The smallest angle is kept because the drone may tilt in the rest of it.
  for (int frame = 0; frame < 30; ++frame) {
    Step(1);
    level = std::min(level, Angle(o->Rotation(), heading));
  }
  EXPECT_LT(level, 1.0f);
}

// The ground's detail sways about the value its material had, on the ground's own copy: the shared
// material, which other objects may draw with, holds still.
TEST_F(WorldPartsTest, TerrainDetailSwaysOnItsOwnCopyOfTheMaterial) {
  auto shared = std::make_shared<Material>(Shader::Find("terrain"), "Ground");
  shared->SetFloat("_MediumDetailUV", 0.5f);
  auto ground = Object::Create("Ground");
  auto renderer = ground->Add<MeshRenderer>(shapes::Box(), shared);
  auto drift = ground->Add<TerrainMaterialOffset>();
  drift->speed = 2;
  drift->defaultOffset = 0.25f;
  Step(1);
  // No material was assigned, so the component took it from the renderer on its own object.
  ASSERT_TRUE(drift->terrainMaterial);
  EXPECT_NE(drift->terrainMaterial, shared);
  EXPECT_EQ(renderer->Material(), drift->terrainMaterial);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 120; ++i) {
    Step(1);
    // defaultOffset is the amplitude of the sway about the starting 0.5, so the value runs between
    // 0.25 and 0.75. The phase follows unscaled time, unlike the rotator's.
    float expected = 0.5f + 0.25f * std::sin(static_cast<float>(Time::UnscaledNow()) * 2);
    float value = drift->terrainMaterial->GetFloat("_MediumDetailUV");
    EXPECT_NEAR(value, expected, 0.02f);
    lowest = std::min(lowest, value), highest = std::max(highest, value);
  }
  // The full sway spans 0.5, so 0.3 can't be met by a value that merely trembles.
  EXPECT_GT(highest - lowest, 0.3f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_MediumDetailUV"), 0.5f);

  // A ground drawn in cells sways as one: its cells share the copy; other users keep the original.
  auto cells = Object::Create("Cells");
  auto a = Object::Create("A", cells)->Add<MeshRenderer>(shapes::Box(), shared);
  auto b = Object::Create("B", cells)->Add<MeshRenderer>(shapes::Box(), shared);
  auto other = Object::Create("Other")->Add<MeshRenderer>(shapes::Box(), shared);
  auto sway = cells->Add<TerrainMaterialOffset>();
  // The parent has no renderer of its own, so the material is named here and the renderers below
  // that use it are switched to the copy.
  sway->terrainMaterial = shared;
  Step(1);
  EXPECT_NE(sway->terrainMaterial, shared);
  EXPECT_EQ(a->SharedMaterial(), sway->terrainMaterial);
  EXPECT_EQ(b->SharedMaterial(), sway->terrainMaterial);
  EXPECT_EQ(other->SharedMaterial(), shared);
}

TEST_F(WorldPartsTest, CameraPathVisitsPointsAndStopsAtTheLast) {
  auto camera = Object::Create("Main");
  camera->Add<Camera>();
  auto follow = camera->Add<CameraPathFollow>();
  follow->speed = 100;
  follow->distance = 0.5f;
  auto path = Object::Create("Path");
  // The points are placed before the container is added, at x = 0, 10 and 20.
  for (int i = 0; i < 3; ++i) Object::Create("P", path)->SetPosition({static_cast<float>(i) * 10, 0, 0});
  path->Add<CameraPathContainer>();
  Step(1);
  EXPECT_TRUE(follow->move);
  Step(60);
  EXPECT_FALSE(follow->move);
  // The points have indices 0 to 2, so 3 means the run has gone past the last one.
  EXPECT_EQ(follow->MovePos, 3);
  EXPECT_NEAR(camera->Position().x, 10, 1e-3f);
}

}  // namespace
}  // namespace dravik
