/*
 * Awake enters the owner in a shared table by tag, Find reads it, and OnDestroy removes it.
 */
#include "toolbox/core/searchable_scene_object.h"

#include <map>

namespace dravik {
namespace {
std::map<std::string, Ref<Object>, std::less<>>& Registry() {
  static std::map<std::string, Ref<Object>, std::less<>> registry;
  return registry;
}
}  // namespace

Ref<Object> SearchableSceneObject::Find(const std::string& tag) {
  auto it = Registry().find(tag);
  return it == Registry().end() ? Ref<Object>() : it->second;
}

void SearchableSceneObject::Awake() {
  if (tag.empty()) return;
  auto& slot = Registry()[tag];
  if (slot) return;  // the first keeps the tag
  slot = OwnerRef();
  registered = true;
}

void SearchableSceneObject::OnDestroy() {
  // A component whose tag was already taken never registered, so its end must not erase the first
  // one's entry.
  if (registered) Registry().erase(tag);
}

}  // namespace dravik
