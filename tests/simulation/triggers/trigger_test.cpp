#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "simulation/authoring/spline_editing.h"
#include "simulation/track/spline_object.h"
#include "simulation/track/track_lod.h"
#include "simulation/race_host_stub.h"
#include "simulation/triggers/trigger_base.h"
#include "simulation/triggers/trigger_slowmo.h"
#include "support/physics_fixture.h"

namespace dravik {
namespace {

class FakeCar : public Component, public TriggerCar {
 public:
  int id = 1;
  bool local = true;
  int kills = 0, slowdowns = 0;
  float nitro = 0;
  std::optional<float> drag;
  int LogicId() const override { return id; }
  bool IsLocalPlayer() const override { return local; }
  int StartPosition() const override { return 1; }
  float RelativeSplinePosition() const override { return 0; }
  void OnTrigger_Kill(std::optional<float>, bool) override { ++kills; }
  void OnTrigger_NitroGain(float amount) override { nitro += amount; }
  void OnTrigger_Slowdown(std::optional<float> value) override {
    drag = value;
    ++slowdowns;
  }
  void OnTrigger_Mudpit(Ref<TriggerMudpit>) override {}
  bool IsLocalGhost() const override { return false; }
  Vec3 Position() const override { return Owner().Position(); }
  bool boosting = false, onPad = false;
  bool IsBoosting() const override { return boosting; }
  bool IsOnFreshTrackBoost() const override { return onPad; }
  bool IsUsingNitro() const override { return false; }
  bool IsDrifting() const override { return false; }
  bool IsAirControlEngaged() const override { return false; }
  void FillTutorialNitro() override {}
};

class TriggerTest : public testing::PhysicsTest {
 protected:
  Ref<Object> Car(Vec3 at, int id) {
    auto o = Object::Create("Car");
    o->SetPosition(at);
    o->Add<SphereCollider>()->SetRadius(0.6f);
    auto body = o->Add<Rigidbody>();
    body->SetUseGravity(false);
    auto car = o->Add<FakeCar>();
    car->id = id;
    o->Add<CarSensor>(CarSensor::Type::PhysicsSphere)->Initialize(Ref<Component>(car));
    return o;
  }
};

TEST_F(TriggerTest, SlowdownAppliesOnEnterAndClearsOnExitOnRealPhysics) {
  auto volume = Box({0, 0, 10}, {6, 4, 4}, true, "Water");
  auto slow = volume->Add<TriggerSlowdown>();
  slow->type = TriggerSlowdown::SlowdownType::Water;
  slow->modifier = 0.5f;
  auto car = Car({0, 0, 0}, 1);
  auto logic = car->Get<FakeCar>();
  car->Get<Rigidbody>()->SetVelocity({0, 0, 20});
  Steps(45);  // 1 s: through the 4 m volume and out
  EXPECT_EQ(logic->slowdowns, 2);
  EXPECT_FALSE(logic->drag);
  car->Get<Rigidbody>()->SetVelocity({0, 0, 0});
  car->Get<Rigidbody>()->SetPosition({0, 0, 10});
  Steps(2);
  ASSERT_TRUE(logic->drag);
  EXPECT_FLOAT_EQ(*logic->drag, 1.5f);
}

TEST_F(TriggerTest, SingleUsePickupCountsOncePerCarAndLap) {
  auto volume = Box({0, 0, 0}, {3, 3, 3}, true, "Pickup");
  auto pickup = volume->Add<TriggerNitroGain>();
  pickup->singleUse = true;
  auto a = Car({0, 0, 0}, 1);
  Steps(2);
  a->Get<Rigidbody>()->SetPosition({0, 0, 20});
  Steps(2);
  a->Get<Rigidbody>()->SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_FLOAT_EQ(a->Get<FakeCar>()->nitro, 1);
  auto b = Car({0, 0, 0.5f}, 2);
  b->Get<FakeCar>()->local = false;
  Steps(2);
  EXPECT_FLOAT_EQ(b->Get<FakeCar>()->nitro, 1);  // another car still collects it
  Object::Destroy(b);
  pickup->ResetFeature(*a->Get<FakeCar>());
  a->Get<Rigidbody>()->SetPosition({0, 0, 20});
  Steps(2);
  a->Get<Rigidbody>()->SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_FLOAT_EQ(a->Get<FakeCar>()->nitro, 2);
  EXPECT_TRUE(pickup->Visible());
}

// The local player's pickup plays "collect" on its animator, its look goes half a second later, and a
// new lap brings both back; another car's pickup plays nothing.
TEST_F(TriggerTest, ACollectedPickupPlaysCollectThenHidesItsLookUntilTheNextLap) {
  auto volume = Box({0, 0, 0}, {3, 3, 3}, true, "Pickup");
  auto look = Object::Create("Visual", volume)->Add<MeshRenderer>(nullptr, nullptr);
  auto controller = std::make_shared<AnimatorController>();
  controller->Trigger(std::string(TriggerBase::ANIM_COLLECT));
  controller->State("Idle", std::make_shared<AnimationClip>("Idle", 1)).Loop();
  controller->State("Collect", std::make_shared<AnimationClip>("Collect", 0.4f));
  controller->Transition("Idle", "Collect").When(std::string(TriggerBase::ANIM_COLLECT));
  auto animator = volume->Add<Animator>(controller);
  auto pickup = volume->Add<TriggerNitroGain>();
  pickup->singleUse = true;
  Steps(1);
  EXPECT_FALSE(look->Enabled()) << "hidden until the countdown";
  pickup->SetVisible(true);
  EXPECT_TRUE(look->Enabled());

  auto other = Car({0, 0, 0}, 2);
  other->Get<FakeCar>()->local = false;
  Steps(2);
  EXPECT_TRUE(animator->IsInState("Idle")) << "another car's pickup";
  Object::Destroy(other);
  auto car = Car({0, 0, 0}, 1);
  Steps(2);
  EXPECT_TRUE(animator->IsInState("Collect"));
  EXPECT_TRUE(look->Enabled()) << "the look stays while it plays";
  Steps(30);  // 0.67 s
  EXPECT_FALSE(pickup->Visible());
  EXPECT_FALSE(look->Enabled());

  pickup->ResetFeature(*car->Get<FakeCar>());
  EXPECT_TRUE(look->Enabled());
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(TriggerTest, ANewLapResetsTheLevelOfDetailOnTheTriggersObject) {
  auto volume = Box({0, 0, 0}, {3, 3, 3}, true, "Pickup");
  auto pickup = volume->Add<TriggerNitroGain>();
  auto detail = Object::Create("Detail");
  auto lod = volume->Add<TrackLOD>();
  lod->lods.push_back({true, 0.1f, {}, {detail}});
  lod->SetEnabled(false);  // the player was past it
  pickup->ResetFeature(1, 0.5f);
  EXPECT_TRUE(lod->Enabled());
  EXPECT_FALSE(detail->ActiveSelf());  // far ahead of the player at the start of the lap
  pickup->ResetFeature(1, 0.05f);
  EXPECT_TRUE(detail->ActiveSelf());
}

TEST_F(TriggerTest, SlowMotionRestoresTheClockWhenDestroyedOrTheRaceEnds) {
  testing::StubRaceHost host;
  float normal = Time::FixedDelta();
  for (int ending = 0; ending < 2; ++ending) {
    auto volume = Box({0, 0, 0}, {6, 4, 3}, true, "Pause");
    auto pause = volume->Add<TriggerSlowmo>();
    auto car = Car({0, 0, 0}, 1);
    Step(30, 1.0 / 60);
    ASSERT_NE(pause->CurrentState(), TriggerSlowmo::State::Inactive);
    EXPECT_LT(Time::Scale(), 0.9f);
    EXPECT_LT(Time::FixedDelta(), normal);
    if (ending == 0) {
      Object::Destroy(volume);  // a reload mid-pause
    } else {
      host.phase = RacePhase::Finished;
    }
    Step(2, 1.0 / 60);
    EXPECT_FLOAT_EQ(Time::Scale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), normal);
    Object::Destroy(car);
    if (ending == 1) Object::Destroy(volume);
    Step();
  }
}

// A pause whose lesson is already done: time falls to 1 % over a second, holds until two seconds from
// the start, then returns to full speed within half a second. Meanwhile the sun dips below the
// horizon and back, the sky and the sun dim to half and back, and the lesson's control unlocks once
// time has settled, not before.
TEST_F(TriggerTest, SlowMotionFallsOverOneSecondAndReturnsInHalfASecondAfterTheLeastTime) {
  testing::StubRaceHost host;
  host.locked = 1 << static_cast<int32_t>(RaceFeature::AirControlOff);
  float normal = Time::FixedDelta();
  auto sunObject = Object::Create("Sun");
  sunObject->SetLocalEulerAngles({40, 30, 0});
  auto sun = sunObject->Add<Light>();
  sun->intensity = 1.2f;
  RenderSettings::Current().sun = sun;
  auto skyObject = Object::Create("SkyDome");
  skyObject->SetTag("Sky");
  auto skyMaterial = std::make_shared<Material>(Shader::FromSource("sky test", ""), "sky");
  Object::Create("Dome", skyObject)->Add<MeshRenderer>(shapes::Box(), skyMaterial);

  // A hint shown by the pause, posed by its own animator from the first frame it is on.
  auto hint = Object::Create("Hint");
  auto arrow = Object::Create("Arrow", hint);
  auto clip = std::make_shared<AnimationClip>("Rise", 1.0f);
  clip->Position("Arrow", {0, 7, 0}, {0, 9, 0}, 0, 1);
  auto controller = std::make_shared<AnimatorController>();
  controller->State("Rise", clip);
  hint->Add<Animator>(controller);
  auto volume = Box({0, 0, 0}, {6, 4, 3}, true, "Pause");
  auto pause = volume->Add<TriggerSlowmo>();
  pause->finishCondition = TriggerSlowmo::Condition::NotTouching;
  pause->fingerMode = FingerHint::Up;
  pause->enableOnActivate = {hint};
  hint->SetActive(false);
  arrow->SetLocalPosition({5, 5, 5});
  auto car = Car({0, 0, 0}, 1);
  double elapsed = 0;
  while (pause->CurrentState() == TriggerSlowmo::State::Inactive && elapsed < 1) {
    Step(1, 1.0 / 60);
    elapsed += 1.0 / 60;
  }
  ASSERT_NE(pause->CurrentState(), TriggerSlowmo::State::Inactive);
  if (pause->CurrentState() == TriggerSlowmo::State::Activate) Step(1, 1.0 / 60);
  EXPECT_TRUE(hint->ActiveSelf());
  EXPECT_NEAR(arrow->LocalPosition().y, 7, 1e-3f) << "posed in the frame it was switched on";
  // Seconds of real time from the start of the pause, the time scale wanted there, the sun's pitch
  // (0..360) and the dimming.
  struct Moment {
    double at;
    float scale, pitch, dim;
    bool locked;
  } along[] = {{0.5, 0.505f, 0, 0.75f, true},    {1.05, 0.01f, 320, 0.5f, false}, {1.9, 0.01f, 320, 0.5f, false},
               {2.25, 0.505f, 0, 0.75f, false}, {2.6, 1.0f, 40, 1, false}};
  double t = 0;
  for (const auto& m : along) {
    while (t < m.at) {
      Step(1, 1.0 / 60);
      t += 1.0 / 60;
    }
    SCOPED_TRACE(::testing::Message() << m.at << " s into the pause");
    EXPECT_NEAR(Time::Scale(), m.scale, 0.03f);
    EXPECT_NEAR(Time::FixedDelta(), normal * Time::Scale(), 1e-4f) << "the step shrinks with the clock";
    Vec3 angles = sunObject->LocalEulerAngles();
    EXPECT_NEAR(std::abs(DeltaAngle(angles.x, m.pitch)), 0, 4.0f);
    EXPECT_NEAR(angles.y, 30, 0.5f) << "the sun keeps its bearing";
    EXPECT_NEAR(skyMaterial->GetFloat("_Exposure"), m.dim, 0.05f);
    EXPECT_NEAR(sun->intensity, m.dim * m.dim * m.dim * 1.2f, 0.05f);
    EXPECT_EQ(host.HasFeature(RaceFeature::AirControlOff), m.locked);
  }
  EXPECT_EQ(pause->CurrentState(), TriggerSlowmo::State::Inactive);
  EXPECT_FLOAT_EQ(Time::FixedDelta(), normal);
  EXPECT_EQ(host.unlocked, std::vector<RaceFeature>{RaceFeature::AirControlOff});
  Object::Destroy(car);
  Object::Destroy(volume);
  RenderSettings::Current().sun = {};
  Step();
}

// The boost lesson waits for a pad boost, but never for one that can no longer come: a boost taken
// while time falls (shorter than the fall) passes it, a car that leaves its pad untaken ends it, and a
// car still on its pad keeps it waiting.
TEST_F(TriggerTest, BoostLessonPassesOnAnEarlyBoostAndLetsGoOfAMissedPad) {
  testing::StubRaceHost host;
  enum class Play { BoostDuringFall, LeavePad, StayOnPad };
  for (Play play : {Play::BoostDuringFall, Play::LeavePad, Play::StayOnPad}) {
    auto volume = Box({0, 0, 0}, {6, 4, 3}, true, "Pause");
    auto pause = volume->Add<TriggerSlowmo>();
    pause->finishCondition = TriggerSlowmo::Condition::Boost;
    pause->minimumDisplayTime = 0;
    auto car = Car({0, 0, 0}, 1);
    auto logic = car->Get<FakeCar>();
    logic->onPad = true;
    double t = 0;
    auto run = [&](double until) {
      for (; t < until; t += 1.0 / 60) Step(1, 1.0 / 60);
    };
    run(0.1);
    ASSERT_NE(pause->CurrentState(), TriggerSlowmo::State::Inactive);
    if (play == Play::BoostDuringFall) {
      logic->boosting = true;  // a tap the moment the hint shows
      logic->onPad = false;    // the pad is used up
      run(0.4);
      logic->boosting = false;  // over before time has settled
    }
    run(3);
    if (play == Play::LeavePad) logic->onPad = false;
    run(6);
    if (play == Play::StayOnPad)
      EXPECT_EQ(pause->CurrentState(), TriggerSlowmo::State::Activated);
    else
      EXPECT_EQ(pause->CurrentState(), TriggerSlowmo::State::Inactive) << static_cast<int>(play);
    Object::Destroy(car);
    Object::Destroy(volume);
    Step();
  }
  EXPECT_FLOAT_EQ(Time::Scale(), 1);
}

TEST(SplineEditing, InsertionKeepsOneChannelValuePerKey) {
  Spline s;
  s.SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  TrackSpline::AddTrackChannels(s, 12);
  s.FindChannel("Tilt")->values = {5, 7};
  InsertKeysAfter(s, 0, {{0, 0, 12}, {1, 0, 15}, {2, 0, 18}, {2, 0, 19}, {2, 0, 20}, {2, 0, 21}}, {{"Width", {10, 11}}});
  ASSERT_EQ(s.CurveCount(), 3);
  for (auto& c : s.Channels()) EXPECT_EQ(c.values.size(), 4u) << c.name;
  EXPECT_EQ(s.FindChannel("Width")->values, (std::vector<float>{12, 10, 11, 12}));
  EXPECT_EQ(s.FindChannel("Tilt")->values, (std::vector<float>{5, 5, 5, 7}));  // the replaced key's value
  EXPECT_EQ(s.GetControlPoint(3), (Vec3{1, 0, 15}));
  InsertKeysAfter(s, 3, {{0, 0, 32}, {0, 0, 40}, {0, 0, 48}});  // appended at the end
  EXPECT_EQ(s.CurveCount(), 4);
  EXPECT_EQ(s.GetControlPoint(s.ControlPointCount() - 1), (Vec3{0, 0, 40}));
  for (auto& c : s.Channels()) EXPECT_EQ(c.values.size(), 5u) << c.name;
}

TEST(SplineEditing, EvenSamplingEndsOnLongCurvesAndSpacesEvenly) {
  Spline straight;
  straight.SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  auto s = GetEvenlySpacedPoints(straight, 4, 0, 1, 100);
  ASSERT_EQ(s.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(s[static_cast<size_t>(i)], i * 0.25f, 0.01f);
  // 5 km in one curve with a huge accuracy: the step would fall below float resolution.
  Spline longCurve;
  longCurve.SetPoints({{0, 0, 0}, {3000, 0, 0}, {3000, 0, 4000}, {0, 0, 5000}});
  auto many = GetEvenlySpacedPoints(longCurve, 1000, 0, 1, 1000000);
  EXPECT_GE(many.size(), 850u);  // chords fall a little short of the arc
  EXPECT_LE(many.size(), 1001u);
}

TEST_F(TriggerTest, TrackCachesDieWithTheScene) {
  auto track = Object::Create("Track");
  track->Add<TrackRoot>();
  track->Add<TrackSpline>();
  auto triggers = track->Get<TrackRoot>()->TriggerRoot();
  Object::Create("Kill", triggers)->Add<TriggerKill>();
  EXPECT_EQ(TriggerBase::FindTriggersOfType<TriggerKill>().size(), 1u);
  Object::Destroy(track);
  Step();
  EXPECT_TRUE(TriggerBase::FindTriggersOfType<TriggerKill>().empty());
  EXPECT_TRUE(TrackFeature::FindFeaturesOfType<TrackBoost>().empty());
  auto next = Object::Create("Next");
  next->Add<TrackRoot>();
  next->Add<TrackSpline>();
  EXPECT_TRUE(TriggerBase::FindTriggersOfType<TriggerKill>().empty());  // nothing from the old scene
}

}  // namespace
}  // namespace dravik
