#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <chrono>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/physics/native.h"

namespace dravik {
namespace {

PhysicsWorld* current = nullptr;

// Contacts count as touching up to this separation, so that a resting body does not flicker.
constexpr float CONTACT_TOLERANCE = 0.01f;

const ColliderLink* LinkOf(const btCollisionObject* o) {
  return o ? static_cast<const ColliderLink*>(o->getUserPointer()) : nullptr;
}

float CombineValues(float a, Combine ma, float b, Combine mb) {
  switch (std::max(ma, mb)) {
    case Combine::Average: return (a + b) * 0.5f;
    case Combine::Minimum: return std::min(a, b);
    case Combine::Multiply: return a * b;
    case Combine::Maximum: return std::max(a, b);
  }
  return a;
}

// Runs in the solver for each new contact point: smooths mesh edges and combines materials.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int partId1, int index1) {
  // A mesh is always the second object of its manifold, against a convex one.
  btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  const ColliderLink* a = LinkOf(w0->getCollisionObject());
  const ColliderLink* b = LinkOf(w1->getCollisionObject());
  if (a && b && a->collider && b->collider) {
    const PhysicsMaterial& ma = a->collider->Material();
    const PhysicsMaterial& mb = b->collider->Material();
    cp.m_combinedFriction = CombineValues(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine);
    cp.m_combinedRestitution =
        CombineValues(ma.restitution, ma.restitutionCombine, mb.restitution, mb.restitutionCombine);
  }
  return true;
}

// Pairs of two objects asleep or fixed are passed over at once: most are props at rest beside the
// ground, and the solver would only find that neither moves.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->isActive() && !b->isActive()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Layer matrix (through group and mask), and no pairs of two things that neither move under forces
// nor sense: a moved wall against the ground has nothing to solve.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b) return true;
    return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && a->hasContactResponse() &&
             b->hasContactResponse());
  }
};

// The world normal of the mesh triangle a query hit, if it hit one.
std::optional<btVector3> FaceNormal(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  const ColliderLink* link = LinkOf(o);
  if (!info || !link || !link->collider) return std::nullopt;
  const ColliderNative* n = PhysicsInternals::Native(*link->collider);
  if (!n || !n->mesh) return std::nullopt;
  size_t first = static_cast<size_t>(info->m_triangleIndex) * 3;
  if (info->m_triangleIndex < 0 || first + 2 >= n->mesh->indices.size()) return std::nullopt;
  const auto& v = n->mesh->vertices;
  const auto& i = n->mesh->indices;
  Vec3 a = v[i[first]] * n->builtScale, b = v[i[first + 1]] * n->builtScale, c = v[i[first + 2]] * n->builtScale;
  Vec3 face = Normalize(glm::cross(b - a, c - a));
  if (face == Vec3(0)) return std::nullopt;
  return o->getWorldTransform().getBasis() * ToBt(face);
}

// Continuous collision, ours: after the step, a sphere a little inside the body is swept from its
// old place to its new one, and the body is put back where the sweep first meets a surface it would
// have gone deep into. The solver's own sweeps take the raw normals of mesh edges and throw a fast
// sphere off the seams of a hilly road; grazing the ground here is left to the discrete contacts.
// The swept sphere is this share of the body's bounding radius; a hit counts when the body would have
// gone deeper than SWEEP_DEEP of the radius into the surface. The core sweep is a little wider than the
// exact bound so that triangle edges, where the two can differ, still reach the full sweep.
constexpr btScalar SWEEP_SCALE = 0.9f, SWEEP_DEEP = 0.5f, CORE_SLACK = 0.05f;

