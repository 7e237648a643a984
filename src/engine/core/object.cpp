/*
 * Implements a tree of objects that own their children and components, together with component
 * lifecycle calls and cached world transforms. SetActive, SetParent and destruction lead to
 * RefreshActive, which runs Activate or Deactivate down the tree when the wanted state differs
 * from the current one. Those two enable or disable components and keep the World's registrations
 * in step. Destroyed objects and components are handed to World::Bury instead of being freed on
 * the spot, because callbacks can destroy things while loops are running. Transform setters only
 * mark the subtree dirty, and the next read of a world value rebuilds it.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace dravik {
namespace {

Task DelayedCall(float seconds, bool realTime, std::function<void()> call) {
  // A delay of zero or less still waits for the next frame, so the call never runs inside Invoke
  // itself.
  if (seconds <= 0) co_await NextFrame{};
  else if (realTime) co_await RealSeconds{seconds};
  else co_await Seconds{seconds};
  if (call) call();
}

// Lifecycle callbacks pass through here so that an exception ends at CatchAtEdge and doesn't break
// the loop that is visiting the other components.
template <class F>
void Hook(const Component& c, const char* what, F&& f) {
  CatchAtEdge(what, std::forward<F>(f));
  (void)c;
}

}  // namespace

// ---- Component ----

Ref<Object> Component::OwnerRef() const { return Ref<Object>(owner); }

const std::string& Component::Name() const { return owner->Name(); }

bool Component::IsActiveAndEnabled() const { return enabled && !destroyed && owner && owner->ActiveInHierarchy(); }

// The flag is stored even when nothing can react yet; Activate reads it later. Checking live as
// well as the flag prevents a second OnEnable or OnDisable when callbacks call back into this
// method.
void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!owner || destroyed || !owner->ActiveInHierarchy() || !awoken) return;
  if (value && !live) owner->EnableComponent(*this);
  else if (!value && live) owner->DisableComponent(*this);
}

TaskHandle Component::StartTask(Task task) {
  if (destroyed || !owner || !owner->ActiveInHierarchy()) {
    // An inactive object runs no tasks; the coroutine is dropped unstarted.
    return TaskHandle();
  }
  // The weak handle marks the task as this component's, which is how StopOwner finds it on
  // deactivation, destruction or StopAllTasks.
  return dravik::StartTask(std::move(task), WeakHandle::Of(this));
}

TaskHandle Component::Invoke(float seconds, std::function<void()> call, bool realTime) {
  return StartTask(DelayedCall(seconds, realTime, std::move(call)));
}

void Component::StopAllTasks() { World::Get().Tasks().StopOwner(WeakHandle::Of(this)); }

// ---- Object: creation and destruction ----

Object::Object(std::string n, bool active) : name(std::move(n)), activeSelf(active) {}

Object::~Object() = default;

Ref<Object> Object::Create(std::string name, Ref<Object> parent) {
  // Inserted inactive and then switched on, so with a parent NotifyChildrenChanged runs twice:
  // once for the insertion and once for the change of activity.
  auto ref = CreateInactive(std::move(name), parent);
  ref->SetActive(true);
  return ref;
}

// Components attached before SetActive(true) wait without Awake, so a caller can finish setting up
// the object first. Without a parent the object becomes a root of the scene that CreationTarget
// returns.
Ref<Object> Object::CreateInactive(std::string name, Ref<Object> parentRef) {
  std::unique_ptr<Object> obj(new Object(std::move(name), false));
  Object* raw = obj.get();
  if (Object* p = parentRef.Get()) {
    raw->parent = p;
    raw->scene = p->scene;
    p->children.push_back(std::move(obj));
    p->NotifyChildrenChanged();
  } else {
    Scene& s = World::Get().Scenes().CreationTarget();
    raw->scene = &s;
    s.roots.push_back(std::move(obj));
  }
  return Ref<Object>(raw);
}

void Object::Destroy(Ref<Object> ref) {
  Object* o = ref.Get();
  if (!o || o->destroying) return;
  // Callbacks run while the object still has its place in the tree; only then does Detach take it
  // out and pass ownership to Bury. The destroying flag, set at once, makes a nested Destroy of
  // the same object return early.
  o->BeginDestroy();
  World::Get().Bury(o->Detach());
}

// Order matters: OnDisable comes before OnDestroy, and destroyed is set before OnDestroy so that a
// nested call returns early. The handle is released only after StopOwner, which needs it to
// identify the tasks. A component that never had Awake gets no OnDestroy.
void Object::Destroy(Ref<Component> ref) {
  Component* c = ref.Get();
  if (!c || c->destroyed) return;
  Object* o = c->owner;
  if (c->live) o->DisableComponent(*c);
  c->destroyed = true;
  if (c->awoken) Hook(*c, "OnDestroy", [&] { c->OnDestroy(); });
  World::Get().Tasks().StopOwner(WeakHandle::Of(c));
  c->ReleaseHandle();
  auto it = std::find_if(o->components.begin(), o->components.end(), [&](auto& p) { return p.get() == c; });
  if (it != o->components.end()) {
    // Freed at the frame's end; the empty slot stays until then so that loops over the components are
    // not disturbed.
    World::Get().Bury(std::unique_ptr<Component>(it->release()));
    World::Get().compacting.emplace_back(o);
  }
}

size_t Object::ComponentCount() const {
  return static_cast<size_t>(
      std::count_if(components.begin(), components.end(), [](auto& c) { return c && !c->destroyed; }));
}

// With destroying set, RefreshActive takes the whole active subtree down first, so OnDisable calls
// precede OnDestroy calls. Children are then finished before this object's own components.
void Object::BeginDestroy() {
  destroying = true;
  RefreshActive(false);
  for (auto& child : children) child->BeginDestroy();
  for (auto& c : components) {
    if (!c || c->destroyed) continue;
    c->destroyed = true;
    if (c->awoken) Hook(*c, "OnDestroy", [&] { c->OnDestroy(); });
    World::Get().Tasks().StopOwner(WeakHandle::Of(c.get()));
    c->ReleaseHandle();
  }
  ReleaseHandle();
}

// Removes this object from its parent's or scene's list and returns the ownership. The list is
// already updated when the old parent is notified, and a parent that is itself being destroyed
// isn't notified. The scene pointer is left as it was.
std::unique_ptr<Object> Object::Detach() {
  std::unique_ptr<Object> self;
  auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      self = std::move(*it);
      list.erase(it);
    }
  };
  Object* oldParent = parent;
  if (parent) take(parent->children);
  else if (scene) take(scene->roots);
  parent = nullptr;
  if (oldParent && !oldParent->destroying) oldParent->NotifyChildrenChanged();
  return self;
}

void Object::DestroyChildren() {
  // Children() returns a copy, which is needed because Destroy erases from the real list.
  for (auto& child : Children()) Destroy(child);
}

// ---- Object: activity ----

void Object::SetActive(bool value) {
  if (destroying) return;
  bool changed = activeSelf != value;
  activeSelf = value;
  // A root counts as having an active parent. Under an inactive parent only activeSelf changes,
  // and Activate on that parent picks it up later.
  RefreshActive(parent ? parent->activeInHierarchy : true);
  if (changed && parent) parent->NotifyChildrenChanged();
}

void Object::RefreshActive(bool parentActive) {
  bool want = activeSelf && parentActive && !destroying;
  if (want == activeInHierarchy) return;
  if (want) Activate();
  else Deactivate();
}

void Object::Activate() {
  activeInHierarchy = true;
  // Awake and OnEnable may attach components, destroy them or deactivate this object, so the loop
  // goes by index and reads the size and activeInHierarchy again on each round.
  for (size_t i = 0; i < components.size() && activeInHierarchy; ++i) {
    Component* c = components[i].get();
    if (!c || c->destroyed) continue;
    if (!c->awoken) {
      c->awoken = true;
      Hook(*c, "Awake", [&] { c->Awake(); });
    }
    // Awake may have changed all of this, and may already have enabled the component through
    // SetEnabled, so each condition is tested afresh.
    if (c->enabled && !c->live && !c->destroyed && activeInHierarchy) EnableComponent(*c);
  }
  // Children follow the object's own components. The loop uses a copied list of refs, and those
  // that have gone empty are skipped.
  for (auto& child : Children()) {
    if (!activeInHierarchy) break;
    if (child) child->RefreshActive(true);
  }
}

void Object::Deactivate() {
  // Cleared before the callbacks so that StartTask called from OnDisable is refused.
  activeInHierarchy = false;
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c || c->destroyed) continue;
    if (c->live) DisableComponent(*c);
    // Done for components that aren't live too, since a disabled component can still own running
    // tasks.
    World::Get().Tasks().StopOwner(WeakHandle::Of(c));
  }
  for (auto& child : Children()) {
    if (child) child->RefreshActive(false);
  }
}

void Object::EnableComponent(Component& c) {
  // Set before the callback, so SetEnabled(false) from inside OnEnable sees a live component and
  // disables it.
  c.live = true;
  World::Get().Register(c);
  Hook(c, "OnEnable", [&] { c.OnEnable(); });
  if (!c.started) World::Get().QueueStart(c);
}

void Object::DisableComponent(Component& c) {
  c.live = false;
  World::Get().Unregister(c);
  Hook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner = this;
  components.push_back(std::move(c));
  // On an inactive object the component just waits; Activate gives it Awake and OnEnable later.
  if (!activeInHierarchy) return;
  raw->awoken = true;
  Hook(*raw, "Awake", [&] { raw->Awake(); });
  if (raw->enabled && !raw->live && !raw->destroyed && activeInHierarchy) EnableComponent(*raw);
}

// ---- Object: hierarchy ----

Ref<Object> Object::Parent() const { return Ref<Object>(parent); }

Ref<Object> Object::Child(size_t index) const {
  return index < children.size() ? Ref<Object>(children[index].get()) : Ref<Object>();
}

std::vector<Ref<Object>> Object::Children() const {
  std::vector<Ref<Object>> out;
  out.reserve(children.size());
  for (auto& c : children) out.emplace_back(c.get());
  return out;
}

// The walk starts at this object, so an object counts as its own child. SetParent relies on that
// to reject an object as its own parent.
bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent)
    if (o == &ancestor) return true;
  return false;
}

void Object::SetParent(Ref<Object> newParentRef, bool keepWorldPose) {
  Object* newParent = newParentRef.Get();
  if (destroying || newParent == parent) return;
  if (newParent && newParent->IsChildOf(*this)) throw EngineError("an object cannot become its own descendant");
  // World values must be read before Detach, which clears the parent they are computed from.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  Scene* oldScene = scene;
  auto self = Detach();
  if (newParent) {
    parent = newParent;
    newParent->children.push_back(std::move(self));
    SetSceneRecursive(newParent->scene);
    newParent->NotifyChildrenChanged();
  } else {
    // An object that becomes a root stays in the scene it was in.
    oldScene->roots.push_back(std::move(self));
  }
  if (keepWorldPose) {
    // Solves for local values under the new parent: a world scale of 6 below a parent scale of 2
    // gives 3. A zero parent scale gives 0 instead of a division by zero.
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    localRotation = Normalize(parent ? Inverse(parent->Rotation()) * worldRot : worldRot);
    localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
  }
  ++localVersion;
  // The cached matrix depends on the parent, so it is stale even if the local values did not
  // change.
  MarkTransformDirty();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c && c->live) Hook(*c, "OnParentChanged", [&] { c->OnParentChanged(); });
  }
  // Comes last so that any Awake or OnEnable it triggers already sees the new parent and pose.
  RefreshActive(parent ? parent->activeInHierarchy : true);
}

void Object::SetSceneRecursive(Scene* s) {
  scene = s;
  for (auto& c : children) c->SetSceneRecursive(s);
}

int Object::SiblingIndex() const {
  const auto& list = parent ? parent->children : scene->roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent ? parent->children : scene->roots;
  int from = SiblingIndex();
  // The index is the place after removal: in A B C D, moving A to 2 gives B C A D. Values out of
  // range go to the nearest end.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
  if (parent) parent->NotifyChildrenChanged();
}

void Object::NotifyChildrenChanged() {
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c && c->live) Hook(*c, "OnChildrenChanged", [&] { c->OnChildrenChanged(); });
  }
}

// Descends one child name per path part, inactive children included, and an empty path gives this
// object. The first child with a matching name is taken without backtracking, so "a/b" fails if
// the first "a" has no "b", even when a second "a" has one.
Ref<Object> Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& c : at->children)
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return {};
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return Ref<Object>(const_cast<Object*>(at));
}

// Searches depth first, so a match deep under the first child wins over a direct second child.
// Unless includeInactive is set, a child with activeSelf off hides its whole subtree.
Ref<Object> Object::FindDeep(std::string_view n, bool includeInactive) const {
  for (auto& c : children) {
    if (!includeInactive && !c->activeSelf) continue;
    if (c->name == n) return Ref<Object>(c.get());
    if (auto r = c->FindDeep(n, includeInactive)) return r;
  }
  return {};
}

void Object::SetLayerRecursively(int value) {
  layer = value;
  for (auto& c : children) c->SetLayerRecursively(value);
}

// ---- Object: transform ----

void Object::MarkTransformDirty() {
  if (worldDirty) return;  // a dirty node's descendants are dirty already
  worldDirty = true;
  for (auto& c : children) c->MarkTransformDirty();
}

void Object::SetLocalPosition(Vec3 p) {
  localPosition = p;
  ++localVersion;
  MarkTransformDirty();
}

void Object::SetLocalRotation(Quat r) {
  localRotation = Normalize(r);
  ++localVersion;
  MarkTransformDirty();
}

void Object::SetLocalScale(Vec3 s) {
  localScale = s;
  ++localVersion;
  MarkTransformDirty();
}

void Object::SetLocalPose(Vec3 p, Quat r) {
  localPosition = p;
  localRotation = Normalize(r);
  ++localVersion;
  MarkTransformDirty();
}

// Reading the parent's matrix cleans the ancestors first, so a node becomes clean only after those
// above it. The early return in MarkTransformDirty depends on this. Rotation is kept as its own
// quaternion because scale would distort one taken from the matrix.
void Object::UpdateWorldTransform() const {
  Mat4 local = Trs(localPosition, localRotation, localScale);
  if (parent) {
    localToWorld = parent->LocalToWorld() * local;  // brings the parent's turn up to date as well
    worldRotation = Normalize(parent->worldRotation * localRotation);
  } else {
    localToWorld = local;
    worldRotation = localRotation;
  }
  worldDirty = false;
}

const Mat4& Object::LocalToWorld() const {
  if (worldDirty) UpdateWorldTransform();
  return localToWorld;
}

Mat4 Object::WorldToLocal() const {
  const Mat4& m = LocalToWorld();
  // isnormal is false for zero, subnormal, infinite and NaN determinants, none of which give a
  // usable inverse.
  if (std::isnormal(glm::determinant(m))) return glm::inverse(m);
  // A zero scale somewhere above: invert level by level, taking 1/0 as 0, so that no NaN gets in.
  Vec3 s = localScale;
  Vec3 inverseScale(s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0);
  Mat4 local = Trs(Vec3(0), IDENTITY, inverseScale) * glm::mat4_cast(Inverse(localRotation));
  // Sends the negated position through the inverse turn and scale, because undoing the move has to
  // happen first.
  local[3] = local * Vec4(-localPosition, 1);
  return parent ? local * parent->WorldToLocal() : local;
}

Vec3 Object::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Object::Rotation() const {
  if (worldDirty) UpdateWorldTransform();
  return worldRotation;
}

// Multiplies scales per axis and ignores rotations, so it can't express the skew of a turned child
// under an unevenly scaled parent.
Vec3 Object::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Object::SetPosition(Vec3 p) { SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p); }

void Object::SetRotation(Quat r) { SetLocalRotation(parent ? Inverse(parent->Rotation()) * r : r); }

void Object::SetPositionAndRotation(Vec3 p, Quat r) {
  if (parent) SetLocalPose(parent->InverseTransformPoint(p), Inverse(parent->Rotation()) * r);
  else SetLocalPose(p, r);
}

void Object::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

void Object::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat q = Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace) SetRotation(q * Rotation());
  else SetLocalRotation(localRotation * q);
}

void Object::Translate(Vec3 offset, bool worldSpace) {
  // A local offset is turned but not scaled, so its length is in world units.
  SetPosition(Position() + (worldSpace ? offset : Rotation() * offset));
}

Vec3 Object::TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }

// Level by level, from the root down: each level undoes its move, turn and scale, which is what the
// inverse of the whole matrix does at a fraction of its cost. The local turn is always stored unit
// length, so its conjugate undoes it. A zero scale maps to 0, as in WorldToLocal.
Vec3 Object::InverseTransformPoint(Vec3 p) const {
  Vec3 local = glm::conjugate(localRotation) * ((parent ? parent->InverseTransformPoint(p) : p) - localPosition);
  if (localScale == Vec3(1)) return local;
  const Vec3 s = localScale;
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

// The zero fourth component leaves out translation; rotation and scale still apply.
Vec3 Object::TransformVector(Vec3 v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }

// Sums the counters up the chain of parents. While that chain stays the same, any local change in
// it raises the sum by at least 1, so a caller can detect movement by comparing two numbers.
uint64_t Object::TransformVersion() const {
  uint64_t v = 0;
  for (const Object* o = this; o; o = o->parent) v += o->localVersion;
  return v;
}

}  // namespace dravik
