// More low-poly solids for vehicles and figures, in the same space as mesh.h: tubes between two points,
// side profiles pushed out across the width, and round lamps.
#pragma once

#include <span>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {

// A tube of `sides` facets from a to b, closed at both ends and reaching `radius` past them so that
// tubes meeting at a point leave no gap.
Mesh Tube(glm::vec3 a, glm::vec3 b, float radius, int sides, Color color);

// A side profile, points (z, y) around a shape that is star-shaped about its centroid, pushed out across
// x from -halfWidth to +halfWidth. The top is `taper` narrower than the bottom (0..1), and the side edges
// are cut by `bevel` metres.
Mesh Prism(std::span<const glm::vec2> profile, float halfWidth, float taper, float bevel, Color color);

// A round lamp of `radius` and `depth` facing along `forward` (+z or -z), its face at the origin.
Mesh Lamp(float radius, float depth, glm::vec3 forward, Color color);

}  // namespace dravik::kit
