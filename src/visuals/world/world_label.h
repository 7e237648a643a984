// The look of a label that stands in the race world, such as the name over an opponent's car or a
// hint sign over the road: bold white with a dark rim, casting and taking no shadows.
#pragma once

#include "engine/text/text_mesh.h"

namespace dravik {

// Sizes are layout pixels; metresPerPixel scales them into the world.
void StyleWorldLabel(TextMesh& text, float size, float outlineWidth, float metresPerPixel);

}  // namespace dravik
