// A track's centre line: a chain of cubic Bezier segments with per-key data channels (bank, width,
// authoring values). Positions along it are the relative parameter t, 0 at the start and 1 at the end,
// uniform per segment (each of the n segments covers 1/n, whatever its length).
// Points are authored in local space; every point and direction handed out is in world space, by the
// transform set with SetTransform. Lengths of segments are measured on the local points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "toolbox/core/exceptions.h"

namespace dravik {

// A spline lacks a channel or points that a query needs.
class BrokenTrackError : public GameException {
 public:
  using GameException::GameException;
};

enum class ControlPointMode : int { Free = 0, Aligned = 1, Mirrored = 2 };

// Named values, one per key, interpolated along the spline. Values are never clamped to min..max.
struct SplineChannel {
  enum class Blend : int { Step = 0, Linear = 1, Cubic = 2 };
  std::string name;
  Blend blend = Blend::Linear;
  std::vector<float> values;
  float minValue = 0;
  float maxValue = 1;
};

// One entry of the look-up table: a parameter and its world point.
struct ApproxPoint {
  float t = 0;
  Vec3 point{0};
};

// The state of a table build in slices; the walk runs in double so that it ends on long splines.
struct SplineTableProgress {
  std::vector<ApproxPoint> list;
  double travel = 0;  // horizontal metres since the last entry
  double step = 0;
  double t = 0;
};

class Spline {
 public:
  // Entries of the look-up table lie this far apart in horizontal travel (metres).
  static constexpr float APPROX_POINT_INTERVAL = 0.5f;
  // Share of the parameter range one slice of the table build covers.
  static constexpr float APPROX_POINTS_LOAD_STEP = 1.0f / 30.0f;

  // Point 3i is key i; 3i+1 its outgoing handle, 3i-1 its incoming one. Recomputes the lengths.
  void SetPoints(std::vector<Vec3> points, std::vector<ControlPointMode> modes = {});
  const std::vector<Vec3>& Points() const { return points; }
  std::vector<Vec3>& MutablePoints() { return points; }
  const std::vector<ControlPointMode>& Modes() const { return modes; }
  std::vector<ControlPointMode>& MutableModes() { return modes; }
  int CurveCount() const { return points.empty() ? 0 : static_cast<int>(points.size() - 1) / 3; }
  int ControlPointCount() const { return static_cast<int>(points.size()); }

  void SetTransform(Vec3 position, Quat rotation, Vec3 scale);
  Vec3 Position() const { return position; }
  Quat Rotation() const { return rotation; }

  // Channels.
  std::vector<SplineChannel>& Channels() { return channels; }
  const std::vector<SplineChannel>& Channels() const { return channels; }
  // The first channel with this (non-empty) name.
  const SplineChannel* FindChannel(std::string_view name) const;
  SplineChannel* FindChannel(std::string_view name);
  static float ChannelValue(const SplineChannel& channel, float t, int curveCount);
  float ChannelValue(const SplineChannel& channel, float t) const { return ChannelValue(channel, t, CurveCount()); }
  // Throws BrokenTrackError when the channel is missing.
  float ChannelValue(std::string_view name, float t) const;

  // Evaluation; t >= 1 gives the end, t < 0 the start.
  Vec3 GetPoint(float t) const;
  // The derivative by the segment's own parameter, rotated and scaled into world space.
  Vec3 GetVelocity(float t) const;
  // Unit tangent, zero where it vanishes.
  Vec3 GetDirection(float t) const { return DirectionOf(GetVelocity(t)); }
  static Vec3 DirectionOf(Vec3 velocity);
  // Unit right vector of the banked track: flat right turned by -tilt about the direction, so a
  // positive tilt lowers the right edge. Needs a "Tilt" channel.
  Vec3 GetTrackRight(float t) const { return GetTrackRight(t, GetDirection(t)); }
  Vec3 GetTrackRight(float t, Vec3 direction) const;
  // The same, for a tilt already read at t.
  static Vec3 TrackRightOf(Vec3 direction, float tilt);
  Vec3 GetNormal(float t) const;
  // Radius of the horizontal curve in local units; infinity on a straight or where the tangent vanishes.
  float GetCurvature(float t) const;
  // Index of the first control point of t's segment.
  int GetIndex(float t) const;
  // t of a key (point index a multiple of 3; 0 otherwise).
  float GetRelativePoint(int pointIndex) const;
  Vec3 GetControlPoint(int i) const;
  Vec3 GetTransformedControlPoint(int i) const;
  ControlPointMode GetControlPointMode(int i) const;
  // Unit vector from point i to i+1 (from i-1 to i for the last point); zero when they coincide.
  Vec3 GetControlPointDirection(int i) const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Lengths.
  float SplineDistance() const { return splineDistance; }
  const std::vector<float>& CurvesDistance() const { return curvesDistance; }
  void RecalculateSplineDistance();
  // Re-measures only the curves beside point i's key (all of them when the lengths are stale).
  void RecalculateAround(int pointIndex);
  // Polyline length between two parameters in world space, over steps - 1 chords.
  float CalculateSegmentDistance(float start, float end, int steps) const;
  float LengthAt(float t, int accuracy) const;

  // Look-up table. Built whole by CalculateApproxPoints, or slice by slice with BuildApproxPointsSlice.
  const std::vector<ApproxPoint>& ApproxPoints() const { return approx; }
  bool HasApproxPoints() const { return !approx.empty(); }
  void CalculateApproxPoints();
  void ClearApproxPoints();
  // One slice of the build; true once the table is complete.
  bool BuildApproxPointsSlice();

  struct NearestApprox {
    int index = 0;
    float t = 0;
    Vec3 point{0};
  };
  // Walks the table forward from startingIndex (never back) to the entry nearest in x and z.
  NearestApprox GetNearestApproxPointOnSpline(int startingIndex, Vec3 point) const;
  // t of the entry about targetDistance metres ahead; 1 past the end.
  float GetFutureApproxPointOnSpline(int startingIndex, float targetDistance) const;
  int FindClosestApproxIndex(float t) const;
  // Distance along the table; end - start - 1 intervals, negative backwards.
  float GetApproxDistance(int start, int end) const;
  // Nearest t to a world point by a coarse scan and bisection; slow, for set-up.
  float SlowGetNearestPointOnSpline(Vec3 point, int precision) const;
  float GetNearestPointOnSpline2D(Vec3 point, int precision) const;

 private:
  struct Local {
    int first;
    float u;
  };
  Local Locate(float t) const;
  float MeasureCurve(int i) const;
  float NearestMasked(Vec3 point, int precision, Vec3 mask) const;
  void BuildApproxUntil(double target);

  std::vector<Vec3> points;
  std::vector<ControlPointMode> modes;
  std::vector<SplineChannel> channels;
  std::vector<float> curvesDistance;
  float splineDistance = 0;
  Vec3 position{0};
  Quat rotation{IDENTITY};
  Vec3 scale{1};

  std::vector<ApproxPoint> approx;
  std::optional<SplineTableProgress> progress;
};

// Cubic Bezier helpers on four points.
Vec3 BezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u);
Vec3 BezierDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u);

}  // namespace dravik
