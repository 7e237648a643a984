#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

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

// By the region of the triangle's plane the point's foot falls in: a corner, an edge or the face.
btScalar SquaredDistanceToTriangle(const btVector3& p, const btVector3* triangle) {
  const btVector3& a = triangle[0];
  const btVector3& b = triangle[1];
  const btVector3& c = triangle[2];
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return ap.length2();
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return bp.length2();
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return (ap - ab * (d1 / (d1 - d3))).length2();
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return cp.length2();
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return (ap - ac * (d2 / (d2 - d6))).length2();
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    const btScalar w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return (bp - (c - b) * w).length2();
  }
  const btScalar sum = va + vb + vc;
  if (!(std::abs(sum) > SIMD_EPSILON)) {
    // No area: the nearest of the three edges.
    auto segment = [&](const btVector3& from, const btVector3& to) {
      btVector3 d = to - from;
      btScalar t = d.length2() > 0 ? std::clamp((p - from).dot(d) / d.length2(), btScalar(0), btScalar(1)) : 0;
      return (p - (from + d * t)).length2();
    };
    return std::min(segment(a, b), std::min(segment(b, c), segment(c, a)));
  }
  const btScalar v = vb / sum, w = vc / sum;
  return (ap - ab * v - ac * w).length2();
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
    if (sphere) {
      // A sphere's contacts: by each triangle's distance from its centre.
      btScalar reach = sphere->radius * (1 + NEAR_SHARE) + NEAR_SLACK + sphere->extra;
      if (const Region* region = RegionAround(sphere->owner, aabbMin, aabbMax)) {
        btVector3 centre = sphere->centre;
        Scan(*region, callback, aabbMin, aabbMax, [&](const btVector3* corners) {
          return SquaredDistanceToTriangle(centre, corners) <= reach * reach;
        });
        return;
      }
      struct NearSphere final : btTriangleCallback {
        NearSphere(btTriangleCallback& inner, const btVector3& centre, btScalar reach)
            : inner(inner), centre(centre), reachSquared(reach * reach) {}
        void processTriangle(btVector3* triangle, int part, int index) override {
          if (SquaredDistanceToTriangle(centre, triangle) <= reachSquared) inner.processTriangle(triangle, part, index);
        }
        btTriangleCallback& inner;
        btVector3 centre;
        btScalar reachSquared;
      };
      NearSphere near(*callback, sphere->centre, reach);
      btBvhTriangleMeshShape::processAllTriangles(&near, aabbMin, aabbMax);
      return;
    }
    btVector3 half = (aabbMax - aabbMin) * btScalar(0.5);
    btScalar widen = NEAR_SLACK + NEAR_SHARE * half.length();
    Near near(*callback, (aabbMin + aabbMax) * btScalar(0.5), half + btVector3(widen, widen, widen));
    btBvhTriangleMeshShape::processAllTriangles(&near, aabbMin, aabbMax);
  }

  // Off while the inner edges are worked out: that walk wants every neighbour the bounds find.
  bool filtering = false;

  // The sphere whose contacts with this mesh are being found, in the mesh's space; set by
  // SphereMeshAlgorithm around its test.
  struct Sphere {
    const void* owner;  // the sphere's solver object
    btVector3 centre;
    btScalar radius, extra;  // metres; extra: the distance the caller asks about beyond touching
  };
  mutable std::optional<Sphere> sphere;

  // The triangles a walk of the tree with this box finds, in the walk's order: from a region that
  // holds the box when there is one (a ray or a sweep beside a sphere on the mesh), else by the walk.
  void ProcessTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const {
    for (const Region& r : regions)
      if (r.owner && Holds(r, aabbMin, aabbMax)) {
        Scan(r, callback, aabbMin, aabbMax, [](const btVector3*) { return true; });
        return;
      }
    btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
  }

  void setLocalScaling(const btVector3& scaling) override {
    btBvhTriangleMeshShape::setLocalScaling(scaling);
    regions.clear();  // the tree may have been rebuilt
  }

 private:
  static constexpr btScalar NEAR_SLACK = 0.05f, NEAR_SHARE = 0.04f;  // metres; share of the box's half diagonal
  // Metres a region reaches beyond the bounds it was found for: a sphere at top speed stays inside it
  // for a few steps. How many regions a mesh keeps: one for each sphere on it, and spares.
  static constexpr btScalar REGION_MARGIN = 3;
  static constexpr size_t REGION_COUNT = 16;
  static constexpr size_t REGION_TRIANGLES = 256;  // room a region starts with, more than a road's usually needs

  // The leaves of the tree a walk with a box around a sphere found, in the walk's order, with their
  // quantized bounds and corners. A walk with any box inside it finds exactly the leaves among these
  // whose bounds meet its own, in the same order: while a sphere's bounds stay inside its region,
  // the steps read the region instead of walking the tree again.
  struct Region {
    struct Triangle {
      btVector3 corners[3];
      unsigned short low[3], high[3];
      int part, index;
    };
    const void* owner = nullptr;
    btVector3 low{0, 0, 0}, high{0, 0, 0};
    std::vector<Triangle> triangles;
  };

  btOptimizedBvh* Tree() const { return const_cast<NearTriangleMesh*>(this)->getOptimizedBvh(); }

  static bool Holds(const Region& r, const btVector3& aabbMin, const btVector3& aabbMax) {
    return r.low.x() <= aabbMin.x() && r.low.y() <= aabbMin.y() && r.low.z() <= aabbMin.z() && r.high.x() >= aabbMax.x() &&
           r.high.y() >= aabbMax.y() && r.high.z() >= aabbMax.z();
  }

  // Hands on the region's leaves that the tree's own test of a leaf finds for the box, and that keep.
  template <class Keep>
  void Scan(const Region& region, btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax,
            Keep keep) const {
    unsigned short low[3], high[3];
    Tree()->quantizeWithClamp(low, aabbMin, 0);
    Tree()->quantizeWithClamp(high, aabbMax, 1);
    for (const Region::Triangle& t : region.triangles) {
      if (!testQuantizedAabbAgainstQuantizedAabb(low, high, t.low, t.high) || !keep(t.corners)) continue;
      btVector3 corners[3] = {t.corners[0], t.corners[1], t.corners[2]};
      callback->processTriangle(corners, t.part, t.index);
    }
  }

  // The region of this sphere that holds the box, found afresh when it does not; none when the tree
  // cannot be read leaf by leaf.
  const Region* RegionAround(const void* owner, const btVector3& aabbMin, const btVector3& aabbMax) const {
    if (!Tree() || !Tree()->isQuantized()) return nullptr;
    Region* region = nullptr;
    for (Region& r : regions)
      if (r.owner == owner) region = &r;
    if (region && Holds(*region, aabbMin, aabbMax)) return region;
    if (!region) {
      if (regions.size() < REGION_COUNT) regions.emplace_back().triangles.reserve(REGION_TRIANGLES);
      region = &regions[regions.size() < REGION_COUNT ? regions.size() - 1 : nextRegion++ % REGION_COUNT];
      region->owner = owner;
    }
    btVector3 margin(REGION_MARGIN, REGION_MARGIN, REGION_MARGIN);
    region->low = aabbMin - margin;
    region->high = aabbMax + margin;
    region->triangles.clear();
    if (!FillRegion(*region)) {
      region->owner = nullptr;
      return nullptr;
    }
    return region;
  }

  // The walk the tree's own stackless walk makes, keeping each leaf it reports.
  bool FillRegion(Region& region) const {
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType, indexType;
    const btVector3& scaling = m_meshInterface->getScaling();
    auto& nodes = Tree()->getQuantizedNodeArray();
    if (nodes.size() == 0) return true;
    int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    unsigned short low[3], high[3];
    Tree()->quantizeWithClamp(low, region.low, 0);
    Tree()->quantizeWithClamp(high, region.high, 1);
    int lockedPart = -1;
    bool readable = true;
    for (int i = 0; i < end && readable;) {
      const btQuantizedBvhNode& node = nodes[i];
      bool overlap = testQuantizedAabbAgainstQuantizedAabb(low, high, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
      bool leaf = node.isLeafNode();
      if (leaf && overlap) {
        int part = node.getPartId(), index = node.getTriangleIndex();
        if (part != lockedPart) {
          if (lockedPart >= 0) m_meshInterface->unLockReadOnlyVertexBase(lockedPart);
          m_meshInterface->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase,
                                                            indexStride, faceCount, indexType, part);
          lockedPart = part;
          readable = vertexType == PHY_FLOAT && indexType == PHY_INTEGER;
          if (!readable) break;
        }
        Region::Triangle& t = region.triangles.emplace_back();
        const auto* corner = reinterpret_cast<const unsigned int*>(indexBase + static_cast<ptrdiff_t>(index) * indexStride);
        // As the tree's own walk reads them, last corner first.
        for (int j = 2; j >= 0; --j) {
          const auto* v = reinterpret_cast<const float*>(vertexBase + static_cast<ptrdiff_t>(corner[j]) * vertexStride);
          t.corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
        }
        std::copy_n(node.m_quantizedAabbMin, 3, t.low);
        std::copy_n(node.m_quantizedAabbMax, 3, t.high);
        t.part = part;
        t.index = index;
      }
      i += overlap || leaf ? 1 : node.getEscapeIndex();
    }
    if (lockedPart >= 0) m_meshInterface->unLockReadOnlyVertexBase(lockedPart);
    return readable;
  }

  mutable std::vector<Region> regions;
  mutable size_t nextRegion = 0;
};

