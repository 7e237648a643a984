/*
 * Checks the box that a roof trigger builds from a chassis collider, and the sign it reports for a
 * volume touching it. The first test runs the physics world to see contact begin and end; the
 * second pins the sign rule alone with fixed vectors.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "simulation/car/car_roof_trigger.h"
#include "support/physics_fixture.h"

namespace dravik {
namespace {

using CarRoof = testing::PhysicsTest;

TEST_F(CarRoof, TheRoofBoxSitsUnderTheChassisAndReadsTheSideOfWhatItTouches) {
  auto car = Object::Create("Car");
  // Expected height: 5 + 0.6 − 1.0 / 2 = 5.1. Width and length each come out 0.1 m smaller than
  // the chassis.
  car->SetPosition({0, 5, 0});
  auto chassis = Object::Create("Chassis", car);
  chassis->SetLocalPosition({0, 0.6f, 0});
  auto body = chassis->Add<BoxCollider>();
  body->SetSize({1.8f, 1.0f, 3.6f});
  auto rb = car->Add<Rigidbody>();
  rb->SetUseGravity(false);
  auto roof = car->Add<CarRoofTrigger>();
  roof->Initialize(body);
  auto box = roof->RoofCollider();
  ASSERT_TRUE(box && box->IsTrigger());
  EXPECT_NEAR(box->Size().x, 1.7f, 1e-5f);
  EXPECT_NEAR(box->Size().y, 0.2f, 1e-5f);
  EXPECT_NEAR(box->Size().z, 3.5f, 1e-5f);
  EXPECT_NEAR(box->Owner().Position().y, 5.1f, 1e-4f) << "the chassis centre less half its height";

  // A volume whose x axis runs along +z, lying to the car's right (+x): up · (z × x) > 0.
  auto volume = Box({1, 5.1f, 0}, {1, 1, 1}, true, "Volume");
  volume->SetRotation(AngleAxis(-90, axis::UP));
  // Without gravity on either body, neither falls out of contact while the steps run.
  volume->Add<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  EXPECT_TRUE(roof->OnRoof());
  // Computed by the same function, so this checks which vectors the trigger passes; the sign
  // itself is pinned below.
  float expected = CarRoofTrigger::SignedDirection(volume->Rotation() * axis::RIGHT,
                                                   volume->Position() - box->Owner().Position(), axis::UP);
  EXPECT_EQ(roof->Direction(), expected);
  volume->Get<Rigidbody>()->SetPosition({0, 50, 0});
  Steps(2);
  EXPECT_FALSE(roof->OnRoof());
}

TEST(CarRoofDirection, SignedByTheTurnAboutTheAxis) {
  struct Case {
    // Parallel vectors have a zero cross product, which counts as positive.
    Vec3 from, to;
    float sign;
  } cases[] = {{{1, 0, 0}, {0, 0, 1}, -1}, {{0, 0, 1}, {1, 0, 0}, 1}, {{1, 0, 0}, {1, 0, 0}, 1}};
  for (const auto& c : cases) EXPECT_EQ(CarRoofTrigger::SignedDirection(c.from, c.to, axis::UP), c.sign);
}

}  // namespace
}  // namespace dravik
