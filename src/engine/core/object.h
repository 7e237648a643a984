// Scene objects and their components. The scene owns objects, an object owns its children and
// components; everyone else holds a Ref. An object has a transform (left-handed, y up, metres,
// degrees), a layer, a tag and an active flag. Destroying an object takes it out of the tree at once,
// kills every Ref to it, and frees it at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/live_count.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"

namespace dravik {

class Object;
class Scene;

// The hooks the world calls on every live component each step, as bits of a mask.
enum class StepHook : uint8_t { Fixed, Update, Late };
inline constexpr int STEP_HOOK_COUNT = 3;
inline constexpr uint8_t ALL_STEP_HOOKS = (1 << STEP_HOOK_COUNT) - 1;

// Behaviour attached to an object. The engine calls the hooks:
// Awake when the object is first active, OnEnable/OnDisable as it becomes active and enabled or
// stops being so, Start before its first step, then FixedUpdate each fixed step, Update and
// LateUpdate each frame, and OnDestroy when it is destroyed (only if it had awoken).
class Component : public Handled {
 public:
  Component() = default;
  ~Component() override = default;

  Object& Owner() const { return *owner; }
  Ref<Object> OwnerRef() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started; }

  // Lower runs first in each step; equal orders run in the order they were enabled.
  virtual int ExecutionOrder() const { return 0; }

  // Starts a task owned by this component: it runs at once to its first wait and dies when the
  // object is deactivated or destroyed. Disabling the component alone does not stop it.
  TaskHandle StartTask(Task task);
  void StopAllTasks();
  // Calls back once after the given seconds of game time (of real time with realTime), never inside this
  // call: at the earliest in the next frame's task pass. It is a task of this component, so it is dropped
  // when the object is deactivated or destroyed first, and its handle cancels it.
  TaskHandle Invoke(float seconds, std::function<void()> call, bool realTime = false);

  // Binds a function or a method to this component as its owner.
  template <class F>
  auto Bind(F&& f) const {
    return dravik::Bind(static_cast<const Handled*>(this), std::forward<F>(f));
  }
  template <class C, class R, class... A>
  auto Bind(R (C::*method)(A...)) {
    return dravik::Bind(static_cast<C*>(this), method);
  }

  template <class T>
  Ref<T> Get() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object's children were added, removed or reordered.
  virtual void OnChildrenChanged() {}
  // The object's parent changed.
  virtual void OnParentChanged() {}

 private:
  friend class Object;
  friend class World;
  Object* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;  // OnEnable has run and OnDisable has not
  bool destroyed = false;
  uint8_t stepHooks = ALL_STEP_HOOKS;  // the step hooks the world calls (bits of StepHook)
};

// The step hooks a component class has its own body for; the world skips the empty defaults. One it
// cannot name from here (private, protected or overloaded) counts as its own.
template <class T>
constexpr uint8_t StepHooksOf() {
  using Default = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Default>; })
    hooks |= 1 << static_cast<int>(StepHook::Fixed);
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Default>; })
    hooks |= 1 << static_cast<int>(StepHook::Update);
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Default>; })
    hooks |= 1 << static_cast<int>(StepHook::Late);
  return hooks;
}

class Object final : public Handled, public LiveCounted<Object> {
 public:
  // Creates an active object: under a parent, or as a root of the scene being built (else the
  // active scene).
  static Ref<Object> Create(std::string name = "Object", Ref<Object> parent = {});
  // Creates an inactive object; activate it when it is wired.
  static Ref<Object> CreateInactive(std::string name, Ref<Object> parent = {});
  // Takes the object out of the tree now and frees it at the end of the frame. Safe on a dead Ref.
  static void Destroy(Ref<Object> object);
  static void Destroy(Ref<Component> component);

  ~Object() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  void SetLayerRecursively(int value);
  Scene* OwnerScene() const { return scene; }

