// The templates of the shop's tiles, registered in the shop template table under the ids that offers
// name in `meta.prefabId`.
#pragma once

#include "engine/ui/node.h"
#include "toolbox/definitions/shop_prefab_database.h"

namespace dravik::shop_tiles {

inline constexpr const char* PLAIN = "shop_item";
inline constexpr const char* PLAIN_WIDE = "shop_item_wide";
inline constexpr const char* DAILY_DEAL = "shop_daily_deal";
inline constexpr const char* SPONSOR_BOX = "shop_sponsor_box";

// Canvas units: three tiles and two gaps fit the portrait column.
inline constexpr float TILE_WIDTH = 300;
inline constexpr float TILE_HEIGHT = 500;
inline constexpr float TILE_GAP = 24;
inline constexpr float WIDE_WIDTH = 3 * TILE_WIDTH + 2 * TILE_GAP;
inline constexpr float WIDE_HEIGHT = 300;

// Registers every tile template this folder builds.
void Register(ShopPrefabDatabase& database);

}  // namespace dravik::shop_tiles
