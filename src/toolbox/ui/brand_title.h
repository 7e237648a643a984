// The game's name as it stands on the loading screens: large, bold and slanted, centred over a short
// accent bar, with the tagline beneath when asked for.
#pragma once

#include <string_view>

#include "engine/ui/node.h"

namespace dravik {

// Width and height of the title's block, in canvas units; it fits the narrowest phone canvas.
inline constexpr float BRAND_TITLE_WIDTH = 900, BRAND_TITLE_HEIGHT = 360;

// The block, centred on its parent and raised by `raise` canvas units.
ui::Node BrandTitle(ui::Node parent, float raise, std::string_view taglineKey = {});

}  // namespace dravik