  // Activity. ActiveInHierarchy is false when this object or any ancestor is inactive.
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  // Hierarchy. Sibling order is draw and layout order; an index past the end means last.
  Ref<Object> Parent() const;
  void SetParent(Ref<Object> parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children.size(); }
  Ref<Object> Child(size_t index) const;
  std::vector<Ref<Object>> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Object& ancestor) const;
  // A descendant by name path ("Panel/Title"), or by name at any depth (depth first in child order;
  // "active" as in GetInChildren).
  Ref<Object> Find(std::string_view path) const;
  Ref<Object> FindDeep(std::string_view name, bool includeInactive = true) const;
  // Destroys every child.
  void DestroyChildren();

  // Components.
  template <class T, class... Args>
  Ref<T> Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    c->stepHooks = StepHooksOf<T>();
    Attach(std::move(c));
    return Ref<T>(raw);
  }
  template <class T>
  Ref<T> Get() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) return Ref<T>(t);
    return {};
  }
  template <class T>
  Ref<T> GetOrAdd() {
    auto r = Get<T>();
    return r ? r : Add<T>();
  }
  template <class T>
  std::vector<Ref<T>> GetAll() const {
    std::vector<Ref<T>> out;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) out.push_back(Ref<T>(t));
    return out;
  }
  // Depth first in child order, this object included. Without includeInactive an object counts when it
  // and every object between it and this one are active themselves; this object's ancestors do not
  // matter, so a part under a hidden parent still finds its own active pieces.
  template <class T>
  Ref<T> GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeSelf) return {};
    if (auto r = Get<T>()) return r;
    for (auto& child : children)
      if (auto r = child->GetInChildren<T>(includeInactive)) return r;
    return {};
  }
  template <class T>
  std::vector<Ref<T>> GetAllInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each ancestor; without includeInactive, objects inactive in the hierarchy
  // are passed over.
  template <class T>
  Ref<T> GetInParent(bool includeInactive = true) const {
    for (const Object* o = this; o; o = o->parent) {
      if (!includeInactive && !o->activeInHierarchy) continue;
      if (auto r = o->Get<T>()) return r;
    }
    return {};
  }
  // Components not destroyed.
  size_t ComponentCount() const;

  // Transform, local to the parent.
  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  Vec3 LocalEulerAngles() const { return EulerAngles(localRotation); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }
  void SetLocalPose(Vec3 p, Quat r);

  // Transform in the world.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);
  Vec3 Forward() const { return Rotation() * axis::FORWARD; }
  Vec3 Right() const { return Rotation() * axis::RIGHT; }
  Vec3 Up() const { return Rotation() * axis::UP; }
  void LookAt(Vec3 target, Vec3 up = axis::UP);
  // Turns about the object's own axes (or the world's).
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void Translate(Vec3 offset, bool worldSpace = false);
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Inverse(Rotation()) * d; }
  Vec3 TransformVector(Vec3 v) const;
  // Counts every change of this transform or of an ancestor's; readers compare it to spot movement.
  uint64_t TransformVersion() const;

 private:
  friend class Scene;
  friend class SceneManager;
  friend class World;
  friend class Component;
  Object(std::string name, bool active);

  void Attach(std::unique_ptr<Component> c);
  void AttachTo(Object* newParent, Scene* newScene, int index);
  std::unique_ptr<Object> Detach();
  void RefreshActive(bool parentActive);
  void Activate();
  void Deactivate();
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void BeginDestroy();
  void MarkTransformDirty();
  void UpdateWorldTransform() const;
  void NotifyChildrenChanged();
  void SetSceneRecursive(Scene* s);
  template <class T>
  void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf) return;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) out.push_back(Ref<T>(t));
    for (auto& child : children) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroying = false;
  Object* parent = nullptr;
  Scene* scene = nullptr;
  std::vector<std::unique_ptr<Object>> children;
  std::vector<std::unique_ptr<Component>> components;

  Vec3 localPosition{0};
  Quat localRotation{IDENTITY};
  Vec3 localScale{1};
  // The world matrix and the world turn, worked out together when first read after a change.
  mutable Mat4 localToWorld{1};
  mutable Quat worldRotation{IDENTITY};
  mutable bool worldDirty = true;
  uint64_t localVersion = 0;
};

template <class T>
Ref<T> Component::Get() const {
  return owner->Get<T>();
}

}  // namespace dravik
