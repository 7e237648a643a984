/*
 * Keeps builders in a map keyed by id; a pointer from FindPrefab stays good until Clear, and
 * registering that id again changes the builder behind it.
 */
#include "toolbox/definitions/shop_prefab_database.h"

namespace dravik {

bool ShopPrefabDatabase::Register(std::string id, ShopTileBuilder builder) {
  if (id.empty() || !builder) return false;
  prefabs.insert_or_assign(std::move(id), std::move(builder));
  return true;
}

const ShopTileBuilder* ShopPrefabDatabase::FindPrefab(std::string_view id) const {
  auto it = prefabs.find(id);
  return it == prefabs.end() ? nullptr : &it->second;
}

}  // namespace dravik
