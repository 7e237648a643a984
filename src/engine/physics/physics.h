// Physics on a rigid-body solver. A PhysicsWorld is an engine system: each fixed step, after the
// components' FixedUpdate, it moves transform-driven colliders, takes one solver step of exactly the
// fixed delta (no sub-steps), writes the bodies' poses, then delivers trigger and contact events.
// After the frame's fixed steps it writes the interpolated poses that drawing shows.
//
// The Physics functions act on the current physics world: settings (gravity, which layers meet) and
// queries (rays, sphere casts, overlaps). Queries see colliders where the last step left them.
//
// The car's body, a convex hull that touches no ground and follows the sphere, is built from these
// pieces: a dynamic Rigidbody with a ConvexHullCollider on its own layer, whose velocity is set before
// each step (SetPosition / SetVelocity in FixedUpdate) and whose LastStepVelocityChange() and
// LastStepPushOut() are read after it (in a FixedStep wait or a contact event).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace dravik {

class Collider;
class Rigidbody;
struct PhysicsNative;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};  // faces the ray's origin
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> body;     // the collider's body, if any
  int triangleIndex = -1;  // on a mesh collider
  Vec2 uv2{0};             // on a mesh collider with second texture coordinates
};

class PhysicsWorld final : public EngineSystem {
 public:
  // Joins the world's systems and becomes the current physics world. Destroy it before the World.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current physics world; throws EngineError when there is none.
  static PhysicsWorld& Get();
  static bool Exists();

  void FixedStep(float dt) override;
  void BeginFrame() override;
  void AfterFixedSteps() override;

  // World gravity in m/s², for bodies that use gravity. Default (0, −9.81, 0).
  Vec3 Gravity() const { return gravity; }
  void SetGravity(Vec3 value) { gravity = value; }

  // Whether objects on these two layers meet (both ways). All pairs meet by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                    bool includeTriggers) const;
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                     int maxHits, bool includeTriggers) const;
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       uint32_t layerMask, bool includeTriggers) const;
  std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                           bool includeTriggers) const;

  // Seconds of the last solver step, for measurement.
  double LastStepSeconds() const { return lastStepSeconds; }
  uint64_t StepCount() const { return stepCount; }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Pair;

  void Attach(Collider& c);
  void Detach(Collider& c);
  void Attach(Rigidbody& b);
  void Detach(Rigidbody& b);
  // Rebuilds what physics holds for an object after a collider or body changed.
  void Rebuild(Object& o);
  void AddNative(Collider& c);
  void RemoveNative(Collider& c, bool endPairs);
  void Refilter(Collider& c);
  void EndPairsOf(const Collider& c);
  // A teleport: the broadphase learns the new place at once, so that queries find it.
  void MovedBetweenSteps(Rigidbody& b);
  void ConfigureBody(Rigidbody& b, Collider* shape);

  void PrepareBodies(float dt);
  void SyncMovedColliders();
  void FinishBodies(float dt);
  void GatherPairs();
  void DeliverEvents();

  World& world;
  PhysicsWorld* previous = nullptr;
  std::unique_ptr<PhysicsNative> native;
  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, Layers::COUNT> layerMatrix{};
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<Rigidbody>> bodies;
  uint64_t nextId = 1;
  double lastStepSeconds = 0;
  uint64_t stepCount = 0;
};

namespace Physics {

inline constexpr float MAX_RAY_DISTANCE = 100000;  // metres; longer rays are cut to this

Vec3 Gravity();
void SetGravity(Vec3 metresPerSecondSquared);
void SetLayerCollision(int a, int b, bool collide);
bool LayersCollide(int a, int b);

// The nearest hit, skipping triggers unless asked.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = MAX_RAY_DISTANCE,
                                  uint32_t layerMask = Layers::ALL, bool includeTriggers = false);
// Up to maxHits hits, one per collider, nearest first.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = MAX_RAY_DISTANCE,
                                   uint32_t layerMask = Layers::ALL, int maxHits = 10, bool includeTriggers = false);
// The first thing a sphere swept along the ray meets; distance is how far its centre travelled.
std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = MAX_RAY_DISTANCE,
                                     uint32_t layerMask = Layers::ALL, bool includeTriggers = false);
// Every collider that overlaps the sphere.
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = Layers::ALL,
                                         bool includeTriggers = false);

}  // namespace Physics
}  // namespace dravik
