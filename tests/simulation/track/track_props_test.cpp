/*
 * Exercises roadside props that react to cars, static props that record impact speed, and brushes
 * that paint into a surface's texture. The fixture builds small physical scenes, and reactions are
 * provoked either by calling the prop directly or by letting a car-layer ball run into it.
 * Stepping the world then drives what follows, such as falling, sinking, removal or stamping. Some
 * results are there at once and others only after a step, so the stepping between checks is part
 * of each test.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "simulation/track/paint_brush.h"
#include "simulation/track/track_props.h"
#include "support/physics_fixture.h"
#include "toolbox/core/layers.h"

namespace dravik {
namespace {

class PropTest : public testing::PhysicsTest {
 protected:
  // The game layers have to exist before a test body looks up the car, obstacle or road layers.
  PropTest() { Layers::DefineGameLayers(); }

  // Builds a 20 kg box that floats where it is placed, since gravity is off until a reaction turns
  // it on. The visual is a separate child, so it can be hidden while the prop itself lives on.
  Ref<PhysicsProp> Prop(Vec3 at, PhysicsProp::ReactType type, bool trigger = true) {
    auto o = Object::Create("Barrel");
    o->SetPosition(at);
    auto box = o->Add<BoxCollider>();
    box->SetSize({0.8f, 1.0f, 0.8f});
    box->SetTrigger(trigger);
    auto body = o->Add<Rigidbody>();
    body->SetMass(20);
    body->SetUseGravity(false);
    auto visual = Object::Create("Visual", o);
    auto prop = o->Add<PhysicsProp>();
    prop->reactType = type;
    prop->visualRoot = visual;
    return prop;
  }
  Ref<Rigidbody> Car(Vec3 at, Vec3 velocity) {
    auto body = Ball(at, 0.6f, 25, "Car");
    // The layer is what makes this ball a car to the props; the object's name plays no part.
    body->Owner().SetLayer(Layers::LayerCar());
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    return body;
  }
};

TEST_F(PropTest, LaunchAndCollideSetTheirVelocitiesAndOnlyTheFirstCarCounts) {
  auto launch = Prop({0, 0, 0}, PhysicsProp::ReactType::Launch);
  auto car = Car({0, 0, -3}, {0, 0, 30});
  launch->React(car->OwnerRef(), {0, 0, 30});
  Vec3 v = launch->Body()->Velocity();
  // A hit at 30 m/s sends the prop off at 31.5, a little faster than the car, and 1.5 upwards.
  EXPECT_NEAR(v.z, 31.5f, 1e-4f);
  EXPECT_NEAR(v.y, 1.5f, 1e-4f);
  EXPECT_EQ(launch->Owner().Layer(), Layers::LayerObstaclesDynamic());
  EXPECT_FALSE(launch->Owner().Get<Collider>()->IsTrigger());
  EXPECT_TRUE(launch->Body()->UsesGravity());
  float first = *launch->CollideTimestamp();
  // Lets time pass, so that a second reaction would leave a different timestamp.
  Step(3);
  launch->React(car->OwnerRef(), {0, 0, -50});  // a second car
  EXPECT_FLOAT_EQ(*launch->CollideTimestamp(), first);
  EXPECT_GT(launch->Body()->Velocity().z, 25);

  auto collide = Prop({20, 0, 0}, PhysicsProp::ReactType::Collide, false);
  collide->React(car->OwnerRef(), {0, 0, 30});
  Steps(1);
  Vec3 c = collide->Body()->Velocity();
  EXPECT_NEAR(c.z, 1.0f, 0.05f);
  // Unlike the launch, this is read after one physics step of 1/45 s, so gravity has already taken
  // its share: 1.667 - 0.218 = 1.449 m/s.
  EXPECT_NEAR(c.y, 20 * 0.25f / 3 - 9.81f / 45, 0.05f);
}

TEST_F(PropTest, ACarDrivingThroughTheTriggerLaunchesTheProp) {
  auto prop = Prop({0, 0, 6}, PhysicsProp::ReactType::Launch);
  auto other = Ball({0, 0, 3}, 0.3f, 1, "NotACar");  // only the car layer counts
  other->SetUseGravity(false);
  Steps(2);
  EXPECT_FALSE(prop->CollideTimestamp());
  // Clears the ball out of the path of the car that comes next.
  other->SetPosition({0, 40, 0});
  Car({0, 0, 0}, {0, 0, 20});
  // Twenty steps are 0.44 s, nearly 9 m at 20 m/s. The car needs only 5 m to bring its front from
  // 0.6 to the trigger's face at 5.6.
  Steps(20);
  ASSERT_TRUE(prop->CollideTimestamp());
  EXPECT_GT(prop->Body()->Velocity().z, 15);
}

TEST_F(PropTest, APropThatNeverRestsGoesTwentySecondsAfterTheHit) {
  auto prop = Prop({0, 0, 0}, PhysicsProp::ReactType::Launch);
  auto car = Car({0, 0, -3}, {0, 0, 10});
  prop->Body()->SetDrag(0);
  prop->React(car->OwnerRef(), {0, 0, 10});  // nothing below: it falls for ever
  // The reference turns false once the object is destroyed, which lets the test watch the removal.
  auto ref = prop->OwnerRef();
  // The two waits bracket the limit: still there at 19.5 s, gone by 20.5 s.
  StepSeconds(19.5, 1.0 / 45);
  EXPECT_TRUE(ref);
  StepSeconds(1.0, 1.0 / 45);
  EXPECT_FALSE(ref);
}

TEST_F(PropTest, APropAtRestSinksOneAndAHalfMetresAndLeaves) {
  // The ground's top is at y = 0, so the 1 m tall prop centred at 0.5 starts out standing on it.
  Box({0, -1, 0}, {40, 2, 40}, false, "Ground");
  auto prop = Prop({0, 0.5f, 0}, PhysicsProp::ReactType::Collide, false);
  auto car = Car({0, 0.5f, -30}, {0, 0, 0});
  prop->React(car->OwnerRef(), {0, 0, 1});  // a nudge
  auto ref = prop->OwnerRef();
  StepSeconds(2.5, 1.0 / 45);  // rests, then waits three seconds
  ASSERT_TRUE(ref);
  float rested = prop->Body()->Position().y;
  StepSeconds(2.5, 1.0 / 45);  // sinking
  ASSERT_TRUE(ref);
  // With the collider off, the prop can pass through the ground as it sinks.
  EXPECT_FALSE(prop->Owner().Get<Collider>()->Enabled());
  EXPECT_LT(prop->Body()->Position().y, rested - 0.3f);
  StepSeconds(2.5, 1.0 / 45);
  EXPECT_FALSE(ref);
}

TEST_F(PropTest, HideTakesTheVisualAndColliderAway) {
  auto prop = Prop({0, 0, 0}, PhysicsProp::ReactType::Hide);
  auto car = Car({0, 0, -3}, {0, 0, 10});
  prop->React(car->OwnerRef(), {0, 0, 10});
  EXPECT_FALSE(prop->visualRoot->ActiveSelf());
  EXPECT_FALSE(prop->Owner().Get<Collider>()->Enabled());
  // Kinematic, because without a collider a body under gravity would fall out of the world.
  EXPECT_TRUE(prop->Body()->IsKinematic());
  // Longer than the twenty seconds after which a launched prop is removed; a hidden one has no
  // such limit.
  StepSeconds(30, 1.0 / 45);
  EXPECT_TRUE(prop->OwnerRef());  // stays, hidden
}

TEST_F(PropTest, AnUndefinedKindIsDerivedFromTheOlderFlags) {
  struct Case {
    bool hide, become, trigger;
    PhysicsProp::ReactType expected;
  };
  using R = PhysicsProp::ReactType;
  // Hiding wins over becoming a collider. Otherwise the collider decides: a trigger gives Launch
  // and a solid one Collide. With neither flag set the kind stays Undefined.
  for (Case c : {Case{true, true, false, R::Hide}, Case{false, true, false, R::Collide}, Case{false, true, true, R::Launch},
                 Case{false, false, true, R::Undefined}}) {
    auto prop = Prop({0, 0, 0}, R::Undefined, c.trigger);
    prop->hideOnContact = c.hide;
    prop->becomeCollider = c.become;
    prop->OnValidate();
    EXPECT_EQ(prop->reactType, c.expected) << c.hide << c.become << c.trigger;
    Object::Destroy(prop->OwnerRef());
  }
}

TEST_F(PropTest, AStaticPropReactsToEveryCarTouchWithItsSpeed) {
  auto rock = Box({0, 0, 0}, {2, 2, 2}, false, "Rock");
  auto prop = rock->Add<StaticProp>();
  auto car = Car({0, 0, -5}, {0, 0, 12});
  // The car's front has 3.4 m to go to the rock's face, about 0.28 s at 12 m/s, so it hits within
  // these 0.44 s.
  Steps(20);
  EXPECT_NEAR(prop->ImpactSpeed(), 12, 0.5f);  // no impact sounds: nothing plays, nothing fails
  // The latest car touch replaces the stored speed even when it is slower; a touch from something
  // off the car layer leaves it alone.
  prop->Touched(car->Owner().Get<Collider>(), 4);
  EXPECT_FLOAT_EQ(prop->ImpactSpeed(), 4);
  auto stranger = Ball({10, 0, 0});
  prop->Touched(stranger->Owner().Get<Collider>(), 30);
  EXPECT_FLOAT_EQ(prop->ImpactSpeed(), 4);
}

TEST_F(PropTest, ABrushPaintsOnlyWhereItMovedAndItsTexturesLeaveWithTheScene) {
  auto ground = Object::Create("Ground");
  ground->Add<MeshCollider>()->SetMesh(testing::HillyMesh(8, 5));
  auto brushObject = Object::Create("Brush");
  brushObject->SetPosition({3, 1, 3});
  auto brush = brushObject->Add<PaintBrush>();
  brush->resolution = 16;
  Steps(2);
  ASSERT_TRUE(PaintBrush::PaintTextureOf(ground->Get<MeshCollider>()));
  EXPECT_EQ(PaintBrush::PaintTextureOf(ground->Get<MeshCollider>())->Width(), 16);
  int stamps = brush->StampCount();
  // Two steps but one stamp: the first contact paints, and the second step finds the brush where
  // it was.
  EXPECT_EQ(stamps, 1);
  Step(3);  // standing still: nothing more
  EXPECT_EQ(brush->StampCount(), stamps);
  brushObject->SetPosition({6, 1, 3});
  Step(1);
  EXPECT_EQ(brush->StampCount(), stamps + 1);
  EXPECT_EQ(PaintBrush::PaintTextureCount(), 1u);

  world.Scenes().Register("Other", [](Scene&) {});
  // Changing the scene has to release the paint textures, which are counted across all brushes.
  world.Scenes().LoadNow("Other");
  EXPECT_EQ(PaintBrush::PaintTextureCount(), 0u);
}

// A wheel's brush looks for the mud's band alone, through whatever stands over it, and paints into the
// map the band already keeps rather than wiping it with a new one.
TEST_F(PropTest, AMaskedBrushFindsItsSurfaceUnderOthersAndPaintsIntoTheMapItAlreadyHas) {
  int paintLayer = Layers::NameToLayer("RoadWorldSpace");
  auto band = Object::Create("MudBand");
  band->SetLayer(paintLayer);
  auto bandCollider = band->Add<MeshCollider>();
  bandCollider->SetMesh(testing::HillyMesh(4, 5));
  // As a trigger the band is found only by a brush that includes triggers, as the wheel's does
  // below.
  bandCollider->SetTrigger(true);
  auto material = std::make_shared<Material>(Shader::FromSource("plain", ""), "mud");
  auto tracks = Texture::RenderTarget(16, 16, PixelFormat::R16, false, "Tracks");
  // Set before any brush runs, so the brush meets a surface that already has a map.
  material->SetTexture(PaintBrush::SPLAT_SLOT, tracks);
  band->Add<MeshRenderer>(std::make_shared<Mesh>("band"), material);
  auto roof = Object::Create("Roof");
  // The roof hangs 1.5 m above the brushes, yet the unmasked one still finds it, so the search
  // begins above the brush's own position.
  roof->SetPosition({3, 2.5f, 3});
  roof->SetLayer(Layers::LayerObstacles());
  roof->Add<BoxCollider>()->SetSize({2, 0.2f, 2});

  auto wheel = Object::Create("Wheel");
  wheel->SetPosition({3, 1, 3});
  auto brush = wheel->Add<PaintBrush>();
  brush->resolution = 16;
  brush->layerMask = Layers::Bit(paintLayer);
  brush->includeTriggers = true;
  auto plain = Object::Create("Plain");
  plain->SetPosition({3, 1, 3});
  plain->Add<PaintBrush>()->resolution = 16;
  Steps(2);
  // Compares the texture itself and not its contents: a fresh map of the same size would fail
  // here.
  EXPECT_EQ(PaintBrush::PaintTextureOf(bandCollider), tracks);
  EXPECT_EQ(material->GetTexture(PaintBrush::SPLAT_SLOT), tracks);
  EXPECT_EQ(brush->StampCount(), 1);
  EXPECT_TRUE(PaintBrush::PaintTextureOf(roof->Get<BoxCollider>())) << "an unmasked brush stops at the roof";
}

}  // namespace
}  // namespace dravik
