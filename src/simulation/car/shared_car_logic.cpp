/*
 * Builds the physical parts of a car and stands between them and whichever driver currently runs
 * the car. Build makes the sphere, body, camera target and wheel sensors, and Initialize then puts
 * a driver on the same object or swaps the one that is there. Sensor events and state queries go
 * through the single carLogic reference, so changing that reference redirects them all at once.
 * CarRef gives outside holders the same effect by keeping the shared part and asking it for the
 * driver on each use.
 */
#include "simulation/car/shared_car_logic.h"

#include "simulation/car/bot_car_logic.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_room_stream.h"
#include "simulation/car/ghost_car_logic.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/remote_car_logic.h"
#include "engine/physics/collider.h"
#include "simulation/triggers/trigger_mudpit.h"
#include "toolbox/core/layers.h"

namespace dravik {

// Expects to run once per car, before anything asks for the sphere or a wheel: the wheel list is
// appended to, and its order is the index that WheelSensor takes.
void SharedCarLogic::Build(const Template& shape) {
  auto sphereObject = Object::Create("PhysicsSphere", OwnerRef());
  sphereObject->SetLayer(Layers::LayerCar());
  physicsSphere = sphereObject->Add<CarColliderSphere>();
  physicsSphere->Build(shape.sphereRadius, shape.sphereDrag);
  auto bodyObject = Object::Create("Collider", OwnerRef());
  bodyObject->SetLayer(Layers::NameToLayer("CarBody"));
  colliderBody = bodyObject->Add<CarColliderBody>();
  colliderBody->Build(shape.hullSize, shape.sphereRadius);
  cameraTarget = Object::Create("VirtualCameraTarget", OwnerRef());
  Owner().GetOrAdd<CarRoomStream>();
  sphereObject->Add<CarSensor>(CarSensor::Type::PhysicsSphere)->Initialize(Ref<Component>(this));
  // The wheels ride on the body, which takes the sphere's place and the car's heading (+x) each step:
  // front and rear along x, left (+z) and right, at the bottom of the sphere.
  int sensors = Layers::NameToLayer("Sensors");
  // The hull's length (z) is laid along the body's x axis, its heading, and the width (x) along z.
  // Taking off the sensor radius keeps the wheel spheres flush with the hull's edges: with the
  // default template, along is 2.0 − 0.35 = 1.65 and across is 0.95 − 0.35 = 0.6.
  float along = shape.hullSize.z * 0.5f - shape.wheelSensorRadius, across = shape.hullSize.x * 0.5f - shape.wheelSensorRadius;
  const Vec3 corners[WHEEL_COUNT] = {{along, 0, across}, {along, 0, -across}, {-along, 0, across}, {-along, 0, -across}};
  // Must stay in the same order as the corners above, since one index picks the position, the
  // effect slot and the sensor's number: 0 is front left, 3 is rear right.
  const CarSensor::EffectType slots[WHEEL_COUNT] = {CarSensor::EffectType::FrontLeft, CarSensor::EffectType::FrontRight,
                                                    CarSensor::EffectType::RearLeft, CarSensor::EffectType::RearRight};
  for (int i = 0; i < WHEEL_COUNT; ++i) {
    auto wheel = Object::Create("WheelSensor" + std::to_string(i), bodyObject);
    // A negative number means the layer is not defined; the wheel then keeps the layer it was
    // created with.
    if (sensors >= 0) wheel->SetLayer(sensors);
    // Only the centre drops to the sphere's lowest point. With the defaults the front left wheel
    // sits at (1.65, −0.6, 0.6) and reaches 0.35 m below the sphere.
    wheel->SetLocalPosition(corners[i] - Vec3(0, shape.sphereRadius, 0));
    auto collider = wheel->Add<SphereCollider>();
    collider->SetRadius(shape.wheelSensorRadius);
    collider->SetTrigger(true);
    // Each wheel is its own effect slot until the visuals hang their particles elsewhere.
    wheel->Add<CarSensor>(CarSensor::Type::Wheel, std::vector<CarSensor::ParticleConfig>{{slots[i], wheel}}, i)
        ->Initialize(Ref<Component>(this));
    wheelSensors.push_back(wheel);
  }
}

// The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
// Before Build the list is empty, so any index gives an empty reference.
Ref<Object> SharedCarLogic::WheelSensor(int index) const {
  return index >= 0 && static_cast<size_t>(index) < wheelSensors.size() ? wheelSensors[static_cast<size_t>(index)]
                                                                          : Ref<Object>();
}

int SharedCarLogic::LogicId() const { return carLogic ? carLogic->LogicId() : -1; }
bool SharedCarLogic::IsLocalPlayer() const { return carLogic && carLogic->Details().IsLocalPlayer(); }
int SharedCarLogic::StartPosition() const { return carLogic ? carLogic->Details().StartPosition() : 0; }
float SharedCarLogic::RelativeSplinePosition() const { return carLogic ? carLogic->RelativeSplinePosition() : 0; }
// Read from the sphere, not the driver, so it holds through a swap and needs no driver. Before
// Build the car object's own position stands in.
Vec3 SharedCarLogic::Position() const { return physicsSphere ? physicsSphere->Position() : Owner().Position(); }
bool SharedCarLogic::IsLocalGhost() const { return carLogic && carLogic->Details().IsLocalGhost(); }
bool SharedCarLogic::IsBoosting() const { return carLogic && carLogic->IsBoosting(); }
bool SharedCarLogic::IsOnFreshTrackBoost() const { return carLogic && carLogic->IsOnFreshTrackBoost(); }
bool SharedCarLogic::IsUsingNitro() const { return carLogic && carLogic->IsNitroing(); }
bool SharedCarLogic::IsDrifting() const { return carLogic && carLogic->IsDrifting(); }
bool SharedCarLogic::IsAirControlEngaged() const { return carLogic && carLogic->IsAirControlling(); }

void SharedCarLogic::OnTrigger_Kill(std::optional<float> respawnAt, bool fullNitro) {
  if (carLogic) carLogic->OnTrigger_Kill(respawnAt, fullNitro);
}
void SharedCarLogic::OnTrigger_NitroGain(float amount) {
  if (carLogic) carLogic->OnTrigger_NitroGain(amount);
}
void SharedCarLogic::OnTrigger_Slowdown(std::optional<float> drag) {
  if (carLogic) carLogic->OnTrigger_Slowdown(drag);
}
void SharedCarLogic::OnTrigger_Mudpit(Ref<TriggerMudpit> pit) {
  if (carLogic) carLogic->OnTrigger_Mudpit(pit);
}
void SharedCarLogic::FillTutorialNitro() {
  if (carLogic) carLogic->FillTutorialNitro();
}

// Only one of the two references gets filled. Holding the driver as well would keep pointing at it
// after a swap, so it is kept only when it has no shared part.
CarRef::CarRef(const Ref<CarLogic>& logic) {
  if (!logic) return;
  shared = logic->SharedLogic();
  if (!shared) direct = logic;
}

// Looked up afresh on each call, so a result kept across frames can go stale when the driver is
// swapped.
Ref<CarLogic> CarRef::Get() const { return shared ? shared->Logic() : direct; }

CarLogic* CarRef::operator->() const { return Get().operator->(); }

// On a swap the new driver is added while the old one still exists, because its state is copied
// from there. Until the assignment at the end, Logic() and the triggers still reach the old
// driver.
Ref<CarLogic> SharedCarLogic::Initialize(PlayerDetails::Type playerType) {
  Ref<CarLogic> added;
  switch (playerType) {
    case PlayerDetails::Type::LocalPlayer: added = Owner().Add<PlayerCarLogic>(); break;
    case PlayerDetails::Type::LocalBot: added = Owner().Add<BotCarLogic>(); break;
    case PlayerDetails::Type::LocalGhost: added = Owner().Add<GhostCarLogic>(); break;
    case PlayerDetails::Type::RemotePlayer:
    case PlayerDetails::Type::RemoteAI: added = Owner().Add<RemoteCarLogic>(); break;
    // Any other type adds nothing and returns the driver as it stands: empty on a first call, the
    // unchanged current one later.
    default: return carLogic;
  }
  if (carLogic) {
    // A leaver becomes a bot that carries on from the remote car's state.
    added->InitCopy(*carLogic);
    // Set after the copy, so the new type stands whatever state came over from the old driver.
    added->ChangePlayerType(playerType);
    Object::Destroy(Ref<Component>(carLogic));
  }
  // On a first call there is nothing to copy, and the driver starts from its own initial state.
  carLogic = added;
  return carLogic;
}

}  // namespace dravik
