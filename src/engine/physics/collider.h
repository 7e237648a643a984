// Colliders: the shapes physics sees. A collider on an object with a Rigidbody is that body's shape;
// any other collider follows its object's transform (it takes each new place at the next physics
// step). Shapes are centred on the object and scaled by its world scale. The object's layer picks
// what the collider meets (Physics::SetLayerCollision); a trigger meets things without touching them.
//
// Game code listens on the collider's events, usually from a component on the same object:
//   collider->onCollisionEnter += Bind([this](const Collision& c) { Bump(c.impulse); });
// They fire after the physics step that found the change, never inside the solver; a listener may
// destroy anything, its own object included.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dravik {

class Collider;
class PhysicsWorld;
class Rigidbody;
class ShapeBuilder;
struct ColliderNative;

// How two colliders' friction or bounciness combine; when they differ, the later in this list wins.
enum class Combine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float friction = 0.6f;
  float restitution = 0;
  Combine frictionCombine = Combine::Average;
  Combine restitutionCombine = Combine::Average;
};

struct ContactPoint {
  Vec3 point{0};       // midway between the two surfaces
  Vec3 normal{0};      // points at the receiver of the event
  float separation = 0;  // metres; negative while they overlap
};

// One collider pair as one side sees it, after a physics step.
struct Collision {
  Ref<Collider> collider;  // the other collider
  Ref<Rigidbody> body;     // the other's body, if it has one
  // The other's velocity minus the receiver's, before the step solved the contact (m/s).
  Vec3 relativeVelocity{0};
  // The impulse the solver gave the receiver in this step (N·s): normal and friction, summed.
  Vec3 impulse{0};
  std::array<ContactPoint, 4> points{};
  int pointCount = 0;

  std::span<const ContactPoint> Points() const { return {points.data(), static_cast<size_t>(pointCount)}; }
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Begin, stay (each step while touching) and end of a contact with another collider.
  Event<const Collision&> onCollisionEnter;
  Event<const Collision&> onCollisionStay;
  Event<const Collision&> onCollisionExit;
  // A trigger and another collider began or ceased to overlap; the argument is the other one. Disabling,
  // deactivating or destroying either, or teleporting it away, ends the overlap.
  Event<Ref<Collider>> onTriggerEnter;
  Event<Ref<Collider>> onTriggerExit;

  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value);
  const PhysicsMaterial& Material() const { return material; }
  // Applies to contacts made from now on.
  void SetMaterial(const PhysicsMaterial& value) { material = value; }
  void SetFriction(float value) { material.friction = value; }
  void SetRestitution(float value) { material.restitution = value; }

  // The body this collider belongs to: a Rigidbody on the same object.
  Ref<Rigidbody> AttachedBody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Describes the shape to physics; call ShapeChanged() when a setting changes it.
  virtual void BuildShape(ShapeBuilder& builder) const = 0;
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend struct PhysicsInternals;
  PhysicsMaterial material;
  bool trigger = false;
  bool moved = false;  // its transform has moved since it joined: tested against fixed colliders too
  uint64_t id;                      // keys contact pairs; never reused
  PhysicsWorld* physics = nullptr;  // set while the collider is in a physics world
  std::unique_ptr<ColliderNative> native;
};

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float metres);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  float radius = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  Vec3 Size() const { return size; }
  void SetSize(Vec3 metres);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  Vec3 size{1};
};

// A capsule along the object's y axis: height counts both caps.
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  float Height() const { return height; }
  void SetSize(float radiusMetres, float heightMetres);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  float radius = 0.5f;
  float height = 2;
};

// Triangles in the object's space, front faces wound clockwise. The second texture coordinates, one
// per vertex, are optional; rays that hit the mesh report them.
struct MeshShape {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<Vec2> uv2;          // empty, or one per vertex
};

// A fixed triangle mesh (ground, roads, walls), with its inner edges smoothed so that bodies slide
// over them without bumps. It belongs to no body: it stays where its object puts it.
class MeshCollider final : public Collider {
 public:
  // Throws EngineError for indices out of range or a uv2 list of the wrong length.
  void SetMesh(MeshShape mesh);
  const MeshShape& Mesh() const { return *mesh; }
  size_t TriangleCount() const { return mesh->indices.size() / 3; }

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  std::shared_ptr<const MeshShape> mesh = std::make_shared<MeshShape>();
};

// The convex hull of a set of points in the object's space.
class ConvexHullCollider final : public Collider {
 public:
  void SetPoints(std::vector<Vec3> points);
  const std::vector<Vec3>& Points() const { return points; }

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  std::vector<Vec3> points;
};

}  // namespace dravik
