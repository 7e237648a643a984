#include "simulation/car/car_colliders.h"

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "simulation/car/car_view.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

void CarColliderSphere::Build(float radius, float drag) {
  collider = Owner().GetOrAdd<SphereCollider>();
  collider->SetRadius(radius);
  collider->SetMaterial({.friction = 0, .restitution = 0, .frictionCombine = Combine::Minimum,
                         .restitutionCombine = Combine::Minimum});
  rigidbody = Owner().GetOrAdd<Rigidbody>();
  rigidbody->SetUseGravity(false);  // cars add their own
  rigidbody->SetFreezeRotation(true);
  rigidbody->SetNeverSleep(true);
  rigidbody->SetContinuousCollision(true);
  rigidbody->SetDrag(drag);
  rigidbody->SetMass(REFERENCE_MASS);
  collider->onCollisionEnter += Bind(&CarColliderSphere::OnContact);
}

void CarColliderSphere::Initialize(bool localPlayer, Ref<Object> rotationSource, Ref<CarColliderBody> body, float mass) {
  isLocalPlayer = localPlayer;
  rotTransform = rotationSource;
  bodyCollider = body;
  if (mass > 0) rigidbody->SetMass(mass);
  if (bodyCollider) bodyCollider->Body()->SetDrag(rigidbody->Drag());
  maxVerticalImpulse = rigidbody->Mass() / REFERENCE_MASS * REFERENCE_MAX_VERTICAL_IMPULSE;
  initialized = true;
}

void CarColliderSphere::SetKinematic(bool value) {
  if (value) {
    rigidbody->SetContinuousCollision(false);
    rigidbody->SetKinematic(true);
  } else {
    rigidbody->SetKinematic(false);
    rigidbody->SetContinuousCollision(true);
  }
  // The hull meets only other hulls and takes the sphere's place each step, so it needs no sweep.
  if (bodyCollider) bodyCollider->Body()->SetKinematic(value);
}

void CarColliderSphere::SetPosition(Vec3 position) {
  rigidbody->SetPosition(position);
  if (bodyCollider) bodyCollider->Body()->SetPosition(position);
}

bool CarColliderSphere::CollidersEnabled() const {
  return collider->Enabled();
}

void CarColliderSphere::SetCollidersEnabled(bool value) {
  collider->SetEnabled(value);
  if (bodyCollider) bodyCollider->SetCollisionsEnabled(value);
}

void CarColliderSphere::OnContact(const Collision& c) {
  if (!initialized) return;
  if (isLocalPlayer && c.impulse.x * c.impulse.x + c.impulse.z * c.impulse.z > IMPACT_LIMIT_SQ && rotTransform)
    if (auto shared = rotTransform->Get<SharedCarLogic>(); shared && shared->Logic() && shared->Logic()->Race())
      shared->Logic()->Race()->OnObstacleHit();
  // No contact may throw the car up harder than the mass allows: cancel the excess.
  if (c.impulse.y > maxVerticalImpulse) rigidbody->AddForce({0, -(c.impulse.y - maxVerticalImpulse), 0}, ForceMode::Impulse);
  // A head-on hit stops the vertical motion.
  if (c.pointCount > 0 && rotTransform) {
    Vec3 heading = rotTransform->Rotation() * axis::RIGHT;
    if (std::abs(Angle(heading, c.points[0].normal) - 180) <= STOP_ANGLE) {
      Vec3 vel = rigidbody->Velocity();
      rigidbody->SetVelocity({vel.x, 0, vel.z});
    }
  }
}

Quat CarColliderBody::RigToBody() { return FromToRotation(axis::RIGHT, axis::FORWARD); }

