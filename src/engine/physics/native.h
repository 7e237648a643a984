// Internal to the physics .cpp files: what each collider, body and world holds in the solver. Only
// forward declarations here; the solver's headers stay in the .cpp files.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btEmptyShape;
class btTriangleCallback;
class btVector3;
class btQuaternion;
class btTransform;

namespace dravik {

// Read from the solver's objects (their user pointer) during a step and in queries.
struct ColliderLink {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  uint64_t id = 0;
};

struct ColliderNative {
  ColliderNative();
  ~ColliderNative();

  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::unique_ptr<btTriangleInfoMap> edgeInfo;
  std::shared_ptr<const MeshShape> mesh;  // kept for the arrays above and for uv2
  std::unique_ptr<btCollisionShape> shape;
  // A collider that has no body is its own solver object; one in a body points at the body's.
  std::unique_ptr<btCollisionObject> object;
  btCollisionObject* inWorld = nullptr;  // the object the collider is part of, when added
  ColliderLink link;
  Vec3 builtScale{1};
  uint64_t transformVersion = 0;
  int layer = -1;
};

struct BodyNative {
  BodyNative();
  ~BodyNative();

  std::unique_ptr<btRigidBody> body;
  Ref<Collider> collider;  // the shape; none gives an empty shape
  ColliderLink link;
  float sweepRadius = 0;   // continuous collision: the shape's bounding radius
  bool restingPose = false;  // asleep when its pose was last read after a step
  int layer = -1;
  // The pose last written to the body's object, and the object's transform version just after.
  Pose shown;
  uint64_t shownVersion = 0;
  bool hasShown = false;
};

struct PhysicsNative {
  PhysicsNative();
  ~PhysicsNative();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btEmptyShape> emptyShape;

  // Collider pairs that touched or overlapped at the last step, sorted by their ids (lower first);
  // kept in one list, so that pairs beginning and ending step after step reuse its storage.
  struct Pair {
    uint64_t first = 0, second = 0;  // the ids of a and b
    Ref<Collider> a, b;
    bool trigger = false;
    uint64_t seenAt = 0;    // step count when last found touching
    bool reported = false;  // its begin has been sent
    bool resting = false;   // neither object was awake when last found
    Collision forA, forB;
  };
  std::vector<Pair> pairs;
  std::vector<size_t> pairHints;  // by manifold: where its pair stood in the list at the last step

  enum class Kind { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerExit };
  struct Pending {
    Kind kind;
    Ref<Collider> receiver;
    Collision collision;
  };
  std::vector<Pending> events;  // delivered after the next step
  std::vector<Pending> delivering;  // the events being delivered; kept to reuse its storage
};

// Reads the private state of colliders and bodies for the physics .cpp files.
struct PhysicsInternals {
  static const ColliderNative* Native(const Collider& c) { return c.native.get(); }
  static Vec3 VelocityBeforeSolve(const Rigidbody& b) { return b.velocityBeforeSolve; }
};

// Builds a collider's solver shape: each collider calls one of these from BuildShape.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(ColliderNative& target) : target(target) {}
  void Sphere(float radius);
  void Box(Vec3 halfExtents);
  void Capsule(float radius, float height);
  void Mesh(const std::shared_ptr<const MeshShape>& mesh);
  void Hull(const std::vector<Vec3>& points);

 private:
  ColliderNative& target;
};

// Whether a triangle (three corners) meets a box given by its centre and half extents.
bool TriangleMeetsBox(const btVector3* triangle, const btVector3& centre, const btVector3& half);
// The squared distance from a point to the nearest point of a triangle (three corners).
float SquaredDistanceToTriangle(const btVector3& point, const btVector3* triangle);
// Every triangle of a mesh whose leaf in the mesh's tree meets the box, in the tree's order (no
// closer look at each triangle's place).
void ProcessMeshTriangles(const btCollisionShape& mesh, btTriangleCallback& callback, const btVector3& aabbMin,
                          const btVector3& aabbMax);
// Spheres meet meshes through an algorithm that hands them only the triangles within their reach.
void UseSphereMeshContacts(btCollisionDispatcher& dispatcher);

btVector3 ToBt(Vec3 v);
btQuaternion ToBt(Quat q);
Vec3 FromBt(const btVector3& v);
Quat FromBt(const btQuaternion& q);
btTransform ToBt(Vec3 position, Quat rotation);

}  // namespace dravik
