/*
 * Serves each call by one of two routes: with a native Bullet body it reads or writes that body,
 * without one it falls back to the owner's transform or the stored velocities. Teleports and
 * velocity changes reach the body at once, while moves, forces and torques only gather in the
 * pending fields until a step. Settings that the body is built from are stored first and then
 * applied through the world's Rebuild.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/native.h"

namespace dravik {
namespace {
// Bullet keeps the orientation as a matrix, so the quaternion is derived from it and normalized to
// shed rounding. Its sign may differ from the quaternion that was set, though the rotation is the
// same.
Quat BodyRotation(const btRigidBody& body) { return Normalize(FromBt(body.getWorldTransform().getRotation())); }
}  // namespace

BodyNative::BodyNative() = default;
BodyNative::~BodyNative() = default;

// Constructor and destructor are defined here because the header only forward-declares BodyNative,
// and unique_ptr needs the complete type to delete it.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Get().Attach(*this); }

void Rigidbody::OnDisable() {
  if (physics) physics->Detach(*this);
}

// The floor keeps AddForce from dividing by zero, and Bullet treats a mass of 0 as a static body.
// SetMass(0) therefore gives 0.0001 kg.
void Rigidbody::SetMass(float kilograms) {
  mass = std::max(kilograms, 1e-4f);
  if (physics) physics->Rebuild(Owner());
}

void Rigidbody::SetKinematic(bool value) {
  // Setting the same value again costs no rebuild here, unlike in the other setters.
  if (kinematic == value) return;
  kinematic = value;
  if (physics) physics->Rebuild(Owner());
}

void Rigidbody::SetFreezeRotation(bool value) {
  freezeRotation = value;
  if (physics) physics->Rebuild(Owner());
}

void Rigidbody::SetNeverSleep(bool value) {
  neverSleep = value;
  if (physics) physics->Rebuild(Owner());
}

void Rigidbody::SetContinuousCollision(bool value) {
  continuous = value;
  if (physics) physics->Rebuild(Owner());
}

Vec3 Rigidbody::Position() const { return native ? FromBt(native->body->getWorldTransform().getOrigin()) : Owner().Position(); }

Quat Rigidbody::Rotation() const { return native ? BodyRotation(*native->body) : Owner().Rotation(); }

void Rigidbody::SetPosition(Vec3 position) {
  // A move asked for earlier would otherwise carry the body away from the new place at the next
  // step. A pending rotation stays in force.
  pendingPosition.reset();
  if (!native) {
    Owner().SetPosition(position);
    return;
  }
  btRigidBody& b = *native->body;
  btTransform t = b.getWorldTransform();
  t.setOrigin(ToBt(position));
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);  // no sweep from the old place
  b.activate(true);
  // Equal poses leave drawing nothing to blend between. The next line shows the new pose on the
  // transform without waiting for a step.
  currentPose = previousPose = {position, BodyRotation(b)};
  Owner().SetPositionAndRotation(currentPose.position, currentPose.rotation);
  physics->MovedBetweenSteps(*this);
}

void Rigidbody::SetRotation(Quat rotation) {
  pendingRotation.reset();
  if (!native) {
    Owner().SetRotation(rotation);
    return;
  }
  btRigidBody& b = *native->body;
  btTransform t = b.getWorldTransform();
  t.setRotation(ToBt(Normalize(rotation)));
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);
  b.activate(true);
  // The position is copied into both poses as well, so turning a body also ends a position blend
  // in progress.
  currentPose = previousPose = {currentPose.position, BodyRotation(b)};
  Owner().SetPositionAndRotation(currentPose.position, currentPose.rotation);
  physics->MovedBetweenSteps(*this);
}

void Rigidbody::SetPose(Vec3 position, Quat rotation) {
  pendingPosition.reset();
  pendingRotation.reset();
  if (!native) {
    Owner().SetPositionAndRotation(position, rotation);
    return;
  }
  btRigidBody& b = *native->body;
  btTransform t(ToBt(Normalize(rotation)), ToBt(position));
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);
  b.activate(true);
  currentPose = previousPose = {position, BodyRotation(b)};
  Owner().SetPositionAndRotation(currentPose.position, currentPose.rotation);
  physics->MovedBetweenSteps(*this);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (native) pendingPosition = position;
  else Owner().SetPosition(position);
}

// Offsets build on the pending target, or on the present position if there is none. From x = 2,
// two calls with 1 give targets 3 and then 4. A later MovePosition replaces the sum.
void Rigidbody::MoveBy(Vec3 offset) {
  if (native) pendingPosition = pendingPosition.value_or(Position()) + offset;
  else Owner().SetPosition(Owner().Position() + offset);
}

void Rigidbody::MoveRotation(Quat rotation) {
  if (native) pendingRotation = Normalize(rotation);
  else Owner().SetRotation(rotation);
}

Vec3 Rigidbody::Velocity() const { return native ? FromBt(native->body->getLinearVelocity()) : storedVelocity; }

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
  if (!native) {
    storedVelocity = metresPerSecond;
    return;
  }
  // A kinematic body with a native ignores the call, whereas without a native the value is stored
  // whatever the kind.
  if (kinematic) return;
  native->body->setLinearVelocity(ToBt(metresPerSecond));
  // Only a non-zero velocity wakes the body, so stopping one that sleeps leaves it asleep.
  if (SqrMagnitude(metresPerSecond) > 0) native->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return native ? FromBt(native->body->getAngularVelocity()) * RAD2DEG : storedAngular;
}

void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
  if (!native) {
    storedAngular = degreesPerSecond;
    return;
  }
  if (kinematic) return;
  native->body->setAngularVelocity(ToBt(degreesPerSecond * DEG2RAD));
  if (SqrMagnitude(degreesPerSecond) > 0) native->body->activate(true);
}

// Mass is divided out at the time of the call, so a later SetMass does not rescale what is already
// summed. With mass 2, a Force of 10 adds 5 m/s² and an Impulse of 10 adds 5 m/s.
void Rigidbody::AddForce(Vec3 value, ForceMode mode) {
  if (kinematic) return;  // or a long countdown piles up a launch
  switch (mode) {
    case ForceMode::Force: pendingAcceleration += value / mass; break;
    case ForceMode::Acceleration: pendingAcceleration += value; break;
    case ForceMode::Impulse: pendingVelocityChange += value / mass; break;
    case ForceMode::VelocityChange: pendingVelocityChange += value; break;
  }
}

// Torques stay undivided, in sums of their own, because their effect depends on the body's
// inertia, which is not at hand here. The mass-free modes are converted to radians at once.
void Rigidbody::AddTorque(Vec3 value, ForceMode mode) {
  if (kinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque += value; break;
    case ForceMode::Acceleration: pendingAngularAcceleration += value * DEG2RAD; break;
    case ForceMode::Impulse: pendingTorqueImpulse += value; break;
    case ForceMode::VelocityChange: pendingAngularChange += value * DEG2RAD; break;
  }
}

// Without a native body the answer is false. Bullet still counts a body that merely wants to sleep
// as active.
bool Rigidbody::IsSleeping() const { return native && !native->body->isActive(); }

void Rigidbody::WakeUp() {
  if (native) native->body->activate(true);
}

}  // namespace dravik
