// Numeric helpers: spline interpolation, frame-rate independent smoothing, and a relative float compare.
#pragma once

namespace dravik::Algorithms {

// The Catmull-Rom value between b (t = 0) and c (t = 1), with a and d the outer points.
float CubicInterpolate(float a, float b, float c, float d, float t);
// The lerp factor that gives the same smoothing per second as t per frame at `framerate` frames a second:
// 1 - (1 - t)^(framerate * deltaTime); 0 when the frame rate is about 0.
float FramerateIndependent_LerpCoeff(float t, float deltaTime, float framerate);
// Equal within a relative epsilon; near zero, within epsilon times the smallest normal double.
bool NearlyEqual(float a, float b, float epsilon);

}  // namespace dravik::Algorithms
