/*
 * Answers rays, sphere sweeps and sphere overlaps by handing the solver a callback that filters
 * objects and gathers hits. The filters share one test, which reads the collider link behind a
 * solver object, so layer and trigger rules agree across the queries. A nearest-hit ray tests
 * triangle meshes itself from inside its filter, while a ray that wants several hits leaves them
 * to the solver. Ray and sweep results then become RaycastHit values in one place, which relies on
 * the filter having refused objects without a collider. The free functions at the end forward to
 * the current physics world.
 */
#include <btBulletDynamicsCommon.h>

#include <optional>

#include "engine/physics/native.h"

namespace dravik {
namespace {

// The cast is unchecked, so an object's user pointer must be null or point at a ColliderLink.
const ColliderLink* LinkOf(const btCollisionObject* o) {
  return o ? static_cast<const ColliderLink*>(o->getUserPointer()) : nullptr;
}

// Decides for each query what it may hit. It stands in for the callbacks' own group and mask test,
// so which layers meet in the simulation has no say in queries.
bool Wanted(const btCollisionObject* o, uint32_t mask, bool triggers) {
  const ColliderLink* link = LinkOf(o);
  if (!link || !link->collider) return false;
  // The layer comes from the owner at the time of the query, not from the layer kept in the native
  // data.
  if ((Layers::Bit(link->collider->Owner().Layer()) & mask) == 0) return false;
  return triggers || !link->collider->IsTrigger();
}

// Keeps the nearest hit of each collider; in nearest-only mode lets the solver cut the ray short.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  // The fraction runs from 0 at the ray's start to 1 at its end, the normal is in world space, and
  // the triangle is -1 when the solver gave no shape detail.
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
    int triangle;
  };

  RayCollector(uint32_t mask, bool triggers, bool nearestOnly) : mask(mask), triggers(triggers), nearestOnly(nearestOnly) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Wanted(o, mask, triggers)) return false;
    // Without ray ends the collector cannot test a mesh itself, so the mesh goes to the solver
    // like any other shape.
    if (!nearestOnly || !ray || o->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
    // The solver is called for every other object; called from its walk, the collector is its own.
    const_cast<RayCollector*>(this)->MeshRay(o);
    // The mesh has been dealt with above; true here would make the solver test it a second time.
    return false;
  }

  // The nearest-hit ray meets a mesh here. The solver walks a mesh's tree against the ray's line, node
  // by node, and a road's triangles are so wide that their bounds crowd any line across the road;
  // the tree's walk against the ray's bounds finds the same triangles in the same order at a fraction
  // of the cost. Each is then tested as the solver tests it.
  void MeshRay(const btCollisionObject* o) {
    if (!ray) return;
    const btTransform& world = o->getWorldTransform();
    // The ray is taken into the mesh's space once, rather than each triangle into the world. The
    // transform only turns and shifts, so a fraction along the local ray is the same fraction
    // along the world ray.
    btTransform toLocal = world.inverse();
    btVector3 from = toLocal * ray->first, to = toLocal * ray->second;
    struct Triangles final : btTriangleCallback {
      Triangles(RayCollector& collector, const btCollisionObject* o, const btVector3& from, const btVector3& to)
          : collector(collector), o(o), from(from), to(to) {}
      void processTriangle(btVector3* triangle, int part, int index) override {
        const btVector3& a = triangle[0];
        const btVector3& b = triangle[1];
        const btVector3& c = triangle[2];
        // Left unnormalized: its length scales both plane distances alike and cancels in the
        // fraction, which saves a square root for triangles that are missed.
        btVector3 normal = (b - a).cross(c - a);
        const btScalar plane = a.dot(normal);
        btScalar distFrom = normal.dot(from) - plane;
        btScalar distTo = normal.dot(to) - plane;
        // A product of zero also leaves here: an end lying exactly on the plane, or a triangle
        // without area, whose normal is zero.
        if (distFrom * distTo >= btScalar(0)) return;  // both on one side
        // With distances 6 and -2 the product is -12, so the ray crosses, at 6 / (6 + 2) = 0.75 of
        // its length.
        const btScalar fraction = distFrom / (distFrom - distTo);
        // Must be strictly nearer than the best hit so far, from this mesh or an earlier object,
        // so on a tie the first one found stays.
        if (!(fraction < collector.m_closestHitFraction)) return;
        // The edge tests below grow with the square of the normal's length, and so does this
        // slack. Legs of 2 and 2 at a right angle give a normal of length 4 and a tolerance of
        // -0.0016. Being slightly negative, it keeps a ray from slipping between two triangles
        // along their shared edge.
        btScalar tolerance = normal.length2() * btScalar(-0.0001);
        btVector3 point;
        point.setInterpolate3(from, to, fraction);
        btVector3 ap = a - point, bp = b - point, cp = c - point;
        // Each product is positive when the point lies on the inner side of that edge. The negated
        // form also turns away NaN.
        if (!(ap.cross(bp).dot(normal) >= tolerance) || !(bp.cross(cp).dot(normal) >= tolerance) ||
            !(cp.cross(ap).dot(normal) >= tolerance))
          return;
        normal.normalize();
        if (distFrom <= btScalar(0)) normal = -normal;  // the face turned from the ray's origin
        btCollisionWorld::LocalShapeInfo shape{part, index};
        btCollisionWorld::LocalRayResult result(o, &shape, o->getWorldTransform().getBasis() * normal, fraction);
        // This lowers m_closestHitFraction, so the triangles that follow must beat this hit. The
        // shape info lives on the stack, which is enough because the index is copied during the
        // call.
        collector.addSingleResult(result, true);
      }
      RayCollector& collector;
      const btCollisionObject* o;
      btVector3 from, to;
    } triangles(*this, o, from, to);
    // The box spans the whole ray in mesh space and does not shrink as hits are found; the
    // fraction test drops the farther triangles.
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // The tree alone: the ray's own test is cheaper than a closer look at each triangle's place.
    ProcessMeshTriangles(*o->getCollisionShape(), triangles, lo, hi);
  }

  // Takes hits from the solver and from MeshRay alike. The returned fraction tells the solver how
  // much of the ray still matters.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    m_collisionObject = o;
    if (nearestOnly) {
      // The solver only reports hits nearer than the last one returned.
      if (!nearest || r.m_hitFraction < nearest->fraction) nearest = Hit{o, r.m_hitFraction, normal, triangle};
      m_closestHitFraction = nearest->fraction;
      return m_closestHitFraction;
    }
    // A mesh can report many triangles, so hits are merged by solver object and the nearest is
    // kept.
    auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.object == o; });
    if (it == hits.end()) hits.push_back({o, r.m_hitFraction, normal, triangle});
    else if (r.m_hitFraction < it->fraction) *it = {o, r.m_hitFraction, normal, triangle};
    // Unchanged in this mode, so a hit never shortens the ray and colliders behind it are still
    // found.
    return m_closestHitFraction;
  }

  uint32_t mask;
  bool triggers;
  bool nearestOnly;
  std::optional<std::pair<btVector3, btVector3>> ray;  // world ends, for the meshes met here
  std::vector<Hit> hits;
  std::optional<Hit> nearest;  // in nearest-only mode, without touching the heap
};

