/*
 * Stateless formulas that depend on their arguments alone.
 */
#include "toolbox/math/algorithms.h"

#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace dravik::Algorithms {

float CubicInterpolate(float a, float b, float c, float d, float t) {
  return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

float FramerateIndependent_LerpCoeff(float t, float deltaTime, float framerate) {
  if (Approximately(framerate, 0)) return 0;
  // With t = 0.1 at 60 frames a second, a 1/30 s frame gives 1 - 0.9^2 = 0.19, the same as two
  // steps of 0.1.
  return 1 - std::pow(1 - t, framerate * deltaTime);
}

bool NearlyEqual(float a, float b, float epsilon) {
  // Needed for equal infinities, whose difference is NaN and would fail the comparisons below.
  if (a == b) return true;
  const double minNormal = std::numeric_limits<double>::min();
  const double absA = std::fabs(a), absB = std::fabs(b), diff = std::fabs(static_cast<double>(a) - b);
  if (a == 0 || b == 0 || absA + absB < minNormal) return diff < epsilon * minNormal;
  return diff / (absA + absB) < epsilon;
}

}  // namespace dravik::Algorithms
