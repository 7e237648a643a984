/*
 * Runs small scene scripts in a test world and checks what they leave on objects and materials.
 * Most tests build a few objects, set a script's public fields, step the world and then read back
 * transforms, sprites or shader values; the procedural texture and ball tests call the script
 * directly instead. The billboard tests cover a chain: a container watches whether its spot is
 * seen and enters its billboard in the camera's batcher, which turns a limited number each frame.
 * Expected values depend on how many frames have run, so adding or removing a step changes the
 * results.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/shader.h"
#include "support/world_fixture.h"
#include "visuals/world/scene_scripts.h"

namespace dravik {
namespace {

using SceneScriptsTest = testing::WorldTest;

// A bare material to which the scripts can write values that the tests read back.
std::shared_ptr<Material> Plain() { return std::make_shared<Material>(Shader::FromSource("plain", ""), "plain"); }

// More than one degree away from the identity counts as turned, which leaves room for rounding.
bool Turned(const Ref<Billboard>& b) { return Angle(b->Owner().Rotation(), IDENTITY) > 1; }

TEST_F(SceneScriptsTest, ABatcherTurnsItsBillboardsAFewEachFrameAndWrapsAround) {
  auto camera = Object::Create("Camera");
  camera->Add<Camera>();
  camera->SetPosition({-40, 0, -50});  // off to the side, so every quad must turn
  auto batcher = camera->Add<BillboardRendererBatcher>();
  // Ten billboards at four a frame make batches of 4, 4 and 2. The last batch stays short instead
  // of filling up from the front, and the next frame starts again at index 0.
  batcher->updatesPerBatch = 4;
  std::vector<Ref<Billboard>> all;
  for (int i = 0; i < 10; ++i) {
    auto b = Object::Create("Quad")->Add<Billboard>();
    b->Owner().SetPosition({static_cast<float>(i) * 3, 0, 0});
    // With its own update off, a billboard can be turned only by the batcher.
    b->update = false;
    all.push_back(b);
    batcher->Add(b);
  }
  auto turnedThisFrame = [&] {
    // All rotations are cleared before the step, so the result lists the billboards turned in this
    // one frame and not in earlier ones.
    for (auto& b : all) b->Owner().SetRotation(IDENTITY);
    Step();
    std::vector<int> out;
    for (int i = 0; i < 10; ++i)
      if (Turned(all[static_cast<size_t>(i)])) out.push_back(i);
    return out;
  };
  EXPECT_EQ(turnedThisFrame(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(turnedThisFrame(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(turnedThisFrame(), (std::vector<int>{8, 9}));
  EXPECT_EQ(turnedThisFrame(), (std::vector<int>{0, 1, 2, 3}));
}

// A container shows its billboard, and hands it to the camera's batcher, only while its own spot is
// seen; without a batcher the billboard turns itself.
TEST_F(SceneScriptsTest, AContainerShowsItsBillboardOnlyWhileItsSpotIsSeen) {
  auto camera = Object::Create("Camera");
  camera->Add<Camera>();
  camera->SetPosition({15, 0, -20});
  auto batcher = camera->Add<BillboardRendererBatcher>();
  auto holder = Object::Create("Cloud");
  // This renderer needs no material: it only serves to tell the container whether the spot is
  // seen.
  auto spot = holder->Add<MeshRenderer>(shapes::Box(), nullptr);
  auto quad = Object::Create("Quad", holder);
  auto billboard = quad->Add<Billboard>();
  auto container = holder->Add<BillboardContainer>();
  EXPECT_FALSE(quad->ActiveSelf());
  Step(2);
  EXPECT_TRUE(container->cameraFound);
  // Having found a batcher, the container stops the billboard from turning itself, even while it
  // is still hidden.
  EXPECT_FALSE(billboard->update);
  EXPECT_FALSE(quad->ActiveSelf());
  EXPECT_TRUE(batcher->billboards.empty());

  // Visibility is set by hand here, as the tests draw no picture that would decide it.
  spot->SetVisible(true);
  Step();
  EXPECT_TRUE(quad->ActiveSelf());
  EXPECT_EQ(batcher->billboards.size(), 1u);
  // The billboard joined the batcher during the previous step; its turn is checked after one more.
  Step();
  EXPECT_TRUE(Turned(billboard));
  spot->SetVisible(false);
  Step();
  EXPECT_FALSE(quad->ActiveSelf());
  // Hiding the spot also takes the billboard out of the batcher, so hidden ones use up none of its
  // turns per frame.
  EXPECT_TRUE(batcher->billboards.empty());
}

TEST_F(SceneScriptsTest, LoopSpritesHoldsEachSpriteTwoFramesAndTheLastOne) {
  auto image = Object::Create("Image")->Add<ui::Image>();
  auto loop = image->Owner().Add<LoopSprites>();
  for (int i = 0; i < 3; ++i) {
    ui::Sprite s;
    // Sprite i carries i + 1, and the reading loop subtracts 1 to get the index back.
    s.pixelsPerUnit = static_cast<float>(i + 1);  // tells them apart
    loop->sprites.push_back(s);
  }
  loop->image = image;
  std::vector<int> shown;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    shown.push_back(static_cast<int>(image->GetSprite().pixelsPerUnit) - 1);
  }
  // The full cycle is five frames, 0 0 1 1 2: two for each sprite except the last, which gets one.
  // The run begins near the end of a cycle, hence the leading 1 2.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 0, 1, 1, 2, 0, 0, 1, 1, 2}));
}

TEST_F(SceneScriptsTest, TurningCopyingAndAligningFollowTheirSources) {
  auto sign = Object::Create("Sign");
  sign->SetRotation(Euler(0, 10, 0));
  // The word class makes this name the type even where a function called Rotate hides it.
  sign->Add<class Rotate>();
  auto lamp = Object::Create("Lamp");
  lamp->SetPosition({5, 0, 0});
  auto copy = lamp->Add<CopyTransform>();
  copy->copyFromTransform = sign;
  copy->pos = false;
  auto a = Object::Create("A"), b = Object::Create("B");
  a->SetPosition({0, 2, 0});
  b->SetPosition({0, 2, 8});
  auto cable = Object::Create("Cable");
  auto align = cable->Add<AlignObjectBetweenTwoPoints>();
  align->StartNode = a;
  align->EndNode = b;

  // The sign starts at 10 degrees and gains 0.5 * 100 = 50, which makes the 60 expected below.
  Step(30, 1.0 / 60.0);  // half a second at 100 degrees a second
  EXPECT_NEAR(sign->EulerAnglesWorld().y, 60, 0.5f);
  EXPECT_LT(Angle(lamp->Rotation(), sign->Rotation()), 0.01f);
  EXPECT_EQ(lamp->Position(), Vec3(5, 0, 0));  // the rotation alone
  // The nodes lie at z = 0 and z = 8, so the cable is stretched to 8, centred at 4 and pointed
  // along +z from start to end.
  EXPECT_NEAR(cable->LocalScale().z, 8, 1e-4f);
  EXPECT_NEAR(cable->Position().z, 4, 1e-4f);
  EXPECT_NEAR(cable->Forward().z, 1, 1e-4f);
}

TEST_F(SceneScriptsTest, LiquidSloshesWhileItsTankMovesAndSettlesWhenStill) {
  auto tank = Object::Create("Tank");
  tank->Add<MeshRenderer>(shapes::Box(), Plain());
  auto wobble = tank->Add<LiquidWobble>();
  wobble->Recovery = 3;
  Step();
  float most = 0;
  for (int i = 0; i < 30; ++i) {
    tank->SetPosition(tank->Position() + Vec3(0.05f, 0, 0));
    Step();
    // The wobble swings to both sides and may be near zero on any one frame, so the largest size
    // over the run is kept.
    most = std::max(most, std::abs(wobble->WobbleX()));
  }
  EXPECT_GT(most, 0.01f);
  // The tank moved along x alone, so the other axis has to stay exactly at rest.
  EXPECT_EQ(wobble->WobbleZ(), 0);
  auto material = tank->Get<MeshRenderer>()->Material();
  EXPECT_EQ(material->GetFloat("_WobbleX"), wobble->WobbleX());
  Step(240);
  EXPECT_LT(std::abs(wobble->WobbleX()), 0.001f);
}

TEST_F(SceneScriptsTest, ProceduralTexturesHandTheirValuesToTheMaterial) {
  auto albedo = std::make_shared<ProceduralTexture2D>();
  albedo->Tinput = std::make_shared<Texture>(Image(64, 32), "T");
  albedo->invT = std::make_shared<Texture>(Image(16, 8), "inv");
  albedo->colorSpaceOrigin = {0.1f, 0.2f, 0.3f};
  albedo->compressionScalers = {1, 2, 3, 4};
  // The normal asset is a full copy, colour space origin included. That the material lacks this
  // value for the normal map is therefore the script's choice and not a matter of empty data.
  auto normal = std::make_shared<ProceduralTexture2D>(*albedo);
  auto apply = Object::Create("Ground")->Add<ApplyProceduralTextureProperties>();
  apply->SyncMatWithProceduralTextureAsset();  // no material: nothing to do
  apply->m_Material = Plain();
  apply->proceduralTexAssetAlbedo = albedo;
  apply->proceduralTexAssetNormal = normal;
  apply->SyncMatWithProceduralTextureAsset();
  auto& m = *apply->m_Material;
  EXPECT_EQ(m.GetTexture("_Tinput_Albedo"), albedo->Tinput);
  // The first two parts are the size of Tinput, 64 by 32; the third is one over the height of
  // invT, 1 / 8.
  EXPECT_EQ(m.GetVector("_InputSize_Albedo"), Vec4(64, 32, 1.0f / 8, 0));
  EXPECT_EQ(m.GetVector("_CompressionScalars_Normal"), Vec4(1, 2, 3, 4));
  EXPECT_EQ(m.GetVector("_ColorSpaceOrigin_Albedo"), Vec4(0.1f, 0.2f, 0.3f, 0));
  EXPECT_FALSE(m.HasValue("_ColorSpaceOrigin_Normal"));  // normals carry no colour space
  // No mask asset was assigned, and its properties are left unset instead of being filled with
  // defaults.
  EXPECT_FALSE(m.HasValue("_Tinput_Mask"));
}

TEST_F(SceneScriptsTest, MoreBallsDropsShownCopiesWithinItsArea) {
  auto area = Object::Create("Area");
  auto balls = Object::Create("Spawner", area)->Add<MoreBalls>();
  EXPECT_FALSE(balls->createBall());  // no template
  // The template returns an inactive ball, so an active one below shows that createBall switched
  // it on.
  balls->ball = [](Ref<Object> parent) { return Object::CreateInactive("Ball", parent); };
  balls->xPos = 4;
  balls->yPos = 2;
  for (int i = 0; i < 20; ++i) {
    auto ball = balls->createBall();
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->ActiveSelf());
    // New balls become siblings of the spawner, under its parent, and not its children.
    EXPECT_EQ(ball->Parent(), area);
    Vec3 p = ball->Position();
    // Despite its name, yPos limits z: with 4 and 2 a ball lands at x from 0 to 4 and z from 0 to
    // 2, at a fixed height of 0.1. Twenty balls are made because the spot may differ from one to
    // the next.
    EXPECT_TRUE(p.x >= 0 && p.x <= 4 && p.z >= 0 && p.z <= 2 && p.y == 0.1f) << p.x << " " << p.z;
  }
}

}  // namespace
}  // namespace dravik
