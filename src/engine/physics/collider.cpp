#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/physics/native.h"
#include "engine/physics/rigidbody.h"

namespace dravik {
namespace {
std::atomic<uint64_t> lastColliderId{0};
}  // namespace

// By separating axes: the box's three, the triangle's plane and the nine crossings of their edges.
// Along an axis crossed with an edge, that edge's two ends project to one value, so each such test
// needs two projections.
bool TriangleMeetsBox(const btVector3* triangle, const btVector3& centre, const btVector3& half) {
  const btScalar ax = triangle[0].x() - centre.x(), ay = triangle[0].y() - centre.y(), az = triangle[0].z() - centre.z();
  const btScalar bx = triangle[1].x() - centre.x(), by = triangle[1].y() - centre.y(), bz = triangle[1].z() - centre.z();
  const btScalar cx = triangle[2].x() - centre.x(), cy = triangle[2].y() - centre.y(), cz = triangle[2].z() - centre.z();
  const btScalar hx = half.x(), hy = half.y(), hz = half.z();
  auto apart = [](btScalar p, btScalar q, btScalar r) { return std::min(p, q) > r || std::max(p, q) < -r; };
  auto apart3 = [](btScalar p, btScalar q, btScalar s, btScalar r) {
    return std::min(p, std::min(q, s)) > r || std::max(p, std::max(q, s)) < -r;
  };
  if (apart3(ax, bx, cx, hx) || apart3(ay, by, cy, hy) || apart3(az, bz, cz, hz)) return false;

  // Each edge, from its first corner to the next, with the corner off the edge.
  struct Edge {
    btScalar x, y, z;       // direction
    btScalar px, py, pz;    // a corner on it
    btScalar ox, oy, oz;    // the corner off it
  };
  const Edge edges[3] = {{bx - ax, by - ay, bz - az, ax, ay, az, cx, cy, cz},
                         {cx - bx, cy - by, cz - bz, bx, by, bz, ax, ay, az},
                         {ax - cx, ay - cy, az - cz, cx, cy, cz, bx, by, bz}};
  // Up crossed with each edge first, (z, 0, -x): seen from above, a long triangle on the ground
  // passes beside a box mostly there.
  for (const Edge& e : edges)
    if (apart(e.z * e.px - e.x * e.pz, e.z * e.ox - e.x * e.oz, hx * std::abs(e.z) + hz * std::abs(e.x))) return false;
  for (const Edge& e : edges) {
    // x crossed with the edge: (0, -z, y).
    if (apart(e.y * e.pz - e.z * e.py, e.y * e.oz - e.z * e.oy, hy * std::abs(e.z) + hz * std::abs(e.y))) return false;
    // z crossed with it: (-y, x, 0).
    if (apart(e.x * e.py - e.y * e.px, e.x * e.oy - e.y * e.ox, hx * std::abs(e.y) + hy * std::abs(e.x))) return false;
  }
  // The plane.
  const Edge& u = edges[0];
  const Edge& w = edges[1];
  btScalar nx = u.y * w.z - u.z * w.y, ny = u.z * w.x - u.x * w.z, nz = u.x * w.y - u.y * w.x;
  btScalar d = nx * ax + ny * ay + nz * az;
  return std::abs(d) <= hx * std::abs(nx) + hy * std::abs(ny) + hz * std::abs(nz);
}

namespace {

// A mesh whose tree hands a contact test only the triangles that come near the other shape. The tree
// matches a triangle by its bounds, and a road triangle spans the road's whole width: on a diagonal
// heading its bounds cover a dozen metres beside a car. Each triangle the tree passes is checked
// against the query box, widened by more than the solver's contact distance (a fiftieth of a shape's
// size), so a triangle left out is one that would have given no contact. Rays and sweeps walk the
// tree by other paths and see every triangle as before.
class NearTriangleMesh final : public btBvhTriangleMeshShape {
 public:
  explicit NearTriangleMesh(btStridingMeshInterface* arrays) : btBvhTriangleMeshShape(arrays, true) {}

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    if (!filtering) {
      btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
      return;
    }
    struct Near final : btTriangleCallback {
      Near(btTriangleCallback& inner, const btVector3& centre, const btVector3& half) : inner(inner), centre(centre), half(half) {}
      void processTriangle(btVector3* triangle, int part, int index) override {
        if (TriangleMeetsBox(triangle, centre, half)) inner.processTriangle(triangle, part, index);
      }
      btTriangleCallback& inner;
      btVector3 centre, half;
    };
    btVector3 half = (aabbMax - aabbMin) * btScalar(0.5);
    btScalar widen = NEAR_SLACK + NEAR_SHARE * half.length();
    Near near(*callback, (aabbMin + aabbMax) * btScalar(0.5), half + btVector3(widen, widen, widen));
    btBvhTriangleMeshShape::processAllTriangles(&near, aabbMin, aabbMax);
  }