struct ContinuousSweep final : btCollisionWorld::ClosestConvexResultCallback {
  ContinuousSweep(const btRigidBody& body, const btVector3& from, const btVector3& to, btScalar deepLimit)
      : ClosestConvexResultCallback(from, to), self(body), motion(to - from), deepLimit(deepLimit) {
    m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == &self || !other->hasContactResponse() || !self.hasContactResponse()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // On a mesh, judge by the face: a sweep grazing an edge reports the edge's slanted normal.
    if (auto face = FaceNormal(r.m_hitCollisionObject, r.m_localShapeInfo)) normal = *face;
    if (normal.dot(motion) > 0) normal = -normal;
    btScalar deep = -normal.dot(motion) * (1 - r.m_hitFraction);
    if (deep < deepLimit) return 1;  // the next step's contacts catch this much
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btRigidBody& self;
  btVector3 motion;
  btScalar deepLimit;
};

// Whether a sphere swept from one place to another could meet anything the sweep tests. Only mesh
// triangles are looked at, one by one: a triangle counts when it meets the swept sphere's bounds and
// the sphere, at one end or the other, comes within reach of its plane. Anything else near the path
// counts as met. The check never says no where the sweep would find something, and most steps it
// spares the sweep, whose every triangle costs a search for the time of impact.
constexpr btScalar REACH_SLACK = 0.05f;  // metres, far more than the sweep's own tolerance

struct PathCheck final : btBroadphaseAabbCallback, btTriangleCallback {
  PathCheck(const btCollisionWorld::ConvexResultCallback& sweep, const btVector3& from, const btVector3& to,
            btScalar radius)
      : sweep(sweep), from(from), to(to), reach(radius + REACH_SLACK) {}

  bool process(const btBroadphaseProxy* proxy) override {
    if (met || !sweep.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return !met;
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      met = true;
      return false;
    }
    // The triangles come in the mesh's own space.
    const btTransform& t = other->getWorldTransform();
    localFrom = t.invXform(from);
    localTo = t.invXform(to);
    btVector3 lo = localFrom, hi = localFrom;
    lo.setMin(localTo);
    hi.setMax(localTo);
    btVector3 r(reach, reach, reach);
    lo -= r;
    hi += r;
    centre = (lo + hi) * btScalar(0.5);
    half = (hi - lo) * btScalar(0.5);
    ProcessMeshTriangles(*other->getCollisionShape(), *this, lo, hi);
    return !met;
  }

  void processTriangle(btVector3* triangle, int, int) override {
    if (met || !TriangleMeetsBox(triangle, centre, half)) return;
    btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    btScalar length = normal.length();
    if (length > SIMD_EPSILON) {
      normal /= length;
      btScalar a = normal.dot(localFrom - triangle[0]), b = normal.dot(localTo - triangle[0]);
      if ((a > reach && b > reach) || (a < -reach && b < -reach)) return;
    }
    met = true;
  }

  const btCollisionWorld::ConvexResultCallback& sweep;
  btVector3 from, to, localFrom{0, 0, 0}, localTo{0, 0, 0}, centre{0, 0, 0}, half{0, 0, 0};
  btScalar reach;
  bool met = false;
};

bool SweepMayMeet(btCollisionWorld& world, const btCollisionWorld::ConvexResultCallback& sweep, const btVector3& from,
                  const btVector3& to, btScalar radius) {
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  btVector3 r(radius + REACH_SLACK, radius + REACH_SLACK, radius + REACH_SLACK);
  PathCheck check(sweep, from, to, radius);
  world.getBroadphase()->aabbTest(lo - r, hi + r, check);
  return check.met;
}

// Puts a body's object at a pose. Most bodies on a track are props at rest, whose objects already
// stand where the last write put them (nothing has moved them or their parents since): those are
// left as they are.
void ShowPose(Rigidbody& b, BodyNative& n, const Pose& pose) {
  Object& o = b.Owner();
  if (n.hasShown && n.shown.position == pose.position && n.shown.rotation == pose.rotation &&
      o.TransformVersion() == n.shownVersion)
    return;
  o.SetPositionAndRotation(pose.position, pose.rotation);
  n.shown = pose;
  n.shownVersion = o.TransformVersion();
  n.hasShown = true;
}

Vec3 LinearVelocityOf(const ColliderLink* link) {
  return link && link->body ? PhysicsInternals::VelocityBeforeSolve(*link->body) : Vec3(0);
}

// The solver's world. The solver's own continuous collision is off for every body (ours runs after
// the step), so nothing asks for a body's predicted pose before the step: not its predictive contacts,
// and not its bounds, which cover the pose the contacts are found at (see PhysicsNative). Its damping
// is always zero (drag is ours), so the motion prediction has nothing left to do.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override {}
  void predictUnconstraintMotion(btScalar) override {}
};

}  // namespace

