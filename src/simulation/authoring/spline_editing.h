// Authoring operations on splines: even sampling, inserting keys with their channel values, and the
// road strip tessellated from a spline for its collider.
#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "simulation/track/spline.h"

namespace dravik {

// Parameters splitting start..end into numSteps pieces of about equal chord length; at most
// numSteps + 1 of them. The walk runs in double with a step no finer than float resolution allows,
// so it ends on any length.
std::vector<float> GetEvenlySpacedPoints(const Spline& spline, int numSteps, float start, float end, int accuracy);

// Inserts keys (each: incoming handle, key, outgoing handle, in local space) after key `keyIndex`.
// Every channel gets one value per new key: from `values` when it names the channel, otherwise the
// value of the key the piece was inserted at, so channels always keep one value per key.
struct SplinePieceChannel {
  std::string name;
  std::vector<float> values;
};
void InsertKeysAfter(Spline& spline, int keyIndex, const std::vector<Vec3>& handlesAndKeys,
                     const std::vector<SplinePieceChannel>& values = {});

// The road strip of a spline in world space: two vertices per sample across the "Width" channel,
// banked by "Tilt", four samples a metre; triangles wound for the physics (front faces up).
// The sample parameters go to `samples` when given (two vertices each, in order).
MeshShape TessellateRoad(const Spline& spline, float widthScale = 1, std::vector<float>* samples = nullptr);

}  // namespace dravik
