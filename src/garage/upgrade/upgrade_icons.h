// The icon-font glyph of each stat, the picture addresses of the twelve tuning icons (one per rarity
// and stat) and the drawing of each stat's part.
#pragma once

#include <string>

#include "data/enums/car_enums.h"
#include "engine/ui/theme.h"

namespace dravik::upgrade {

theme::Icon StatIcon(StatId stat);
// "ui/tuning/" + rarity + "_" + stat, in lower case.
std::string TuningIconAddress(Rarity rarity, StatId stat);
// "ui/upgrade/schematic_" + stat, in lower case: the drawing of the stat's part behind its panel.
std::string StatSchematicAddress(StatId stat);

}  // namespace dravik::upgrade