// The second texture coordinates at a point on a mesh triangle, from its corners' barycentric weights.
Vec2 Uv2At(const ColliderNative& n, int triangle, Vec3 worldPoint) {
  if (!n.mesh || n.mesh->uv2.empty() || triangle < 0) return Vec2(0);
  const MeshShape& mesh = *n.mesh;
  size_t first = static_cast<size_t>(triangle) * 3;
  if (first + 2 >= mesh.indices.size()) return Vec2(0);
  uint32_t i0 = mesh.indices[first], i1 = mesh.indices[first + 1], i2 = mesh.indices[first + 2];
  // Reads the collider's own solver object, which must exist; a mesh collider belongs to no body,
  // so its object is not a body's.
  const btTransform& t = n.object->getWorldTransform();
  // The solver's transform holds no scale, so the scale the shape was built with is divided out to
  // reach the units of the vertices: (4, 0, 2) at scale 2 becomes (2, 0, 1).
  Vec3 local = FromBt(t.invXform(ToBt(worldPoint))) / n.builtScale;
  Vec3 a = mesh.vertices[i0], b = mesh.vertices[i1], c = mesh.vertices[i2];
  Vec3 v0 = b - a, v1 = c - a, v2 = local - a;
  float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
  float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
  float denominator = d00 * d11 - d01 * d01;
  // A triangle with next to no area has no usable weights; its first corner's coordinates stand
  // for all of it.
  if (std::abs(denominator) < 1e-12f) return mesh.uv2[i0];
  // For corners (0,0,0), (2,0,0), (0,0,2) and the point (1,0,0.5), the denominator is 16, wb =
  // 4·2/16 = 0.5, wc = 4·1/16 = 0.25 and wa = 0.25.
  float wb = (d11 * d20 - d01 * d21) / denominator;
  float wc = (d00 * d21 - d01 * d20) / denominator;
  float wa = 1 - wb - wc;
  return mesh.uv2[i0] * wa + mesh.uv2[i1] * wb + mesh.uv2[i2] * wc;
}

