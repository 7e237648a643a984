// A collision strip shaped by a spline of its own (ramps, bridges, trigger areas): a band of the
// spline's "Width" along it, banked by its "Tilt". Tessellate builds it as a child "MeshCollider" on
// the road layer, replacing any earlier one. Tessellate(track, level) also makes the unrolled copy,
// in which the track is straightened out (x along the spline, y height, z across), and
// TriggerReplacer places that copy beside the main track's straightened centre line.
#pragma once

#include <string_view>
#include <vector>

#include "simulation/track/spline_object.h"

namespace dravik {

class ParametricRoadCollider final : public SplineObject {
 public:
  static constexpr std::string_view TAG = "ParametricCollider";
  static constexpr float INITIAL_LENGTH = 5;  // metres

  struct TesselationData {
    std::vector<Vec3> vertices, normals;
    std::vector<uint32_t> indices;
    std::vector<Vec3> tiltValues;  // distance along, tilt, spline position per sample
  };

  // A straight along +x of INITIAL_LENGTH with channels "Tilt" (0) and "Width" (1 m).
  ParametricRoadCollider();
  void CreateBezier();
  // A spline with fewer than 4 points gets CreateBezier.
  void Reset();
  // Moves the first key onto the track's nearest point and the last key onto the track point nearest
  // to this spline's point at t = 0.99.
  void AlignEndsToTrack(const Spline& track);

  // Builds the world-space strip; false (and no collider) when the spline has no curve to sample.
  bool Tessellate();
  // The child that carries the collider; none before Tessellate.
  Ref<Object> ColliderRoot() const { return colliderRoot; }

  // Rebuilds the world-space strip and returns a new object, "parent/name", carrying the unrolled
  // strip as its collider "Collision", at this object's world position; none (logged) for a spline
  // with fewer than 4 points.
  Ref<Object> Tessellate(const Spline* trackSpline, int subdivisionLevel, TesselationData* data = nullptr);

  // The sample parameters of each curve (the shared key kept once), `perMetre` pieces a metre
  // measured with `steps` chords.
  std::vector<float> CurveSamples(float perMetre, int steps) const;

 private:
  Ref<Object> colliderRoot;
};

namespace TriggerReplacer {
constexpr int SPLINE_SUBDIVISION_LEVEL = 2;
// Places a parametric collider's unrolled strip under root, in the main track's straightened space.
Ref<Object> ReplaceParametricCollider(Ref<ParametricRoadCollider> collider, Ref<Object> root, const Spline* mainTrackSpline);
bool IsScaleOk(const Object& object);
// The start x plus the horizontal length of the spline from 0 to t.
// NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
float GetTrack_x(const Spline& spline, float t);
}  // namespace TriggerReplacer

}  // namespace dravik
