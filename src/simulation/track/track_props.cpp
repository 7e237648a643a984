/*
 * Turns car contacts into prop reactions. Trigger and collision events both pass a car-layer check
 * and then, for a PhysicsProp, meet in React, which stamps the time of the hit, plays particles
 * and sound and acts by reactType. Launch and Collide hand over to task_Sink, which later destroys
 * the object, while Hide leaves it in the scene. A StaticProp stores the speed in Touched and
 * plays its sound from it.
 */
#include "simulation/track/track_props.h"

#include <algorithm>
#include <cmath>

#include "audio/ambience.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_component.h"
#include "toolbox/core/layers.h"

namespace dravik {

namespace {
Vec3 BodyVelocity(const Ref<Rigidbody>& body) { return body ? body->Velocity() : Vec3{0}; }
}  // namespace

void PhysicsProp::Awake() {
  propCollider = Owner().Get<Collider>();
  rigidBody = Owner().Get<Rigidbody>();
  environmentSound = Owner().Get<EnvironmentImpactSounds>();
  renderers = Owner().GetAllInChildren<RenderComponent>(true);
  carLayer = Layers::LayerCar();
  Owner().SetLayer(Layers::LayerObstacles());
  if (propCollider && reactType != ReactType::Undefined) propCollider->SetTrigger(reactType != ReactType::Collide);
  if (propCollider) {
    propCollider->onTriggerEnter += Bind([this](Ref<Collider> other) { OnTrigger(other); });
    propCollider->onCollisionEnter += Bind([this](const Collision& c) { OnCollision(c); });
  }
}

void PhysicsProp::OnDestroy() {
  if (propCollider) {
    propCollider->onTriggerEnter.RemoveOwner(this);
    propCollider->onCollisionEnter.RemoveOwner(this);
  }
}

void PhysicsProp::OnValidate() {
  if (reactType != ReactType::Undefined) return;
  auto collider = Owner().Get<Collider>();
  // The order decides when several conditions hold: hideOnContact beats a solid collider, and a
  // solid collider beats becomeCollider. With none of them the kind stays Undefined.
  if (hideOnContact)
    reactType = ReactType::Hide;
  else if (collider && !collider->IsTrigger())
    reactType = ReactType::Collide;
  else if (becomeCollider)
    reactType = ReactType::Launch;
}

void PhysicsProp::OnTrigger(Ref<Collider> other) {
  if (!other || other->Owner().Layer() != carLayer) return;
  React(other->OwnerRef(), BodyVelocity(other->AttachedBody()));
}

void PhysicsProp::OnCollision(const Collision& c) {
  if (!c.collider || c.collider->Owner().Layer() != carLayer) return;
  // The car's velocity before the contact was solved: after it, a car that hit the prop head on
  // would read as standing still.
  React(c.collider->OwnerRef(), c.relativeVelocity + BodyVelocity(rigidBody));
}

void PhysicsProp::React(Ref<Object> car, Vec3 velocity) {
  // The timestamp doubles as the latch: a second wheel or a second car touching the prop changes
  // nothing.
  if (collideTimestamp) return;
  collideTimestamp = static_cast<float>(Time::Now());
  Vec3 carPosition = car ? car->Position() : Owner().Position();
  if (contactParticles) {
    // Sprayed from the prop along the car's right, upright.
    Vec3 right = car ? car->Right() : axis::RIGHT;
    Vec3 at = contactParticles->Owner().Position();
    Vec3 look = (at + right) - at;
    if (glm::dot(look, look) > 1e-10f) contactParticles->Owner().SetRotation(LookRotation(Normalize(look), axis::UP));
    contactParticles->Play();
  }
  float speed = Magnitude(velocity);
  if (environmentSound) environmentSound->PlayImpactSound(speed);

  if (reactType == ReactType::Launch || reactType == ReactType::Collide) {
    Owner().SetLayer(Layers::LayerObstaclesDynamic());
    // A launched prop was a trigger until now, and a trigger meets no resistance, so under gravity
    // it would drop through the ground.
    if (propCollider) propCollider->SetTrigger(false);
    for (auto& r : renderers)
      if (r) {
        r->SetEnabled(false);
        r->SetEnabled(true);
      }
    if (rigidBody) {
      rigidBody->SetUseGravity(true);
      Vec3 d = Owner().Position() - carPosition;
      d = glm::dot(d, d) < 1e-10f ? Vec3{0} : Normalize(d);
      // The axis is level and square to the line from the car. For a level line, speed 10 and mass
      // 5 give 180 * 10 / 5 = 360; the floor on the mass keeps the division finite.
      rigidBody->AddTorque(glm::cross(d, axis::UP) * 180.0f * speed / std::max(rigidBody->Mass(), 1e-3f));
      if (reactType == ReactType::Launch) {
        rigidBody->SetVelocity(velocity * 1.05f + Vec3{0, 1.5f, 0});
      } else {
        Vec3 along = speed < 1e-5f ? Vec3{0} : velocity / speed;
        // The forward push has length one; only the lift grows with speed, from 1 at speed 12 to
        // its cap of about 1.67 at speed 20.
        rigidBody->AddForce(along + Vec3{0, std::min(speed, 20.0f) * 0.25f / 3, 0}, ForceMode::VelocityChange);
      }
    }
    StartTask(task_Sink());
  } else if (reactType == ReactType::Hide) {
    if (propCollider) propCollider->SetEnabled(false);
    if (visualRoot) visualRoot->SetActive(false);
    if (rigidBody) rigidBody->SetKinematic(true);
  }
}

Task PhysicsProp::task_Sink() {
  // A push given in React may show in the body's velocity only after a physics step; read at once,
  // a prop just hit could pass for one at rest.
  co_await FixedStep{};
  // Waits for the prop to come to rest; one that never does goes LIFETIME_MAX after the hit.
  while (!rigidBody || SqrMagnitude(rigidBody->Velocity()) > 0.05f) {
    // The 0.05 above limits the squared speed, so rest means below about 0.22. A prop without a
    // body never gets there and leaves here, without sinking.
    if (collideTimestamp && static_cast<float>(Time::Now()) - *collideTimestamp > LIFETIME_MAX) {
      Object::Destroy(OwnerRef());
      co_return;
    }
    co_await NextFrame{};
  }
  co_await Seconds{SINK_DELAY};
  // With the collider on, the ground would hold the prop up; kinematic keeps gravity from adding
  // to the steady drop.
  if (propCollider) propCollider->SetEnabled(false);
  if (rigidBody) rigidBody->SetKinematic(true);
  float left = SINK_DISTANCE;
  while (left > 0) {
    // 1.5 metres over 2 seconds is 0.75 a second, so a frame of 0.02 seconds lowers the prop by
    // 0.015.
    float drop = Time::Delta() * (SINK_DISTANCE / SINK_DURATION);
    Vec3 p = (rigidBody ? rigidBody->Position() : Owner().Position()) - Vec3{0, drop, 0};
    if (rigidBody)
      rigidBody->SetPosition(p);
    else
      Owner().SetPosition(p);
    left -= drop;
    co_await NextFrame{};
  }
  Object::Destroy(OwnerRef());
}

void StaticProp::Awake() {
  carLayer = Layers::NameToLayer("Car");
  environmentSound = Owner().Get<EnvironmentImpactSounds>();
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter += Bind([this](Ref<Collider> other) {
      if (other) Touched(other, Magnitude(BodyVelocity(other->AttachedBody())));
    });
    // The approach speed: the car's velocity after the solver may already be spent on the prop.
    collider->onCollisionEnter += Bind([this](const Collision& c) { Touched(c.collider, Magnitude(c.relativeVelocity)); });
  }
}

void StaticProp::OnDestroy() {
  if (auto collider = Owner().Get<Collider>()) {
    collider->onTriggerEnter.RemoveOwner(this);
    collider->onCollisionEnter.RemoveOwner(this);
  }
}

void StaticProp::Touched(Ref<Collider> other, float speed) {
  if (!other || other->Owner().Layer() != carLayer) return;
  // Stored before React, which takes no speed and reads this field.
  impactSpeed = speed;
  React();
}

void StaticProp::React() {
  if (environmentSound) environmentSound->PlayImpactSound(impactSpeed);
}

}  // namespace dravik