// The object must have passed Wanted: the link and its collider are used without a null check.
RaycastHit MakeHit(const btCollisionObject* o, Vec3 point, Vec3 normal, float distance, int triangle) {
  const ColliderLink* link = LinkOf(o);
  RaycastHit hit;
  hit.point = point;
  hit.normal = Normalize(normal);
  hit.distance = distance;
  hit.collider = Ref<Collider>(link->collider);
  if (link->body) hit.body = Ref<Rigidbody>(link->body);
  // The index counts only on a mesh collider; on other shapes triangleIndex stays -1 and uv2 zero.
  if (triangle >= 0 && dynamic_cast<const MeshCollider*>(link->collider)) {
    hit.triangleIndex = triangle;
    if (auto* n = PhysicsInternals::Native(*link->collider)) hit.uv2 = Uv2At(*n, triangle, point);
  }
  return hit;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 int maxHits, bool includeTriggers) const {
  std::vector<RaycastHit> out;
  Vec3 dir = Normalize(direction);
  float length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
  // A direction without length, a length of zero or less, or a NaN length gives no hits; the
  // negated comparison is what catches NaN.
  if (SqrMagnitude(dir) == 0 || !(length > 0) || maxHits <= 0) return out;
  // One hit needs no list or sort, and the nearest-only ray can stop early and use the quicker
  // mesh test.
  if (maxHits == 1) {
    if (auto hit = Raycast(origin, direction, maxDistance, layerMask, includeTriggers)) out.push_back(*hit);
    return out;
  }
  RayCollector collector(layerMask, includeTriggers, false);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  native->world->rayTest(from, to, collector);
  // Hits arrive in the solver's order, so they must be sorted before the cut at maxHits, or nearer
  // ones could be lost.
  std::sort(collector.hits.begin(), collector.hits.end(),
            [](const RayCollector::Hit& a, const RayCollector::Hit& b) { return a.fraction < b.fraction; });
  for (auto& h : collector.hits) {
    if (static_cast<int>(out.size()) >= maxHits) break;
    float distance = h.fraction * length;
    out.push_back(MakeHit(h.object, origin + dir * distance, FromBt(h.normal), distance, h.triangle));
  }
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                bool includeTriggers) const {
  Vec3 dir = Normalize(direction);
  float length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
  if (SqrMagnitude(dir) == 0 || !(length > 0)) return std::nullopt;
  RayCollector collector(layerMask, includeTriggers, true);
  // Must be set before rayTest, because the filter reads these ends to test meshes. Both use the
  // same ends, so their fractions can be compared.
  collector.ray = std::pair(ToBt(origin), ToBt(origin + dir * length));
  native->world->rayTest(collector.ray->first, collector.ray->second, collector);
  if (!collector.nearest) return std::nullopt;
  const auto& h = *collector.nearest;
  // A fraction is of the cut length, not of maxDistance: 0.25 of a 200 m ray is 50 m.
  float distance = h.fraction * length;
  return MakeHit(h.object, origin + dir * distance, FromBt(h.normal), distance, h.triangle);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, bool includeTriggers) const {
  struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    uint32_t mask;
    bool triggers;
  };
  Vec3 dir = Normalize(direction);
  float length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
  if (SqrMagnitude(dir) == 0 || !(length > 0) || !(radius > 0)) return std::nullopt;
  btSphereShape sphere(radius);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  Sweep sweep(from, to, layerMask, includeTriggers);
  btQuaternion none(0, 0, 0, 1);
  native->world->convexSweepTest(&sphere, btTransform(none, from), btTransform(none, to), sweep);
  if (!sweep.hasHit()) return std::nullopt;
  // The point is where the surfaces touch, not the sphere's centre, which is at origin + dir *
  // distance. A sphere of radius 0.5 dropped from height 5 onto flat ground at 0 travels about
  // 4.5. No triangle is passed on, so a mesh hit carries no index or uv2.
  return MakeHit(sweep.m_hitCollisionObject, FromBt(sweep.m_hitPointWorld), FromBt(sweep.m_hitNormalWorld),
                 sweep.m_closestHitFraction * length, -1);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                       bool includeTriggers) const {
  struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* probe, uint32_t mask, bool triggers) : probe(probe), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // The solver also reports points that are still a small gap apart; those are no overlap,
      // while exact touching counts.
      if (cp.getDistance() > 0) return 0;
      // The probe may come as either of the two objects, so the other one is found by comparing
      // pointers.
      const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
      // One object can give several contact points, and it must be listed once.
      if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
      return 0;
    }
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<const btCollisionObject*> found;
  };
  std::vector<Ref<Collider>> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  // The probe is never added to the world, so it needs no removal and other queries cannot find
  // it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(center)));
  Overlaps overlaps(&probe, layerMask, includeTriggers);
  native->world->contactTest(&probe, overlaps);
  for (auto* o : overlaps.found)
    if (const ColliderLink* link = LinkOf(o); link && link->collider) out.emplace_back(link->collider);
  return out;
}

namespace Physics {

// Like the other functions here, this throws EngineError through Get() when there is no physics
// world.
Vec3 Gravity() { return PhysicsWorld::Get().Gravity(); }
void SetGravity(Vec3 value) { PhysicsWorld::Get().SetGravity(value); }
void SetLayerCollision(int a, int b, bool collide) { PhysicsWorld::Get().SetLayerCollision(a, b, collide); }
bool LayersCollide(int a, int b) { return PhysicsWorld::Get().LayersCollide(a, b); }

std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                  bool includeTriggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, int maxHits,
                                   bool includeTriggers) {
  return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, maxHits, includeTriggers);
}

std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                                     bool includeTriggers) {
  return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, includeTriggers);
}

}  // namespace Physics
}  // namespace dravik
