// Pictures drawn from a list of shapes in a generate file: icons, track banners, decals and paint swatches.
// Coordinates run 0..1 across the picture's width and height with y up; sizes are fractions of the
// shorter side.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/image.h"

namespace dravik::kit {

// Draws the shapes (a JSON array, as text) in order on a transparent picture of width x height pixels; throws on an unknown shape.
Image Drawing(const std::string& shapesJson, int width, int height, uint64_t seed);

}  // namespace dravik::kit
