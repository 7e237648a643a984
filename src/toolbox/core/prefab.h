// Objects built from templates. A template is a function that builds its objects under the parent it
// is given (inactive, so nothing starts half-made) and returns the root; PrefabLink places one copy,
// PrefabPool keeps a ring of copies made in advance.
//
//   PrefabLink row(&RewardRow::Build, placeholder);  // the placeholder in the layout gives the parent
//   row.Initialize();
//   Ref<RewardRow> r = row.Instantiate<RewardRow>();
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace dravik {

using ObjectTemplate = std::function<Ref<Object>(Ref<Object> parent)>;

// Builds a template under a parent: the root is built inactive, then placed with a reset local pose
// and activated when asked. None when the template builds nothing.
Ref<Object> InstantiateTemplate(const ObjectTemplate& build, Ref<Object> parent, bool activate = true);

class PrefabLink {
 public:
  PrefabLink() = default;
  // The placeholder, if any, stands in a layout where the copies will go.
  explicit PrefabLink(ObjectTemplate build, Ref<Object> placeholder = {})
      : build(std::move(build)), placeholder(placeholder) {}

  // Takes the placeholder's parent as the parent of the copies and destroys the placeholder.
  void Initialize();
  // Another parent for the copies.
  void SetParent(Ref<Object> p) { parent = p; }
  Ref<Object> Parent() const { return parent; }

  // A new active copy under the parent, and its component T (none when it has no T).
  template <class T>
  Ref<T> Instantiate() {
    Ref<Object> made = Instantiate();
    return made ? made->Get<T>() : Ref<T>();
  }
  Ref<Object> Instantiate();

 private:
  ObjectTemplate build;
  Ref<Object> placeholder;
  Ref<Object> parent;
};

class PrefabPool {
 public:
  PrefabPool() = default;
  PrefabPool(ObjectTemplate build, Ref<Object> parent) : build(std::move(build)), parent(parent) {}
  ~PrefabPool() = default;

  // Builds count inactive copies, destroying those of an earlier call.
  void Initialize(int count);
  // The next copy in turn, activated. A copy still active is skipped, unless force is set, when it is
  // restarted (deactivated and activated again); none when every copy is busy and force is not set.
  Ref<Object> Next(bool force = false);
  template <class T>
  Ref<T> Next(bool force = false) {
    Ref<Object> made = Next(force);
    return made ? made->Get<T>() : Ref<T>();
  }
  // Destroys every copy.
  void Clear();
  size_t Count() const { return copies.size(); }

 private:
  ObjectTemplate build;
  Ref<Object> parent;
  std::vector<Ref<Object>> copies;
  size_t next = 0;
};

}  // namespace dravik