PhysicsNative::PhysicsNative()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())),
      filter(std::make_unique<PairFilter>()),
      emptyShape(std::make_unique<btEmptyShape>()) {
  UseSphereMeshContacts(*dispatcher);
  dispatcher->setNearCallback(NearCallback);
  world->setGravity(btVector3(0, 0, 0));  // gravity is ours, in the velocity law
  world->setForceUpdateAllAabbs(false);   // fixed colliders keep their bounds
  // A moving body's bounds are those of its pose when the step looks for contacts, not swept on to
  // where it is heading: that sweep serves only the solver's own continuous collision.
  world->getDispatchInfo().m_useContinuous = false;
  // New pairs are looked for once a step, not each time a moving collider's bounds change.
  static_cast<btDbvtBroadphase*>(broadphase.get())->m_deferedcollide = true;
  // Push every overlap out by position alone: correcting it through velocity launches a fast body
  // off the next crest after each dip.
  world->getSolverInfo().m_splitImpulse = true;
  world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gContactAddedCallback = OnContactAdded;
}

PhysicsNative::~PhysicsNative() = default;

// ---- The system ----

PhysicsWorld::PhysicsWorld(World& w) : world(w), previous(current), native(std::make_unique<PhysicsNative>()) {
  layerMatrix.fill(Layers::ALL);
  world.AddSystem(this);
  current = this;
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& ref : bodies) {
    if (Rigidbody* b = ref.Get()) {
      native->world->removeRigidBody(b->native->body.get());
      b->storedVelocity = b->Velocity();
      b->native.reset();
      b->physics = nullptr;
    }
  }
  for (auto& ref : colliders) {
    if (Collider* c = ref.Get()) {
      if (c->native && c->native->object) native->world->removeCollisionObject(c->native->object.get());
      c->native.reset();
      c->physics = nullptr;
    }
  }
  world.RemoveSystem(this);
  if (current == this) current = previous;
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!current) throw EngineError("no physics world is running");
  return *current;
}

bool PhysicsWorld::Exists() { return current != nullptr; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= Layers::COUNT || b < 0 || b >= Layers::COUNT)
    throw EngineError(fmt::format("layer pair {}, {} is out of range 0..31", a, b));
  auto set = [&](int row, int column) {
    if (collide) layerMatrix[static_cast<size_t>(row)] |= Layers::Bit(column);
    else layerMatrix[static_cast<size_t>(row)] &= ~Layers::Bit(column);
  };
  set(a, b);
  set(b, a);
  for (auto& ref : colliders)
    if (Collider* c = ref.Get()) Refilter(*c);
  for (auto& ref : bodies)
    if (Rigidbody* b = ref.Get()) ConfigureBody(*b, b->native->collider.Get());
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= Layers::COUNT) return false;
  return (layerMatrix[static_cast<size_t>(a)] & Layers::Bit(b)) != 0;
}

// ---- Colliders and bodies joining and leaving ----

void PhysicsWorld::Attach(Collider& c) {
  c.physics = this;
  colliders.emplace_back(&c);
  Rebuild(c.Owner());
}

void PhysicsWorld::Detach(Collider& c) {
  EndPairsOf(c);
  c.physics = nullptr;
  Rebuild(c.Owner());
  std::erase_if(colliders, [&](const Ref<Collider>& r) { return r.Get() == &c || !r; });
}

void PhysicsWorld::Attach(Rigidbody& b) {
  b.physics = this;
  b.native = std::make_unique<BodyNative>();
  Object& o = b.Owner();
  b.currentPose = b.previousPose = {o.Position(), o.Rotation()};
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, native->emptyShape.get());
  info.m_startWorldTransform = ToBt(b.currentPose.position, b.currentPose.rotation);
  b.native->body = std::make_unique<btRigidBody>(info);
  b.native->body->setLinearVelocity(ToBt(b.storedVelocity));
  b.native->body->setAngularVelocity(ToBt(b.storedAngular * DEG2RAD));
  b.native->link.body = &b;
  bodies.emplace_back(&b);
  Rebuild(o);
}

