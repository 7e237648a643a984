// Loose scenery that cars hit. A PhysicsProp (cone, barrel, board) reacts to the first car that
// touches it: it is launched, knocked over or hidden, and once it has come to rest it sinks into the
// ground and leaves the scene, so the track never fills up with debris. A StaticProp (rock, arch
// pillar) stays put and only plays its impact sound, every time a car touches it.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace dravik {

class Collider;
class EnvironmentImpactSounds;
class ParticleSystem;
class RenderComponent;
class Rigidbody;
struct Collision;

class PhysicsProp : public Component {
 public:
  enum class ReactType : int { Undefined = 0, Launch = 1, Collide = 2, Hide = 3 };

  static constexpr float LIFETIME_MAX = 20;    // seconds after the hit before a restless prop goes
  static constexpr float SINK_DELAY = 3;       // seconds at rest before sinking
  static constexpr float SINK_DURATION = 2;    // seconds
  static constexpr float SINK_DISTANCE = 1.5f;  // metres

  // Older flags from which the kind is derived while it is Undefined.
  bool hideOnContact = false;
  bool becomeCollider = false;
  ReactType reactType = ReactType::Undefined;
  Ref<ParticleSystem> contactParticles;
  Ref<Object> visualRoot;  // hidden by the Hide kind

  // Fetches the collider, body, impact sounds and renderers, moves the prop to the obstacles layer and
  // makes the collider a trigger (Launch, Hide) or solid (Collide).
  void Awake() override;
  void OnDestroy() override;
  // After the prop's data is edited: an Undefined kind is derived from the older flags.
  void OnValidate();

  // The reaction to a car at `car` moving with `velocity`; only the first call counts.
  void React(Ref<Object> car, Vec3 velocity);

  std::optional<float> CollideTimestamp() const { return collideTimestamp; }
  Ref<Rigidbody> Body() const { return rigidBody; }

 private:
  void OnTrigger(Ref<Collider> other);
  void OnCollision(const Collision& c);
  Task task_Sink();

  std::optional<float> collideTimestamp;
  Ref<Collider> propCollider;
  Ref<Rigidbody> rigidBody;
  std::vector<Ref<RenderComponent>> renderers;
  int carLayer = -1;
  Ref<EnvironmentImpactSounds> environmentSound;
};

class StaticProp : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  // Plays the impact sound at impactSpeed (nothing without impact sounds).
  void React();
  float ImpactSpeed() const { return impactSpeed; }
  // For the touch handlers and tests: a car-layer collider touched the prop at that speed.
  void Touched(Ref<Collider> other, float speed);

 private:
  int carLayer = -1;
  Ref<EnvironmentImpactSounds> environmentSound;
  float impactSpeed = 0;
};

}  // namespace dravik