// Contacts of a sphere with a mesh, as the solver finds them, with the mesh told where the sphere is.
// It keeps the size of the solver's own algorithm, whose pool is made for that size.
class SphereMeshAlgorithm final : public btConvexConcaveCollisionAlgorithm {
 public:
  using btConvexConcaveCollisionAlgorithm::btConvexConcaveCollisionAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    bool sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* ball = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper* ground = sphereFirst ? body1 : body0;
    auto* mesh = dynamic_cast<const NearTriangleMesh*>(ground->getCollisionShape());
    if (!mesh || !mesh->filtering) {
      btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
      return;
    }
    auto* shape = static_cast<const btSphereShape*>(ball->getCollisionShape());
    mesh->sphere = NearTriangleMesh::Sphere{ball->getCollisionObject(),
                                            ground->getWorldTransform().invXform(ball->getWorldTransform().getOrigin()),
                                            shape->getRadius(), std::max(btScalar(0), result->m_closestPointDistanceThreshold)};
    struct Clear {
      const NearTriangleMesh& mesh;
      ~Clear() { mesh.sphere.reset(); }
    } clear{*mesh};
    btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
  }

  template <bool SWAPPED>
  struct Create final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereMeshAlgorithm));
      return new (memory) SphereMeshAlgorithm(ci, body0, body1, SWAPPED);
    }
  };
};
static_assert(sizeof(SphereMeshAlgorithm) == sizeof(btConvexConcaveCollisionAlgorithm));

}  // namespace

void ProcessMeshTriangles(const btCollisionShape& mesh, btTriangleCallback& callback, const btVector3& aabbMin,
                          const btVector3& aabbMax) {
  if (auto* near = dynamic_cast<const NearTriangleMesh*>(&mesh)) near->ProcessTriangles(&callback, aabbMin, aabbMax);
  else if (mesh.isConcave()) static_cast<const btConcaveShape&>(mesh).processAllTriangles(&callback, aabbMin, aabbMax);
}

void UseSphereMeshContacts(btCollisionDispatcher& dispatcher) {
  static SphereMeshAlgorithm::Create<false> straight;
  static SphereMeshAlgorithm::Create<true> swapped;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &straight);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &swapped);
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
