// A car's two bodies. The sphere rolls on the ground and carries every force of the simulation; the
// body is a convex hull that touches only other cars' bodies. The body follows the sphere: before each
// physics step it takes the sphere's position, velocity and mass, and after it hands its horizontal
// contact velocity change and push-out back to the sphere, so cars shove each other through their hulls.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace dravik {

class CarColliderBody;
class CarView;
class ParticleSystem;
class SharedCarLogic;

class CarColliderSphere final : public Component {
 public:
  static constexpr float REFERENCE_MASS = 25, REFERENCE_MAX_VERTICAL_IMPULSE = 275, STOP_ANGLE = 45;
  // A sideways contact impulse above 500 (squared here) is a hit the local player feels.
  static constexpr float IMPACT_LIMIT_SQ = 250000;

  // Builds a sphere of this radius and drag on the object (friction 0, rotation locked, continuous).
  void Build(float radius, float drag);
  void Initialize(bool localPlayer, Ref<Object> rotationSource, Ref<CarColliderBody> body, float mass);

  void SetKinematic(bool value);
  bool IsKinematic() const { return rigidbody->IsKinematic(); }
  void AddForce(Vec3 force, ForceMode mode) { rigidbody->AddForce(force, mode); }
  void SetPosition(Vec3 position);
  // Shifts the sphere at the next step; the moves asked for in one step add up.
  void MoveBy(Vec3 offset) { rigidbody->MoveBy(offset); }
  void SetVelocity(Vec3 velocity) { rigidbody->SetVelocity(velocity); }
  void SetDrag(float drag) { rigidbody->SetDrag(drag); }
  Vec3 Position() const { return rigidbody->Position(); }
  Vec3 Velocity() const { return rigidbody->Velocity(); }
  float Drag() const { return rigidbody->Drag(); }
  float Radius() const { return collider->Radius(); }
  float Mass() const { return rigidbody->Mass(); }
  bool CollidersEnabled() const;
  void SetCollidersEnabled(bool value);
  Ref<Rigidbody> Body() const { return rigidbody; }
  Ref<SphereCollider> Collider() const { return collider; }

 private:
  void OnContact(const Collision& c);

  Ref<Rigidbody> rigidbody;
  Ref<SphereCollider> collider;
  Ref<CarColliderBody> bodyCollider;
  Ref<Object> rotTransform;
  float maxVerticalImpulse = REFERENCE_MAX_VERTICAL_IMPULSE;
  bool isLocalPlayer = false;
  bool initialized = false;
};

class CarColliderBody final : public Component {
 public:
  // Sparks play at a contact while this car moves faster than 10 m/s (squared here).
  static constexpr float COLLISION_MIN_VELOCITY_SQ = 100;
  static constexpr int SPARK_COUNT = 4;

  // Runs after the cars' steps, just before physics.
  int ExecutionOrder() const override { return 9000; }

  // Builds the hull (width × height × length, the length along the heading) on the object.
  void Build(Vec3 size, float sphereRadius);
  void Initialize(Ref<SharedCarLogic> owner, Ref<CarColliderSphere> sphere, const std::string& playerId);
  void SetCollisionsEnabled(bool value);
  bool IsColliding() const { return !collisions.empty(); }
  // One of the touching cars is the local player's.
  bool IsCollidingWithPlayer() const;
  // The spark effects no contact holds; the pool is made when the car's view is first set.
  size_t FreeSparks() const { return freeSystems.size(); }
  // The spark effect lent to the contact with this other body (its object's name), or none.
  Ref<ParticleSystem> SparksOf(const std::string& otherName) const;
  Ref<Rigidbody> Body() const { return rigidbody; }
  Ref<ConvexHullCollider> Hull() const { return hull; }

  // The body's frame has the heading along +x, the visual rig's along +z: this turns one into the other.
  static Quat RigToBody();

  void Start() override;
  void FixedUpdate() override;

 private:
  Task task_PullSphere();
  // The hull of the car's view when one is set, else the template's box; rebuilt when the view changes.
  void TakeViewShape();
  void OnEnter(const Collision& c);
  void OnStay(const Collision& c);
  void OnExit(const Collision& c);

  Ref<Rigidbody> rigidbody;
  Ref<ConvexHullCollider> hull;
  Ref<SharedCarLogic> owner;
  Ref<CarColliderSphere> sphere;
  // Four copies of the view's spark effect, once it has one.
  void MakeSparks();
  struct CarCollision {
    Ref<Collider> other;  // the other car's hull
    Ref<SharedCarLogic> otherLogic;
    Ref<ParticleSystem> particles;  // the spark effect lent to this contact
  };
  // The touching cars, by the other body's object name ("Collider_" and the racer's id).
  std::map<std::string, CarCollision> collisions;
  // Ends the contact: its spark stops and goes back to the pool.
  void EndContact(std::map<std::string, CarCollision>::iterator it);
  // Ends the contacts whose other collider is gone (its car destroyed mid-contact): the exit that
  // follows such a removal no longer says which car it was.
  void EndGoneContacts();
  std::vector<Ref<ParticleSystem>> freeSystems;
  bool sparksMade = false, hasSparks = false;
  std::vector<Vec3> templatePoints;
  Ref<CarView> shapedBy;  // the view whose outline the hull has; empty for the template box
  float sphereRadius = 0;
  bool initialized = false;
};

}  // namespace dravik