void CarColliderBody::Build(Vec3 size, float radius) {
  sphereRadius = radius;
  // The hull gets its points before the body joins, since a body must never see an empty hull.
  hull = Owner().GetOrAdd<ConvexHullCollider>();
  hull->SetMaterial({.friction = 0, .restitution = 0, .frictionCombine = Combine::Minimum,
                     .restitutionCombine = Combine::Minimum});
  // The hull's length lies along the heading (x); it sits one sphere radius below the body's origin.
  Vec3 h = size * 0.5f;
  std::vector<Vec3> points;
  for (float x : {-h.z, h.z})
    for (float y : {-h.y, h.y})
      for (float z : {-h.x, h.x}) points.push_back({x, y - sphereRadius, z});
  templatePoints = points;
  hull->SetPoints(std::move(points));
  rigidbody = Owner().GetOrAdd<Rigidbody>();
  rigidbody->SetUseGravity(false);
  rigidbody->SetFreezeRotation(true);
  rigidbody->SetNeverSleep(true);
  rigidbody->SetInterpolation(false);
  hull->onCollisionEnter += Bind(&CarColliderBody::OnEnter);
  hull->onCollisionStay += Bind(&CarColliderBody::OnStay);
  hull->onCollisionExit += Bind(&CarColliderBody::OnExit);
}

void CarColliderBody::Initialize(Ref<SharedCarLogic> shared, Ref<CarColliderSphere> colliderSphere,
                                 const std::string& playerId) {
  owner = shared;
  sphere = colliderSphere;
  Owner().SetName("Collider_" + playerId);
  initialized = true;
}

void CarColliderBody::SetCollisionsEnabled(bool value) { hull->SetEnabled(value); }

bool CarColliderBody::IsCollidingWithPlayer() const {
  for (const auto& [name, contact] : collisions)
    if (contact.otherLogic && contact.otherLogic->Logic() && contact.otherLogic->Logic()->Details().IsLocalPlayer())
      return true;
  return false;
}

Ref<ParticleSystem> CarColliderBody::SparksOf(const std::string& otherName) const {
  auto it = collisions.find(otherName);
  return it == collisions.end() ? Ref<ParticleSystem>() : it->second.particles;
}

// A car without a view (a headless race) has no sparks and pays nothing for them.
void CarColliderBody::MakeSparks() {
  if (sparksMade || !owner) return;
  auto view = owner->View();
  if (!view) return;
  sparksMade = true;
  // A free effect is switched off whole: four per car would otherwise each cost a draw a frame.
  for (int i = 0; i < SPARK_COUNT; ++i)
    if (auto sparks = view->BuildSparks(OwnerRef())) {
      sparks->Owner().SetActive(false);
      freeSystems.push_back(sparks);
    }
  hasSparks = !freeSystems.empty();
}

void CarColliderBody::Start() { StartTask(task_PullSphere()); }

void CarColliderBody::FixedUpdate() {
  EndGoneContacts();
  if (!initialized || !sphere || !owner || !owner->Logic()) return;
  // The body takes the sphere's place, motion and mass for this step, and the turn of the visual
  // chassis (its tilt on slopes and landings) or, headless, the heading of the car.
  TakeViewShape();
  MakeSparks();
  if (rigidbody->Mass() != sphere->Mass()) rigidbody->SetMass(sphere->Mass());
  auto view = owner->View();
  auto rig = view ? view->RigTransform() : Ref<Object>();
  rigidbody->SetPose(sphere->Position(), rig ? rig->Rotation() * RigToBody() : owner->Logic()->Owner().Rotation());
  if (!rigidbody->IsKinematic()) rigidbody->SetVelocity(sphere->Velocity());
}

void CarColliderBody::TakeViewShape() {
  auto view = owner->View();
  if (view == shapedBy) return;
  std::vector<Vec3> outline = view ? view->ColliderPoints() : std::vector<Vec3>();
  // Fewer than four points make no solid: keep the box.
  if (outline.size() < 4) {
    if (shapedBy || !view) hull->SetPoints(templatePoints);
    shapedBy = view;
    return;
  }
  Quat toBody = Inverse(RigToBody());
  for (Vec3& p : outline) p = toBody * p - Vec3(0, sphereRadius, 0);
  hull->SetPoints(std::move(outline));
  shapedBy = view;
}

