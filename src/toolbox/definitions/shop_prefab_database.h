// The shop's tile templates by id. An offer names the template it is shown with; the shop screen
// registers its templates here and builds each offer's tile from the one the offer names.
//
//   prefabs->Register("offer_wide", [](ui::Node parent) { return OfferTile::Build(parent, Wide); });
//   if (auto build = prefabs->FindPrefab(offer.meta.prefabId)) tile = (*build)(column);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/node.h"

namespace dravik {

// Builds a tile under the parent, inactive until it is complete, and returns the tile's root.
using ShopTileBuilder = std::function<ui::Node(ui::Node parent)>;

class ShopPrefabDatabase {
 public:
  // Registers the template under the id, replacing an earlier one (a screen built again registers
  // again). An empty id or builder is refused.
  bool Register(std::string id, ShopTileBuilder builder);
  // The template registered under the id, or null.
  const ShopTileBuilder* FindPrefab(std::string_view id) const;
  size_t Count() const { return prefabs.size(); }
  void Clear() { prefabs.clear(); }

 private:
  std::map<std::string, ShopTileBuilder, std::less<>> prefabs;
};

}  // namespace dravik
