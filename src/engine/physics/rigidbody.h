// A body that physics moves: dynamic (forces, gravity, contacts) or kinematic (moved by code, pushing
// dynamic bodies aside). Its shape is a collider on the same object. Its pose belongs to physics: the
// object's transform shows it (interpolated between steps when drawn), writing the transform or
// turning a parent does not move the body; use SetPosition, MovePosition and their kin.
//
// Each fixed step integrates v = (v + a·dt) × max(0, 1 − drag·dt), where a sums gravity and the
// accelerations added since the last step, then solves contacts, then moves the body.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dravik {

class Collider;
class PhysicsWorld;
struct BodyNative;

enum class ForceMode {
  Force,           // newtons, for the next step
  Acceleration,    // m/s², mass-free, for the next step
  Impulse,         // N·s: the next step changes velocity by J / mass
  VelocityChange,  // m/s, at the next step
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Settings; each may change at run time.
  float Mass() const { return mass; }
  void SetMass(float kilograms);
  bool IsKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  float Drag() const { return drag; }  // per second; may pass 1
  void SetDrag(float value) { drag = value; }
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value) { angularDrag = value; }
  bool UsesGravity() const { return useGravity; }
  void SetUseGravity(bool value) { useGravity = value; }
  bool FreezesRotation() const { return freezeRotation; }
  void SetFreezeRotation(bool value);
  bool NeverSleeps() const { return neverSleep; }
  void SetNeverSleep(bool value);
  // Sweeps a sphere along each step's motion so that a fast body cannot pass through thin walls.
  bool ContinuousCollision() const { return continuous; }
  void SetContinuousCollision(bool value);
  // Draw the body between its last two steps' poses (on by default), else at its last step's pose.
  bool Interpolates() const { return interpolate; }
  void SetInterpolation(bool value) { interpolate = value; }

  // The physics pose, as of the last step or teleport (not the drawn one).
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleports: the body is there at once, with no sweep and no blend in drawing. Triggers it leaves
  // report their exits after the next step.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  // Both at once, with one update of the body's bounds.
  void SetPose(Vec3 position, Quat rotation);
  // Dynamic: shifts the body at the next step, keeping its velocity. Kinematic: moves it there during
  // the next step, pushing what lies in the way.
  void MovePosition(Vec3 position);
  // Shifts the body by this much at the next step, on top of any move already asked for it, so that
  // two callers nudging one body in the same step both take effect.
  void MoveBy(Vec3 offset);
  void MoveRotation(Quat rotation);

  // Velocity in m/s; setting it acts at once. Angular velocity is in degrees per second.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 metresPerSecond);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 degreesPerSecond);
  // Summed until the next step; Velocity() shows nothing of them before it. Ignored on a kinematic body.
  void AddForce(Vec3 value, ForceMode mode = ForceMode::Force);
  // Torque in N·m (or angular acceleration in degrees/s² for Acceleration, change in degrees/s for
  // VelocityChange).
  void AddTorque(Vec3 value, ForceMode mode = ForceMode::Force);

  // What the last step's contacts did: the change of velocity they caused (m/s), and how far they
  // pushed the body out beyond its velocity's motion (metres).
  Vec3 LastStepVelocityChange() const { return lastVelocityChange; }
  Vec3 LastStepPushOut() const { return lastPushOut; }

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend struct PhysicsInternals;

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  bool neverSleep = false;
  bool continuous = false;
  bool interpolate = true;

  // Held while the body is out of a physics world, and read when it joins one.
  Vec3 storedVelocity{0};
  Vec3 storedAngular{0};  // degrees per second

  // Summed until the next step.
  Vec3 pendingAcceleration{0};
  Vec3 pendingVelocityChange{0};
  Vec3 pendingTorque{0};               // N·m
  Vec3 pendingTorqueImpulse{0};        // N·m·s
  Vec3 pendingAngularAcceleration{0};  // radians/s²
  Vec3 pendingAngularChange{0};        // radians/s
  std::optional<Vec3> pendingPosition;
  std::optional<Quat> pendingRotation;

  // Poses of the last two steps, for drawing.
  Pose previousPose;
  Pose currentPose;
  Vec3 velocityBeforeSolve{0};
  Vec3 positionBeforeStep{0};
  Vec3 lastVelocityChange{0};
  Vec3 lastPushOut{0};

  PhysicsWorld* physics = nullptr;
  std::unique_ptr<BodyNative> native;
};

}  // namespace dravik
