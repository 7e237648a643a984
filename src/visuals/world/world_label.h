// The look of a label that stands in the race world, such as the name over an opponent's car or a
// hint sign over the road: bold white with a dark rim, casting and taking no shadows.
#pragma once

#include <optional>

#include "engine/text/text_mesh.h"

namespace dravik {

// Sizes are layout pixels; metresPerPixel scales them into the world.
void StyleWorldLabel(TextMesh& text, float size, float outlineWidth, float metresPerPixel);

// Where a label centred at `anchor`, `size` metres along its own `right` and `up` axes (world
// directions, unit length), stands so that it shows whole: slid along them in from a screen edge it
// would cross. None while the anchor itself is behind the camera or off the screen, where what the
// label names is out of view.
std::optional<Vec3> LabelOnScreen(const Camera& camera, Vec3 anchor, Vec2 size, Vec3 right, Vec3 up);

}  // namespace dravik
