#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "simulation/car/car_colliders.h"
#include "simulation/race_host.h"
#include "simulation/race_host_stub.h"
#include "simulation/triggers/trigger_base.h"
#include "simulation/triggers/trigger_mudpit.h"
#include "toolbox/core/layers.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

class CarTriggers : public CarTest {
 protected:
  // A trigger volume across the straight road, `metres` from the start.
  template <class T>
  Ref<T> Volume(float metres, Vec3 size = {14, 4, 3}) {
    auto o = Object::Create("Volume");
    o->SetLayer(Layers::NameToLayer("Triggers"));
    o->SetPosition({0, 1, metres});
    auto box = o->Add<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o->Add<T>();
  }
  void DriveTo(const Ref<SharedCarLogic>& car, float z) {
    for (int i = 0; i < 45 * 60 && car->Position().z < z; ++i) Step(1, 1.0 / 45);
  }
};

// Pickups and kill zones reach the car through its sensors, also after its driver was replaced.
TEST_F(CarTriggers, VolumesReachTheCurrentDriverThroughTheSensors) {
  MakeTrack({{900, 0}});
  auto first = Add(PlayerDetails::Type::LocalPlayer, 0);  // never burns what it collects
  auto shared = first->SharedLogic();
  auto pickup = Volume<TriggerNitroGain>(150);
  pickup->nitroAmount = 1.5f;
  pickup->singleUse = true;
  Volume<TriggerKill>(500);
  Launch();
  DriveTo(shared, 170);
  EXPECT_NEAR(first->NitroLeft(), 1.5f, 1e-4f) << "the sphere collected the pickup once";

  // A leaver turned into a bot: the sensors answer for the new driver.
  auto second = shared->Initialize(PlayerDetails::Type::LocalBot);
  Step(1, 1.0 / 45);
  ASSERT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(shared->LogicId(), second->LogicId());
  // A bot is put back where it is, on the centre line and at rest.
  float slowest = 1000;
  while (shared->Position().z < 530 && race->RaceTime() < 60) {
    Step(1, 1.0 / 45);
    if (shared->Position().z > 495) slowest = std::min(slowest, FlatSpeed(second));
  }
  EXPECT_LT(slowest, 5) << "the kill zone reached the new driver";
}

TEST_F(CarTriggers, WheelSensorsRideUnderTheCarAndMeetTriggers) {
  MakeTrack({{600, 0}});
  auto car = Add(PlayerDetails::Type::LocalBot, 0);
  auto shared = car->SharedLogic();
  // The wheels ride inside the sphere's bounds, and meet neither it nor each other.
  int sensorOverlaps = 0;
  shared->PhysicsSphere()->Collider()->onTriggerEnter.Add([&](Ref<Collider>) { ++sensorOverlaps; });
  for (int i = 0; i < SharedCarLogic::WHEEL_COUNT; ++i)
    shared->WheelSensor(i)->Get<SphereCollider>()->onTriggerEnter.Add([&](Ref<Collider>) { ++sensorOverlaps; });
  Launch();
  DriveTo(shared, 100);
  EXPECT_EQ(sensorOverlaps, 0) << "no volume on the road yet";
  for (int i = 0; i < SharedCarLogic::WHEEL_COUNT; ++i) {
    auto wheel = shared->WheelSensor(i);
    ASSERT_TRUE(wheel);
    Vec3 offset = wheel->Position() - car->Position();
    EXPECT_LT(offset.y, 0) << "below the sphere's centre";
    EXPECT_LT(Magnitude(offset), 2.5f) << "within the hull";
    auto sensor = wheel->Get<CarSensor>();
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->SensorType(), CarSensor::Type::Wheel);
    EXPECT_EQ(sensor->Car(), static_cast<TriggerCar*>(shared.Get()));
    // Each wheel is the effect slot of its corner, which the visuals' surface particles bind to.
    ASSERT_EQ(sensor->Particles().size(), 1u);
    const auto& slot = sensor->Particles()[0];
    EXPECT_EQ(slot.particleRoot, wheel);
    EXPECT_EQ(slot.IsFront(), wheel->LocalPosition().x > 0) << "the heading is +x";
    EXPECT_EQ(slot.SideSign() > 0, wheel->LocalPosition().z > 0) << "the left is +z";
  }
  EXPECT_EQ(CarSensor::ParticleConfig{}.SideSign(), -1.0f);
  // Wheels are triggers: a volume that only wheels target (a mud pit does) sees them enter.
  struct WheelCounter final : TriggerBase {
    int entered = 0;
    bool Targets(CarSensor::Type type) const override { return type == CarSensor::Type::Wheel; }
    void ApplyEffect(CarSensor&) override { ++entered; }
  };
  auto counter = Volume<WheelCounter>(200);
  DriveTo(shared, 220);
  EXPECT_EQ(counter->entered, SharedCarLogic::WHEEL_COUNT);
}

