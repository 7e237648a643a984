/*
 * Builds a trigger box on an object of its own and fits it to the chassis box. Its enter and exit
 * events set the contact flag, and an enter also sets the turning side. Calling Initialize again
 * reuses the box and its handlers, and refits it.
 */
#include "simulation/car/car_roof_trigger.h"

#include "engine/physics/collider.h"

namespace dravik {

float CarRoofTrigger::SignedDirection(Vec3 from, Vec3 to, Vec3 axis) {
  return glm::dot(axis, glm::cross(from, to)) >= 0 ? 1.0f : -1.0f;
}

void CarRoofTrigger::Initialize(Ref<BoxCollider> chassis) {
  body = chassis;
  if (!roofCollider) {
    auto o = Object::Create("RoofTrigger", OwnerRef());
    roofCollider = o->Add<BoxCollider>();
    roofCollider->SetTrigger(true);
    roofCollider->onTriggerEnter += Bind([this](Ref<Collider> other) { OnEnter(other); });
    roofCollider->onTriggerExit += Bind([this](Ref<Collider>) { onRoof = false; });
  }
  if (!body) return;
  Vec3 size = body->Size();
  roofCollider->SetSize({size.x - 0.1f, 0.2f, size.z - 0.1f});
  const Object& box = body->Owner();
  roofCollider->Owner().SetPositionAndRotation(box.Position() + box.Rotation() * Vec3(0, -size.y * 0.5f, 0), box.Rotation());
  roofCollider->SetEnabled(true);
}

void CarRoofTrigger::OnEnter(Ref<Collider> other) {
  if (!other || !roofCollider) return;
  onRoof = true;
  const Object& o = other->Owner();
  // A volume unrotated and straight ahead at +z gives x × z = −y, hence −1.
  direction = SignedDirection(o.Rotation() * axis::RIGHT, o.Position() - roofCollider->Owner().Position(), axis::UP);
}

void CarRoofTrigger::OnDestroy() {
  if (roofCollider) {
    // The handlers capture this, so they must not outlive the component.
    roofCollider->onTriggerEnter.RemoveOwner(this);
    roofCollider->onTriggerExit.RemoveOwner(this);
  }
}

}  // namespace dravik
