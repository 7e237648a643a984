/*
 * Both ways of keeping a root append it to one shared list, which ClearGlobalData walks.
 */
#include "toolbox/core/global_data.h"

#include <vector>

#include "engine/core/world.h"

namespace dravik::GlobalData {
namespace {
std::vector<Ref<Object>>& Registry() {
  static std::vector<Ref<Object>> registry;
  return registry;
}
}  // namespace

Ref<Object> CreatePersistentObject(std::string name) {
  auto object = Object::Create(std::move(name));
  KeepPersistent(object);
  return object;
}

void KeepPersistent(Ref<Object> root) {
  if (!root) return;
  World::Get().Scenes().KeepAcrossLoads(root);
  Registry().push_back(root);
}

void ClearGlobalData() {
  // The list is taken out first, so an object registered during the destruction below cannot
  // disturb the loop.
  auto objects = std::move(Registry());
  Registry().clear();
  for (auto& o : objects) Object::Destroy(o);
}

}  // namespace dravik::GlobalData