  // Off while the inner edges are worked out: that walk wants every neighbour the bounds find.
  bool filtering = false;

 private:
  static constexpr btScalar NEAR_SLACK = 0.05f, NEAR_SHARE = 0.04f;  // metres; share of the box's half diagonal
};

}  // namespace

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(Normalize(rotation)), ToBt(position)); }

ColliderNative::ColliderNative() = default;
ColliderNative::~ColliderNative() = default;

// ---- Shapes ----

void ShapeBuilder::Sphere(float radius) { target.shape = std::make_unique<btSphereShape>(std::max(radius, 0.001f)); }

void ShapeBuilder::Box(Vec3 halfExtents) {
  target.shape = std::make_unique<btBoxShape>(ToBt(glm::max(halfExtents, Vec3(0.001f))));
}

void ShapeBuilder::Capsule(float radius, float height) {
  radius = std::max(radius, 0.001f);
  target.shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
}

void ShapeBuilder::Mesh(const std::shared_ptr<const MeshShape>& mesh) {
  if (!mesh || mesh->indices.size() < 3) return;  // nothing to collide with
  target.mesh = mesh;
  auto arrays = std::make_unique<btTriangleIndexVertexArray>();
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(uint32_t);
  part.m_numVertices = static_cast<int>(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  arrays->addIndexedMesh(part, PHY_INTEGER);
  auto shape = std::make_unique<NearTriangleMesh>(arrays.get());
  // Smooths inner edges: without it a fast body hops at every seam between two triangles.
  target.edgeInfo = std::make_unique<btTriangleInfoMap>();
  btGenerateInternalEdgeInfo(shape.get(), target.edgeInfo.get());
  shape->filtering = true;
  target.meshArrays = std::move(arrays);
  target.shape = std::move(shape);
}

void ShapeBuilder::Hull(const std::vector<Vec3>& points) {
  if (points.empty()) return;
  auto hull = std::make_unique<btConvexHullShape>();
  for (Vec3 p : points) hull->addPoint(ToBt(p), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  target.shape = std::move(hull);
}

// ---- Collider ----

Collider::Collider() : id(++lastColliderId) {}

Collider::~Collider() = default;

Ref<Rigidbody> Collider::AttachedBody() const {
  auto body = Get<Rigidbody>();
  return body && body->physics ? body : Ref<Rigidbody>();
}

void Collider::OnEnable() { PhysicsWorld::Get().Attach(*this); }

void Collider::OnDisable() {
  if (physics) physics->Detach(*this);
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  if (physics) physics->EndPairsOf(*this);  // a contact becomes an overlap, or the other way round
  trigger = value;
  if (physics) physics->Rebuild(Owner());
}

void Collider::ShapeChanged() {
  if (physics) physics->Rebuild(Owner());
}

void SphereCollider::SetRadius(float metres) {
  radius = metres;
  ShapeChanged();
}

void SphereCollider::BuildShape(ShapeBuilder& builder) const { builder.Sphere(radius); }

void BoxCollider::SetSize(Vec3 metres) {
  size = metres;
  ShapeChanged();
}

void BoxCollider::BuildShape(ShapeBuilder& builder) const { builder.Box(size * 0.5f); }

void CapsuleCollider::SetSize(float radiusMetres, float heightMetres) {
  radius = radiusMetres;
  height = heightMetres;
  ShapeChanged();
}

void CapsuleCollider::BuildShape(ShapeBuilder& builder) const { builder.Capsule(radius, height); }

void MeshCollider::SetMesh(MeshShape value) {
  if (value.indices.size() % 3 != 0) throw EngineError("mesh collider: the index count is not a multiple of 3");
  for (uint32_t i : value.indices)
    if (i >= value.vertices.size()) throw EngineError(fmt::format("mesh collider: index {} is past the vertices", i));
  if (!value.uv2.empty() && value.uv2.size() != value.vertices.size())
    throw EngineError("mesh collider: uv2 needs one coordinate per vertex");
  mesh = std::make_shared<const MeshShape>(std::move(value));
  ShapeChanged();
}

void MeshCollider::BuildShape(ShapeBuilder& builder) const { builder.Mesh(mesh); }

void ConvexHullCollider::SetPoints(std::vector<Vec3> value) {
  points = std::move(value);
  ShapeChanged();
}

void ConvexHullCollider::BuildShape(ShapeBuilder& builder) const { builder.Hull(points); }

}  // namespace dravik