TEST_F(CarTriggers, SensorsReadTheSurfaceOfTheVolumesTheyAreIn) {
  MakeTrack({{600, 0}});
  auto car = Add(PlayerDetails::Type::LocalPlayer, 0);
  auto shared = car->SharedLogic();
  auto mud = Volume<TriggerMatOverride>(100, {14, 4, 40});  // 80 to 120 m
  mud->materialOverride = MaterialType::Mud;
  auto water = Volume<TriggerSlowdown>(130, {14, 4, 40});  // 110 to 150 m, over the mud's end
  water->materialOverride = MaterialType::Water;
  auto sensor = shared->WheelSensor(0)->Get<CarSensor>();
  Launch();
  const std::pair<float, MaterialType> along[] = {{70, MaterialType::Undefined},  // no track properties: no default
                                                  {95, MaterialType::Mud},
                                                  {115, MaterialType::Water},  // the newest wins
                                                  {125, MaterialType::Water},  // leaving the mud keeps the water
                                                  {160, MaterialType::Undefined}};
  for (auto [z, surface] : along) {
    DriveTo(shared, z);
    EXPECT_EQ(sensor->SurfaceType(), surface) << "at " << z << " m";
  }
  // A volume destroyed while the car is in it lays its surface no more; its exit names no volume.
  auto late = Volume<TriggerMatOverride>(200, {14, 4, 40});  // 180 to 220 m
  late->materialOverride = MaterialType::Mud;
  DriveTo(shared, 190);
  ASSERT_EQ(sensor->SurfaceType(), MaterialType::Mud);
  Object::Destroy(Ref<Object>(&late->Owner()));
  Step(2, 1.0 / 45);
  EXPECT_EQ(sensor->SurfaceType(), MaterialType::Undefined);
}

// What the player's car tells the race for its missions and interface sounds: a nitro pickup, nitro
// fired, a mud pit crawled through without nitro (one burning nitro does not count), the checkpoint
// and the finish line. A bot through the same volumes counts nothing.
TEST_F(CarTriggers, ThePlayersPickupsNitroMudAndLineCrossingsReachTheMissionsAndTheSounds) {
  MakeTrack({{700, 0}});  // the goal at 600 m
  CarTrack::Feature checkpoint;
  checkpoint.kind = CarTrack::Feature::Kind::Checkpoint;
  checkpoint.splineStart = 300 / track->Length();
  checkpoint.splineEnd = 303 / track->Length();
  track->AddFeature(checkpoint);
  StubRaceHost host;
  auto player = Add(PlayerDetails::Type::LocalPlayer, 0);
  Add(PlayerDetails::Type::LocalBot, 1);
  auto shared = player->SharedLogic();
  Volume<TriggerNitroGain>(100)->nitroAmount = 3;
  auto burnedThrough = Volume<TriggerMudpit>(200, {14, 4, 60});  // 170 to 230 m
  auto crawled = Volume<TriggerMudpit>(420, {14, 4, 60});        // 390 to 450 m
  Launch();
  DriveTo(shared, 150);
  EXPECT_EQ(race->MissionCount(MissionParameter::NitroGains), 1);
  player->RequestNitroStart();
  Step(1, 1.0 / 45);
  ASSERT_TRUE(player->IsNitroing());
  EXPECT_EQ(race->MissionCount(MissionParameter::NitroUsages), 1);
  DriveTo(shared, 240);
  EXPECT_EQ(race->MudpitsCrawled(), 0) << "nitro through the first pit";
  EXPECT_FALSE(burnedThrough->Recorded());
  DriveTo(shared, 320);
  EXPECT_EQ(host.Count(RaceSound::Checkpoint), 1);
  DriveTo(shared, 460);
  EXPECT_EQ(race->MudpitsCrawled(), 1);
  EXPECT_TRUE(crawled->Recorded());
  for (int i = 0; i < 45 * 20 && player->CurrentState() != CarLogic::State::Finished; ++i) Step(1, 1.0 / 45);
  Step(45, 1.0 / 45);
  EXPECT_EQ(host.Count(RaceSound::Finishline), 1);
  EXPECT_EQ(host.Count(RaceSound::Checkpoint), 1);
  EXPECT_EQ(race->MissionCount(MissionParameter::NitroGains), 1) << "the bot's pickup is not the player's";
}

// A leaver's car taken over by a bot inside a mud pit keeps crawling through the mud.
TEST_F(CarTriggers, ARemoteCarTurnedBotInsideAMudPitKeepsItsDrag) {
  MakeTrack({{700, 0}});
  auto remote = Add(PlayerDetails::Type::RemotePlayer, 1);
  auto shared = remote->SharedLogic();
  Volume<TriggerMudpit>(230, {14, 4, 120});  // 170 to 290 m
  Launch();
  DriveTo(shared, 120);
  float dry = shared->PhysicsSphere()->Drag();
  DriveTo(shared, 200);
  float muddy = shared->PhysicsSphere()->Drag();
  ASSERT_GT(muddy, dry * 1.5f);
  auto bot = shared->Initialize(PlayerDetails::Type::LocalBot);
  Step(1, 1.0 / 45);
  ASSERT_EQ(bot->CurrentState(), CarLogic::State::Running);
  EXPECT_GT(shared->PhysicsSphere()->Drag(), dry + (muddy - dry) * 0.5f);
}

}  // namespace
}  // namespace dravik::testing
