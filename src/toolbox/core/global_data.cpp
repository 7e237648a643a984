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

void KeepPersistent(Ref<Object> object) {
  if (!object) return;
  World::Get().Scenes().KeepAcrossLoads(object);
  Registry().push_back(object);
}

void ClearGlobalData() {
  auto objects = std::move(Registry());
  Registry().clear();
  for (auto& o : objects) Object::Destroy(o);
}

}  // namespace dravik::GlobalData
