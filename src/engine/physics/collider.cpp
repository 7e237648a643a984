#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <atomic>

#include "engine/core/errors.h"
#include "engine/physics/native.h"
#include "engine/physics/rigidbody.h"

namespace dravik {
namespace {
std::atomic<uint64_t> lastColliderId{0};
}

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
  auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
  // Smooths inner edges: without it a fast body hops at every seam between two triangles.
  target.edgeInfo = std::make_unique<btTriangleInfoMap>();
  btGenerateInternalEdgeInfo(shape.get(), target.edgeInfo.get());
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