void PhysicsWorld::Detach(Rigidbody& b) {
  b.storedVelocity = b.Velocity();
  b.storedAngular = b.AngularVelocity();
  native->world->removeRigidBody(b.native->body.get());
  if (Collider* shape = b.native->collider.Get(); shape && shape->native) shape->native->inWorld = nullptr;
  b.native.reset();
  b.physics = nullptr;
  std::erase_if(bodies, [&](const Ref<Rigidbody>& r) { return r.Get() == &b || !r; });
  Rebuild(b.Owner());
}

void PhysicsWorld::Rebuild(Object& o) {
  Rigidbody* body = nullptr;
  if (auto r = o.Get<Rigidbody>(); r && r->physics == this) body = r.Get();
  // Take the body out first: its shape may be one of the colliders rebuilt below.
  if (body) {
    native->world->removeRigidBody(body->native->body.get());
    body->native->body->setCollisionShape(native->emptyShape.get());
    body->native->collider = {};
  }
  Collider* shape = nullptr;
  for (auto& ref : o.GetAll<Collider>()) {
    Collider& c = *ref;
    RemoveNative(c, false);
    if (c.physics != this) continue;
    c.native = std::make_unique<ColliderNative>();
    ShapeBuilder builder(*c.native);
    c.BuildShape(builder);
    // A collider with nothing to build yet (a hull before its points) stays out until it changes.
    if (!c.native->shape) continue;
    bool joins = body && !shape && !dynamic_cast<MeshCollider*>(&c);
    if (joins) shape = &c;
    c.native->link = {&c, joins ? body : nullptr, c.id};
    Vec3 scale = glm::abs(o.LossyScale());
    if (scale != Vec3(1)) c.native->shape->setLocalScaling(ToBt(scale));
    c.native->builtScale = scale;
    c.native->transformVersion = o.TransformVersion();
    if (joins) continue;
    AddNative(c);
  }
  if (body) ConfigureBody(*body, shape);
}

