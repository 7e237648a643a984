// A collision strip shaped by a spline of its own (ramps, bridges, trigger areas): a band of the
// spline's "Width" along it, banked by its "Tilt". Tessellate builds it as a child "MeshCollider" on
// the road layer, replacing any earlier one.
#pragma once

#include "simulation/track/spline_object.h"

namespace dravik {

class ParametricRoadCollider final : public SplineObject {
 public:
  static constexpr float INITIAL_LENGTH = 5;  // metres

  // A straight along +x of INITIAL_LENGTH with channels "Tilt" (0) and "Width" (1 m).
  ParametricRoadCollider();

  // Builds the world-space strip; false (and no collider) when the spline has no curve to sample.
  bool Tessellate();
  // The child that carries the collider; none before Tessellate.
  Ref<Object> ColliderRoot() const { return colliderRoot; }

 private:
  Ref<Object> colliderRoot;
};

}  // namespace dravik
