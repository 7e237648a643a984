#include "simulation/car/shared_car_logic.h"

#include "simulation/car/bot_car_logic.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/remote_car_logic.h"
#include "toolbox/core/layers.h"

namespace dravik {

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
}

Ref<CarLogic> SharedCarLogic::Initialize(PlayerDetails::Type playerType) {
  Ref<CarLogic> added;
  switch (playerType) {
    case PlayerDetails::Type::LocalPlayer: added = Owner().Add<PlayerCarLogic>(); break;
    case PlayerDetails::Type::LocalBot: added = Owner().Add<BotCarLogic>(); break;
    case PlayerDetails::Type::RemotePlayer:
    case PlayerDetails::Type::RemoteAI: added = Owner().Add<RemoteCarLogic>(); break;
    default: return carLogic;
  }
  if (carLogic) {
    // A leaver becomes a bot that carries on from the remote car's state.
    added->InitCopy(*carLogic);
    Object::Destroy(Ref<Component>(carLogic));
  }
  carLogic = added;
  return carLogic;
}

}  // namespace dravik