void PhysicsWorld::AddNative(Collider& c) {
  ColliderNative& n = *c.native;
  Object& o = c.Owner();
  n.object = std::make_unique<btCollisionObject>();
  n.object->setCollisionShape(n.shape.get());
  n.object->setWorldTransform(ToBt(o.Position(), o.Rotation()));
  n.object->setInterpolationWorldTransform(n.object->getWorldTransform());
  n.object->setUserPointer(&n.link);
  n.object->setFriction(c.material.friction);
  n.object->setRestitution(c.material.restitution);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Resting: two fixed colliders are never tested against each other until one moves.
  flags |= c.moved ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  n.object->setCollisionFlags(flags);
  n.object->forceActivationState(c.moved ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  n.layer = o.Layer();
  native->world->addCollisionObject(n.object.get(), static_cast<int>(Layers::Bit(n.layer)),
                                    static_cast<int>(layerMatrix[static_cast<size_t>(n.layer & 31)]));
  n.inWorld = n.object.get();
}

void PhysicsWorld::RemoveNative(Collider& c, bool endPairs) {
  if (endPairs) EndPairsOf(c);
  if (!c.native) return;
  if (c.native->object) native->world->removeCollisionObject(c.native->object.get());
  c.native.reset();
}

void PhysicsWorld::Refilter(Collider& c) {
  if (!c.native || !c.native->object) return;
  ColliderNative& n = *c.native;
  native->world->removeCollisionObject(n.object.get());
  n.layer = c.Owner().Layer();
  native->world->addCollisionObject(n.object.get(), static_cast<int>(Layers::Bit(n.layer)),
                                    static_cast<int>(layerMatrix[static_cast<size_t>(n.layer & 31)]));
}

void PhysicsWorld::ConfigureBody(Rigidbody& b, Collider* shape) {
  btRigidBody& body = *b.native->body;
  native->world->removeRigidBody(&body);
  b.native->collider = shape ? Ref<Collider>(shape) : Ref<Collider>();
  btCollisionShape* s = shape ? shape->native->shape.get() : native->emptyShape.get();
  body.setCollisionShape(s);
  float mass = b.kinematic ? 0.0f : b.mass;
  btVector3 inertia(mass, mass, mass);
  if (shape && mass > 0) s->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  body.setDamping(0, 0);  // drag is ours: the solver's law differs and stops at 1
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  // A body that never turns has no gyroscopic torque to work out each step.
  int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(b.freezeRotation ? body.getFlags() & ~gyroscopic : body.getFlags() | gyroscopic);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (shape && shape->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  if (b.kinematic || b.neverSleep) body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  body.setCcdMotionThreshold(0);  // continuous collision is ours, in FinishBodies
  b.native->sweepRadius = 0;
  if (b.continuous && shape) {
    btVector3 center;
    btScalar radius = 0;
    s->getBoundingSphere(center, radius);
    b.native->sweepRadius = radius;
  }
  if (shape) {
    body.setFriction(shape->material.friction);
    body.setRestitution(shape->material.restitution);
  }
  b.native->link = {shape, &b, shape ? shape->id : 0};
  body.setUserPointer(&b.native->link);
  if (shape) shape->native->inWorld = &body;
  b.native->layer = b.Owner().Layer();
  native->world->addRigidBody(&body, static_cast<int>(Layers::Bit(b.native->layer)),
                              static_cast<int>(layerMatrix[static_cast<size_t>(b.native->layer & 31)]));
  body.setGravity(btVector3(0, 0, 0));
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::MovedBetweenSteps(Rigidbody& b) {
  if (b.native) native->world->updateSingleAabb(b.native->body.get());
}

// ---- The step ----

void PhysicsWorld::BeginFrame() {
  // Between drawing and the next steps, objects show their bodies' physics poses.
  for (auto& ref : bodies)
    if (Rigidbody* b = ref.Get(); b && b->interpolate) ShowPose(*b, *b->native, b->currentPose);
}

void PhysicsWorld::AfterFixedSteps() {
  float alpha = world.Timing().fixedAlpha;
  for (auto& ref : bodies) {
    Rigidbody* b = ref.Get();
    if (!b || !b->interpolate) continue;
    const Pose& from = b->previousPose;
    const Pose& to = b->currentPose;
    if (from.position == to.position && from.rotation == to.rotation) {
      ShowPose(*b, *b->native, to);  // at rest: nothing to blend
      continue;
    }
    ShowPose(*b, *b->native, {glm::mix(from.position, to.position, alpha), Slerp(from.rotation, to.rotation, alpha)});
  }
}

void PhysicsWorld::FixedStep(float dt) {
  PrepareBodies(dt);
  SyncMovedColliders();
  auto start = std::chrono::steady_clock::now();
  native->world->stepSimulation(dt, 0, dt);  // exactly one step of dt
  lastStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++stepCount;
  FinishBodies(dt);
  GatherPairs();
  DeliverEvents();
}

void PhysicsWorld::PrepareBodies(float dt) {
  for (auto& ref : bodies) {
    Rigidbody* b = ref.Get();
    if (!b) continue;
    btRigidBody& body = *b->native->body;
    if (b->Owner().Layer() != b->native->layer) ConfigureBody(*b, b->native->collider.Get());
    b->previousPose = b->currentPose;
    btTransform t = body.getWorldTransform();
    if (b->kinematic) {
      // Moved by code: the solver sees the motion as velocity, so that it pushes what is in the way.
      btTransform target = t;
      if (b->pendingPosition) target.setOrigin(ToBt(*b->pendingPosition));
      if (b->pendingRotation) target.setRotation(ToBt(*b->pendingRotation));
      btVector3 linear, angular;
      btTransformUtil::calculateVelocity(t, target, dt, linear, angular);
      body.setInterpolationWorldTransform(t);
      body.setWorldTransform(target);
      body.setLinearVelocity(linear);
      body.setAngularVelocity(angular);
    } else {
      if (b->pendingPosition || b->pendingRotation) {
        if (b->pendingPosition) t.setOrigin(ToBt(*b->pendingPosition));
        if (b->pendingRotation) t.setRotation(ToBt(*b->pendingRotation));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
      }
      Vec3 acceleration = b->pendingAcceleration + (b->useGravity ? gravity : Vec3(0));
      bool pushed = SqrMagnitude(b->pendingAcceleration) > 0 || SqrMagnitude(b->pendingVelocityChange) > 0 ||
                    SqrMagnitude(b->pendingTorque) > 0 || SqrMagnitude(b->pendingTorqueImpulse) > 0 ||
                    SqrMagnitude(b->pendingAngularAcceleration) > 0 || SqrMagnitude(b->pendingAngularChange) > 0;
      if (pushed) body.activate(true);
      if (body.isActive()) {
        Vec3 v = FromBt(body.getLinearVelocity());
        v = (v + b->pendingVelocityChange + acceleration * dt) * std::max(0.0f, 1 - b->drag * dt);
        body.setLinearVelocity(ToBt(v));
        if (b->freezeRotation) {
          body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
          const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
          Vec3 w = FromBt(body.getAngularVelocity());
          w += FromBt(inverseInertia * ToBt(b->pendingTorqueImpulse + b->pendingTorque * dt));
          w += b->pendingAngularChange + b->pendingAngularAcceleration * dt;
          w *= std::max(0.0f, 1 - b->angularDrag * dt);
          body.setAngularVelocity(ToBt(w));
        }
      }
    }
    b->pendingAcceleration = b->pendingVelocityChange = Vec3(0);
    b->pendingTorque = b->pendingTorqueImpulse = b->pendingAngularAcceleration = b->pendingAngularChange = Vec3(0);
    b->pendingPosition.reset();
    b->pendingRotation.reset();
    b->velocityBeforeSolve = FromBt(body.getLinearVelocity());
    b->positionBeforeStep = FromBt(body.getWorldTransform().getOrigin());
    if (b->kinematic) b->positionBeforeStep = FromBt(t.getOrigin());
  }
}

void PhysicsWorld::SyncMovedColliders() {
  for (auto& ref : colliders) {
    Collider* c = ref.Get();
    if (!c || !c->native || !c->native->object) continue;
    ColliderNative& n = *c->native;
    Object& o = c->Owner();
    if (o.Layer() != n.layer) Refilter(*c);
    uint64_t version = o.TransformVersion();
    if (version == n.transformVersion) continue;
    n.transformVersion = version;
    Vec3 scale = glm::abs(o.LossyScale());
    if (scale != n.builtScale) {
      n.shape->setLocalScaling(ToBt(scale));
      n.builtScale = scale;
    }
    btTransform t = ToBt(o.Position(), o.Rotation());
    n.object->setInterpolationWorldTransform(n.object->getWorldTransform());
    n.object->setWorldTransform(t);
    if (!c->moved) {
      // Driven by its transform from now on: tested against fixed colliders too.
      c->moved = true;
      n.object->setCollisionFlags((n.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
      n.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    // The step about to run brings every active object's bounds up to date before it looks for pairs.
    if (!n.object->isActive()) native->world->updateSingleAabb(n.object.get());
  }
}

void PhysicsWorld::FinishBodies(float dt) {
  for (auto& ref : bodies) {
    Rigidbody* b = ref.Get();
    if (!b) continue;
    btRigidBody& body = *b->native->body;
    const btTransform& t = body.getWorldTransform();
    float radius = b->native->sweepRadius;
    if (radius > 0 && !b->kinematic && body.isActive() &&
        SqrMagnitude(FromBt(t.getOrigin()) - b->positionBeforeStep) > radius * radius * SWEEP_DEEP * SWEEP_DEEP) {
      btVector3 from = ToBt(b->positionBeforeStep), to = t.getOrigin();
      btQuaternion none(0, 0, 0, 1);
      // A thin core first: it meets only what the full sweep would count as deep (on a plane the two
      // agree exactly), so the road a rolling sphere grazes never enters it and the common step is cheap.
      ContinuousSweep core(body, from, to, 0);
      btSphereShape coreSphere(radius * (SWEEP_SCALE - SWEEP_DEEP) + CORE_SLACK * radius);
      if (SweepMayMeet(*native->world, core, from, to, coreSphere.getRadius()))
        native->world->convexSweepTest(&coreSphere, btTransform(none, from), btTransform(none, to), core);
      ContinuousSweep sweep(body, from, to, radius * SWEEP_DEEP);
      if (core.hasHit()) {
        btSphereShape sphere(radius * SWEEP_SCALE);
        native->world->convexSweepTest(&sphere, btTransform(none, from), btTransform(none, to), sweep);
      }
      if (sweep.hasHit()) {
        btTransform clamped = t;
        clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
        body.setWorldTransform(clamped);
        body.setInterpolationWorldTransform(clamped);
        native->world->updateSingleAabb(&body);
      }
    }
    // A body asleep since the last step was neither moved nor pushed in between (either wakes it),
    // so its pose reads as it did then.
    bool resting = !b->kinematic && !body.isActive();
    if (!resting || !b->native->restingPose)
      b->currentPose = {FromBt(t.getOrigin()), Normalize(FromBt(t.getRotation()))};
    b->native->restingPose = resting;
    Vec3 v = FromBt(body.getLinearVelocity());
    if (b->kinematic) {
      b->lastVelocityChange = b->lastPushOut = Vec3(0);
    } else {
      b->lastVelocityChange = v - b->velocityBeforeSolve;
      b->lastPushOut = (b->currentPose.position - b->positionBeforeStep) - v * dt;
    }
    ShowPose(*b, *b->native, b->currentPose);
  }
}

// ---- Contacts and triggers ----

void PhysicsWorld::GatherPairs() {
  btCollisionDispatcher& dispatcher = *native->dispatcher;
  int count = dispatcher.getNumManifolds();
  if (native->pairHints.size() < static_cast<size_t>(count)) native->pairHints.resize(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;  // most: props at rest beside the ground
    const ColliderLink* la = LinkOf(m->getBody0());
    const ColliderLink* lb = LinkOf(m->getBody1());
    if (!la || !lb || !la->collider || !lb->collider) continue;
    bool trigger = la->collider->trigger || lb->collider->trigger;
    float tolerance = trigger ? 0.0f : CONTACT_TOLERANCE;
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= tolerance;
    if (!touching) continue;

    bool swap = la->id > lb->id;
    if (swap) std::swap(la, lb);
    auto& pairs = native->pairs;
    // Most manifolds keep their place from step to step, and their pair its place in the list: the
    // place it had the last time is looked at before the list is searched.
    size_t& hint = native->pairHints[static_cast<size_t>(i)];
    auto it = pairs.begin() + static_cast<std::ptrdiff_t>(std::min(hint, pairs.size()));
    if (it == pairs.end() || it->first != la->id || it->second != lb->id)
      it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(la->id, lb->id),
                            [](const PhysicsNative::Pair& p, const std::pair<uint64_t, uint64_t>& key) {
                              return std::pair(p.first, p.second) < key;
                            });
    bool fresh = it == pairs.end() || it->first != la->id || it->second != lb->id;
    if (fresh) it = pairs.insert(it, PhysicsNative::Pair{.first = la->id, .second = lb->id});
    hint = static_cast<size_t>(it - pairs.begin());
    PhysicsNative::Pair& pair = *it;
    if (fresh) {
      pair.a = Ref<Collider>(la->collider);
      pair.b = Ref<Collider>(lb->collider);
      pair.trigger = trigger;
    }
    // Two objects that neither moved nor woke since the last step (a prop asleep on the ground):
    // the solver left their manifold as it was, so the contact reads as it did then.
    bool resting = !m->getBody0()->isActive() && !m->getBody1()->isActive();
    bool unchanged = resting && pair.resting && pair.seenAt + 1 == stepCount;
    pair.resting = resting;
    if (unchanged) {
      Vec3 relative = LinearVelocityOf(lb) - LinearVelocityOf(la);
      pair.forA.relativeVelocity = relative;
      pair.forB.relativeVelocity = -relative;
      pair.seenAt = stepCount;
      continue;
    }
    if (pair.seenAt != stepCount) {
      pair.forA = Collision{.collider = pair.b, .body = lb->body ? Ref<Rigidbody>(lb->body) : Ref<Rigidbody>()};
      pair.forB = Collision{.collider = pair.a, .body = la->body ? Ref<Rigidbody>(la->body) : Ref<Rigidbody>()};
      Vec3 relative = LinearVelocityOf(lb) - LinearVelocityOf(la);
      pair.forA.relativeVelocity = relative;
      pair.forB.relativeVelocity = -relative;
    }
    pair.seenAt = stepCount;
    if (trigger) continue;
    // The manifold's normal points from its second body to its first.
    float toA = swap ? -1.0f : 1.0f;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > tolerance) continue;
      Vec3 n = FromBt(p.m_normalWorldOnB) * toA;
      Vec3 impulse = n * p.getAppliedImpulse() + FromBt(p.m_lateralFrictionDir1) * toA * p.m_appliedImpulseLateral1 +
                     FromBt(p.m_lateralFrictionDir2) * toA * p.m_appliedImpulseLateral2;
      pair.forA.impulse += impulse;
      pair.forB.impulse -= impulse;
      Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      if (pair.forA.pointCount < 4) {
        pair.forA.points[static_cast<size_t>(pair.forA.pointCount++)] = {point, n, p.getDistance()};
        pair.forB.points[static_cast<size_t>(pair.forB.pointCount++)] = {point, -n, p.getDistance()};
      }
    }
  }

  using Kind = PhysicsNative::Kind;
  auto& pairs = native->pairs;
  size_t kept = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    PhysicsNative::Pair& pair = pairs[i];
    bool ended = pair.seenAt != stepCount;
    bool began = !ended && !pair.reported;
    Kind kind;
    if (pair.trigger) kind = ended ? Kind::TriggerExit : Kind::TriggerEnter;
    else kind = ended ? Kind::CollisionExit : (began ? Kind::CollisionEnter : Kind::CollisionStay);
    bool deliver = !(pair.trigger && !ended && !began);
    if (deliver) {
      if (ended) {
        pair.forA.pointCount = pair.forB.pointCount = 0;
        pair.forA.impulse = pair.forB.impulse = Vec3(0);
      }
      // Built in place: a collision is large, and most pairs send one each step.
      native->events.emplace_back(kind, pair.a, pair.forA);
      native->events.emplace_back(kind, pair.b, pair.forB);
    }
    pair.reported = true;
    if (ended) continue;
    if (kept != i) pairs[kept] = pair;
    ++kept;
  }
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end());
}

void PhysicsWorld::EndPairsOf(const Collider& c) {
  using Kind = PhysicsNative::Kind;
  auto& pairs = native->pairs;
  size_t kept = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    PhysicsNative::Pair& pair = pairs[i];
    if (pair.first != c.id && pair.second != c.id) {
      if (kept != i) pairs[kept] = pair;
      ++kept;
      continue;
    }
    if (pair.reported) {
      Kind kind = pair.trigger ? Kind::TriggerExit : Kind::CollisionExit;
      pair.forA.pointCount = pair.forB.pointCount = 0;
      pair.forA.impulse = pair.forB.impulse = Vec3(0);
      native->events.push_back({kind, pair.a, pair.forA});
      native->events.push_back({kind, pair.b, pair.forB});
    }
  }
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end());
}

void PhysicsWorld::DeliverEvents() {
  // Listeners may destroy anything, add forces or end pairs: work on the step's list while new events
  // gather in the other, and check each receiver.
  auto& events = native->delivering;
  if (!events.empty()) return;  // a listener stepped the world: the outer delivery goes on
  std::swap(events, native->events);
  struct Done {
    std::vector<PhysicsNative::Pending>& list;
    ~Done() { list.clear(); }
  } done{events};
  using Kind = PhysicsNative::Kind;
  for (auto& e : events) {
    Collider* r = e.receiver.Get();
    if (!r) continue;
    switch (e.kind) {
      case Kind::CollisionEnter: r->onCollisionEnter.Invoke(e.collision); break;
      case Kind::CollisionStay: r->onCollisionStay.Invoke(e.collision); break;
      case Kind::CollisionExit: r->onCollisionExit.Invoke(e.collision); break;
      case Kind::TriggerEnter: r->onTriggerEnter.Invoke(e.collision.collider); break;
      case Kind::TriggerExit: r->onTriggerExit.Invoke(e.collision.collider); break;
    }
  }
}

}  // namespace dravik
