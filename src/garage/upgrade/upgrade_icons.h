// The icon-font glyph of each stat, and the picture addresses of import parts: one per rarity for all
// stats, and the twelve tuning icons, one per rarity and stat.
#pragma once

#include <string>

#include "data/enums/car_enums.h"
#include "engine/ui/theme.h"

namespace dravik::upgrade {

theme::Icon StatIcon(StatId stat);
// "IMPORT_PART_ALL_" + the rarity's wire name.
std::string ImportPartAllAddress(Rarity rarity);
// "ui/tuning/" + rarity + "_" + stat, in lower case.
std::string TuningIconAddress(Rarity rarity, StatId stat);
// "ui/upgrade/schematic_" + stat, in lower case: the drawing of the stat's part behind its panel.
std::string StatSchematicAddress(StatId stat);

}  // namespace dravik::upgrade
