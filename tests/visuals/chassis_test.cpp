// The chassis' body turn, support triangle and wheel spin, and the engine's start-game revs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/model.h"
#include "engine/render/render_component.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"
#include "support/world_fixture.h"
#include "visuals/car/car_visualization.h"
#include "visuals/car/chassis.h"
#include "visuals/car/suspension_scaler.h"
#include "visuals/car/engine_simulation.h"
#include "visuals/car/exhaust_particles.h"

namespace dravik {
namespace {

bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

TEST(ChassisMaths, ZeroOrientationAndNormalStayFiniteAndUnit) {
  struct Case {
    Vec3 normal;
    Quat orientation;
  };
  const Case cases[] = {{Vec3(0), Quat(IDENTITY)}, {axis::UP, Quat(0, 0, 0, 0)}, {Vec3(0), Quat(0, 0, 0, 0)},
                        {axis::UP, Quat(2, 0, 0, 0)}};
  for (auto& c : cases) {
    Quat q = Chassis::BodyRotation(c.normal, c.orientation, 3, -10, 5);
    ASSERT_TRUE(Finite(q));
    EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
  }
  // Flat ground, no tilt: the rig's nose (+z) lies along the simulated heading (the car's +x).
  Quat heading = AngleAxis(30, axis::UP);
  Quat q = Chassis::BodyRotation(axis::UP, heading, 0, 0, 0);
  EXPECT_NEAR(glm::dot(q * axis::FORWARD, heading * axis::RIGHT), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(q * axis::UP, axis::UP), 1.0f, 1e-5f);
}

TEST(ChassisMaths, SupportTriangle) {
  auto s = Chassis::SupportTriangle({0, 0, 0, 0});
  EXPECT_EQ(s.frontHigh, Chassis::FL);
  EXPECT_EQ(s.rearHigh, Chassis::RR);
  EXPECT_EQ(s.low, Chassis::FL);
  EXPECT_EQ(s.sign, 1);
  // The front right wheel sits lowest: the body rests on the other three, the low one on the right side.
  s = Chassis::SupportTriangle({-0.2f, 0.1f, 0.05f, 0.0f});
  EXPECT_EQ(s.frontHigh, Chassis::FL);
  EXPECT_EQ(s.sign, 1);
  s = Chassis::SupportTriangle({-0.1f, 0.0f, 0.05f, 0.1f});
  EXPECT_EQ(s.rearHigh, Chassis::RL);
  EXPECT_EQ(s.low, Chassis::RR);
  EXPECT_EQ(s.sign, -1);
}

using Flip = testing::WorldTest;

// A flip boost turns the rig about its pad's axis, at the pad's pace (the axis' length is the smoothing
// time); off a track it rolls about the nose, more slowly.
TEST_F(Flip, TheBoostPadUnderTheCarChoosesTheFlipsAxisAndPace) {
  auto flipFor = [&](float seconds) {
    Model model;
    auto car = Object::Create("Car");
    auto rig = BuildCarRig(model, car);
    auto chassis = rig->Get<Chassis>();
    chassis->Initialize(car, rig->Parent(), 0.6f, true, false);
    VisualizationPacket p;
    p.common.physicsOrientation = Quat(IDENTITY);
    p.common.airborne = p.common.flipEngaged = true;
    p.common.splinePosition = 0.5f;
    chassis->SetUpdateData(p);
    StepSeconds(seconds, 1.0 / 60);
    std::pair<Quat, float> flip{chassis->flipTransform->LocalRotation(), chassis->FlipAngle()};
    Object::Destroy(car);
    return flip;
  };
  // No track: about the nose.
  Quat roll = flipFor(0.3f).first;
  EXPECT_NEAR(glm::dot(roll * axis::FORWARD, axis::FORWARD), 1, 1e-4f);
  EXPECT_LT(glm::dot(roll * axis::UP, axis::UP), 0.99f);

  auto rootObject = Object::CreateInactive("Track");
  rootObject->Add<TrackRoot>();
  auto features = Object::Create(std::string(TrackRoot::FEATURES_NAME), rootObject);
  auto pad = Object::Create("Pad", features)->Add<TrackBoost>();
  pad->SetRange(0.2f, 0.3f);
  pad->flipDirection = {0.5f, 0, 0};  // about the car's side, in half a second
  rootObject->SetActive(true);
  Quat somersault = flipFor(0.3f).first;
  EXPECT_NEAR(glm::dot(somersault * axis::RIGHT, axis::RIGHT), 1, 1e-4f);
  float fast = flipFor(0.3f).second;
  pad->flipDirection = {3, 0, 0};
  float slow = flipFor(0.3f).second;
  EXPECT_GT(fast, slow + 30);
}

class FakeRace : public VisualRaceContext {
 public:
  State state = State::Countdown;
  bool throttle = true;
  float reported = -1;
  int reports = 0;
  State RaceState() const override { return state; }
  bool ThrottleEngaged() const override { return throttle; }
  void ReportNormalizedRpm(float v) override { reported = v, ++reports; }
  std::optional<Vec3> LocalCarPosition() const override { return std::nullopt; }
};

class Engine : public testing::WorldTest {
 protected:
  FakeRace race;
  void SetUp() override { VisualRaceContext::SetCurrent(&race); }
  void TearDown() override { VisualRaceContext::SetCurrent(nullptr); }
};

TEST_F(Engine, StartGameRevsWithTheFingerAndOnlyThePlayerReports) {
  auto object = Object::Create("Rig");
  auto chassis = object->Add<Chassis>();
  auto player = object->Add<EngineSimulation>();
  player->Initialize(chassis, true);
  auto other = Object::Create("Other")->Add<EngineSimulation>();
  other->Initialize(chassis, false);
  // Held: 15000 rpm a second, so idle to the red line takes a third of a second.
  StepSeconds(0.2, 1.0 / 45);
  EXPECT_NEAR(player->Rpm(), 2000 + 15000 * 0.2f, 400);
  EXPECT_NEAR(other->Rpm(), player->Rpm(), 1);
  StepSeconds(0.3, 1.0 / 45);
  EXPECT_GT(player->Rpm(), 6900);
  EXPECT_LE(player->Rpm(), 7500);
  int reports = race.reports;
  EXPECT_GT(race.reported, 0.98f);
  // Released: down by 3740 a second.
  race.throttle = false;
  float before = player->Rpm();
  StepSeconds(0.5, 1.0 / 45);
  EXPECT_NEAR(before - player->Rpm(), 3740 * 0.5f, 250);
  // One report per step, from the player's engine alone.
  EXPECT_NEAR(race.reports - reports, 22, 2);
}

TEST_F(Engine, BackfiresPopOncePerFallOfTheRevsAndOnlyInTheStartGame) {
  auto rig = Object::Create("Rig");
  auto chassis = rig->Add<Chassis>();
  auto engine = rig->Add<EngineSimulation>();
  engine->Initialize(chassis, true);
  auto exhaust = BuildExhaust(Object::Create("Pipe"));
  engine->SetExhaust(exhaust);
  StepSeconds(0.5, 1.0 / 45);
  EXPECT_EQ(exhaust->BackfireIndex(), 0) << "no bang while the revs climb";
  race.throttle = false;
  StepSeconds(0.3, 1.0 / 45);
  EXPECT_GT(engine->IdlePressure(), 0.5f) << "smoke swells while the revs fall";
  StepSeconds(1.5, 1.0 / 45);
  EXPECT_EQ(exhaust->BackfireIndex(), 1) << "one bang in one fall";
  EXPECT_FALSE(exhaust->Idle().source->bursts.empty());
  // In the race the revs fall at every shift, but the flames stay away.
  race.state = VisualRaceContext::State::Race;
  race.throttle = true;
  StepSeconds(6, 1.0 / 45);
  EXPECT_EQ(exhaust->BackfireIndex(), 1);
  EXPECT_EQ(engine->IdlePressure(), 0) << "thin smoke on the move";
}

TEST(EngineGears, RatiosByCount) {
  EXPECT_EQ(EngineSimulation::GearRatios(3), (std::vector<float>{2.0f, 1.5f, 1.0f}));
  EXPECT_EQ(EngineSimulation::GearRatios(9), std::vector<float>(9, 0.0f));
}

using Suspension = testing::WorldTest;

// A strut under a parent of scale 2 sits on its start, looks at its end and stretches only along z; with
// no rest length it is left alone.
TEST_F(Suspension, AStrutSpansItsTwoPointsInItsParentsScale) {
  auto parent = Object::Create("Parent");
  parent->SetLocalScale(Vec3(2));
  auto start = Object::Create("Start"), end = Object::Create("End");
  start->SetPosition({1, 1, 0});
  end->SetPosition({1, 1, 3});
  auto strut = Object::Create("Strut", parent);
  auto scaler = strut->Add<SuspensionScaler>();
  scaler->targetStart = start;
  scaler->targetEnd = end;
  scaler->RefreshReferenceLength();
  EXPECT_FLOAT_EQ(scaler->referenceLength, 1.5f);

  end->SetPosition({1, 5, 0});
  Step();
  EXPECT_NEAR(glm::distance(strut->Position(), start->Position()), 0, 1e-5f);
  EXPECT_NEAR(glm::dot(strut->Forward(), axis::UP), 1, 1e-5f);
  EXPECT_NEAR(strut->LocalScale().x, 1, 1e-6f);
  EXPECT_NEAR(strut->LocalScale().z, 4.0f / 3.0f, 1e-5f);

  scaler->referenceLength = 0;
  end->SetPosition({1, 9, 0});
  Step();
  EXPECT_NEAR(strut->LocalScale().z, 4.0f / 3.0f, 1e-5f);
}

// Every wheel of a built rig has a damper from the body to its hub that follows the wheel up and down,
// hidden with the rest of the car until it is shown.
TEST_F(Suspension, ARigsDampersFollowItsWheelsAndHideWithTheCar) {
  Model model;
  auto rig = BuildCarRig(model, Object::Create("Car"));
  auto info = rig->Get<CombineInfo>();
  info->InitializeSuspension();
  ASSERT_EQ(info->SuspensionRenderers().size(), 8u);
  for (auto& r : info->SuspensionRenderers()) EXPECT_FALSE(r->Enabled());
  info->SetVisible(true);
  for (auto& r : info->SuspensionRenderers()) EXPECT_TRUE(r->Enabled());

  auto scalers = rig->GetAllInChildren<SuspensionScaler>();
  ASSERT_EQ(scalers.size(), 4u);
  auto pivot = scalers[0]->targetEnd->Parent();
  pivot->SetLocalPosition(pivot->LocalPosition() + Vec3(0, 0.12f, 0));
  Step();
  for (auto& s : scalers) {
    auto& strut = s->Owner();
    Vec3 reach = strut.Position() + strut.Forward() * (s->referenceLength * strut.LocalScale().z);
    EXPECT_NEAR(glm::distance(reach, s->targetEnd->Position()), 0, 1e-4f) << strut.Name();
  }
  EXPECT_LT(scalers[0]->Owner().LocalScale().z, 0.9f);  // the raised wheel squeezes its damper
}

}  // namespace
}  // namespace dravik