Task CarColliderBody::task_PullSphere() {
  while (true) {
    co_await FixedStep{};
    if (!initialized || !sphere || rigidbody->IsKinematic() || sphere->IsKinematic()) continue;
    // What the other hulls did to this body moves the sphere, sideways only.
    Vec3 dv = rigidbody->LastStepVelocityChange();
    Vec3 push = rigidbody->LastStepPushOut();
    dv.y = 0;
    push.y = 0;
    if (SqrMagnitude(dv) > 0) sphere->SetVelocity(sphere->Velocity() + dv);
    if (SqrMagnitude(push) > 0) sphere->MoveBy(push);
  }
}

// A contact of a car with sparks is followed only while a spark effect is free for it; one that begins
// with all four lent out gets neither sparks nor the nitro shove until it ends and begins again.
void CarColliderBody::OnEnter(const Collision& c) {
  if (!c.collider) return;
  auto otherBody = c.collider->Owner().Get<CarColliderBody>();
  if (!otherBody) return;
  if (!hasSparks) {
    // Without sparks (a headless car, a view that shows none) the contact is followed for the shove alone.
    collisions[c.collider->Owner().Name()] = {c.collider, otherBody->owner, {}};
    return;
  }
  // A new car under the name of one destroyed mid-contact: that contact ends first.
  if (auto it = collisions.find(c.collider->Owner().Name()); it != collisions.end()) EndContact(it);
  std::erase_if(freeSystems, [](const Ref<ParticleSystem>& p) { return !p; });
  if (freeSystems.empty()) return;
  collisions[c.collider->Owner().Name()] = {c.collider, otherBody->owner, freeSystems.front()};
  freeSystems.front()->Owner().SetActive(true);
  freeSystems.erase(freeSystems.begin());
}

void CarColliderBody::OnStay(const Collision& c) {
  if (!c.collider || !owner) return;
  auto it = collisions.find(c.collider->Owner().Name());
  if (it == collisions.end()) return;
  if (auto& sparks = it->second.particles; sparks && c.pointCount > 0) {
    // At the highest point of the contact, carried from the sphere's frame to where the car is drawn.
    const ContactPoint* top = &c.points[0];
    for (const auto& p : c.Points())
      if (p.point.y > top->point.y) top = &p;
    auto view = owner->View();
    Vec3 at = view && sphere ? view->VisualPoint(top->point, sphere->Position()) : top->point;
    sparks->Owner().SetPosition(at);
    bool fast = SqrMagnitude(rigidbody->Velocity()) > COLLISION_MIN_VELOCITY_SQ;
    if (fast && !sparks->IsPlaying())
      sparks->Play();
    else if (!fast && sparks->IsPlaying())
      sparks->Stop();
  }
  if (!it->second.otherLogic) return;
  auto self = owner->Logic();
  auto other = it->second.otherLogic->Logic();
  if (!self || !other) return;
  // A car burning nitro shoves a grounded neighbour that does not.
  if (self->IsNitroing() && !other->IsNitroing() && !other->Airborne())
    other->ForceMove(other->LaneOffset() - self->LaneOffset());
}

void CarColliderBody::OnExit(const Collision& c) {
  if (!c.collider) {
    EndGoneContacts();
    return;
  }
  auto it = collisions.find(c.collider->Owner().Name());
  if (it != collisions.end()) EndContact(it);
}

void CarColliderBody::EndContact(std::map<std::string, CarCollision>::iterator it) {
  if (auto sparks = it->second.particles) {
    sparks->Stop(true, true);
    sparks->Owner().SetActive(false);
    freeSystems.push_back(sparks);
  }
  collisions.erase(it);
}

void CarColliderBody::EndGoneContacts() {
  for (auto it = collisions.begin(); it != collisions.end();) {
    auto next = std::next(it);
    if (!it->second.other) EndContact(it);
    it = next;
  }
}

}  // namespace dravik
