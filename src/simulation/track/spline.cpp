/*
 * Evaluates a chain of cubic Bezier segments, the channel values along it, its lengths, and a
 * look-up table of world points for quick searches. Point, velocity and curvature queries go
 * through Locate, which turns t into a segment's first control point and a local parameter, and
 * throws when there is no segment. Lengths are cached from the local points, and the table's step
 * size is derived from them. The cached lengths and the table do not follow edits made through the
 * mutable accessors, nor does the table follow a new transform, so the caller must refresh them.
 */
#include "simulation/track/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolbox/math/algorithms.h"

namespace dravik {

Vec3 BezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

// At u = 0 this is 3 * (p1 - p0), so a handle lying on its key gives a zero tangent there;
// DirectionOf and GetCurvature both handle that case.
Vec3 BezierDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float v = 1 - u;
  return 3 * v * v * (p1 - p0) + 6 * v * u * (p2 - p1) + 3 * u * u * (p3 - p2);
}

void Spline::SetPoints(std::vector<Vec3> newPoints, std::vector<ControlPointMode> newModes) {
  points = std::move(newPoints);
  modes = std::move(newModes);
  // One mode per key: 7 points make 2 curves and 3 modes. Missing modes become Free and surplus
  // ones are cut off. Channel values are not resized to match.
  modes.resize(static_cast<size_t>(CurveCount()) + 1, ControlPointMode::Free);
  approx.clear();
  progress.reset();
  RecalculateSplineDistance();
}

// Table entries are world points computed with the transform of their time, so a table built
// before this call keeps the old placement until it is rebuilt.
void Spline::SetTransform(Vec3 p, Quat r, Vec3 s) {
  position = p;
  rotation = r;
  scale = s;
}

Vec3 Spline::TransformPoint(Vec3 local) const { return position + rotation * (scale * local); }

Vec3 Spline::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
  // scale cannot be inverted and yields 0 instead of a division by zero.
  Vec3 v = Inverse(rotation) * (world - position);
  return {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0, scale.z != 0 ? v.z / scale.z : 0};
}

const SplineChannel* Spline::FindChannel(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (auto& c : channels)
    if (!c.name.empty() && c.name == name) return &c;
  return nullptr;
}

SplineChannel* Spline::FindChannel(std::string_view name) {
  // The const_cast only takes back the const added on this line, since this overload runs on a
  // non-const spline.
  return const_cast<SplineChannel*>(static_cast<const Spline*>(this)->FindChannel(name));
}

float Spline::ChannelValue(const SplineChannel& channel, float t, int n) {
  int c = static_cast<int>(channel.values.size());
  if (c == 0 || n <= 0) return 0;
  // k is the key at or before t. With n = 4 and t = 0.6 it is 2, the keys around it sit at 0.5 and
  // 0.75, and f becomes 0.4. From t = 1 on, the channel's last value is used whatever n is.
  int k = t >= 1 ? c - 1 : static_cast<int>(Clamp01(t) * static_cast<float>(n));
  // A channel with fewer values than the spline has keys reads as 0 beyond its last value.
  if (k >= c) return 0;
  if (k == c - 1) return channel.values[static_cast<size_t>(k)];
  auto at = [&](int i) { return channel.values[static_cast<size_t>(i)]; };
  float p0 = k == 0 ? at(0) : at(k - 1);
  float p1 = at(k);
  float p2 = at(k + 1);
  float p3 = k + 2 < c ? at(k + 2) : p1;  // the current key's value, as the tracks were tuned with
  float nf = static_cast<float>(n);
  float a = static_cast<float>(k) / nf, b = static_cast<float>(k + 1) / nf;
  float f = Clamp01((Clamp01(t) - a) / (b - a));
  switch (channel.blend) {
    case SplineChannel::Blend::Step:
      // A step changes half-way between two keys, not at the key itself.
      return f >= 0.5f ? p2 : p1;
    case SplineChannel::Blend::Linear:
      return p1 + f * (p2 - p1);
    case SplineChannel::Blend::Cubic:
      return Algorithms::CubicInterpolate(p0, p1, p2, p3, f);
  }
  return p1;
}

float Spline::ChannelValue(std::string_view name, float t) const {
  const SplineChannel* c = FindChannel(name);
  if (!c) throw BrokenTrackError("spline has no channel \"" + std::string(name) + "\"");
  return ChannelValue(*c, t);
}

Spline::Local Spline::Locate(float t) const {
  int n = CurveCount();
  if (n <= 0 || points.size() < 4) throw BrokenTrackError("spline has no segment");
  // The end is handled apart because s would equal n there and point to a segment past the last.
  // With 7 points, t = 1 gives first point 3 and u = 1, while t = 0.75 gives s = 1.5, hence point
  // 3 and u = 0.5.
  if (t >= 1) return {static_cast<int>(points.size()) - 4, 1.0f};
  float s = Clamp01(t) * static_cast<float>(n);
  // The min guards against a t just below 1 whose product rounds up to n.
  int i = std::min(static_cast<int>(s), n - 1);
  return {3 * i, s - static_cast<float>(i)};
}

Vec3 Spline::GetPoint(float t) const {
  auto [i, u] = Locate(t);
  const Vec3* p = &points[static_cast<size_t>(i)];
  return TransformPoint(BezierPoint(p[0], p[1], p[2], p[3], u));
}

Vec3 Spline::GetVelocity(float t) const {
  auto [i, u] = Locate(t);
  const Vec3* p = &points[static_cast<size_t>(i)];
  // The position is left out because a derivative is a difference of points, which translation
  // does not change.
  return rotation * (scale * BezierDerivative(p[0], p[1], p[2], p[3], u));
}

Vec3 Spline::DirectionOf(Vec3 v) {
  float sq = glm::dot(v, v);
  // Speeds below about 0.03 count as no direction, so callers must be ready for a zero vector.
  if (sq < 0.001f) return Vec3{0};
  return Normalize(v);
}

Vec3 Spline::GetTrackRight(float t, Vec3 d) const {
  // Heading along +z gives a flat right of +x. If the flat vector comes out as zero, the return
  // precedes the channel read, so a missing "Tilt" does not throw in that case.
  Vec3 flat = Normalize(Vec3{d.z, 0, -d.x});
  if (flat == Vec3{0}) return flat;
  return TrackRightOf(d, ChannelValue("Tilt", t));
}

Vec3 Spline::TrackRightOf(Vec3 d, float tilt) {
  Vec3 flat = Normalize(Vec3{d.z, 0, -d.x});
  if (flat == Vec3{0}) return flat;
  return AngleAxis(-tilt, d) * flat;
}

Vec3 Spline::GetNormal(float t) const {
  Vec3 d = GetDirection(t);
  // The order of the operands matters: forward +z crossed with right +x gives +y, and swapping
  // them would point the normal down.
  return glm::cross(d, GetTrackRight(t, d));
}

float Spline::GetCurvature(float t) const {
  auto [i, u] = Locate(t);
  u = Clamp01(u);
  Vec3 p[4];
  for (int k = 0; k < 4; ++k) {
    p[k] = points[static_cast<size_t>(i) + static_cast<size_t>(k)];
    // Flattening the points first leaves only the bend seen from above; hills do not change the
    // radius.
    p[k].y = 0;
  }
  Vec3 d1 = BezierDerivative(p[0], p[1], p[2], p[3], u);
  float v = 1 - u;
  Vec3 d2 = 6 * v * (p[2] - 2.0f * p[1] + p[0]) + 6 * u * (p[3] - 2.0f * p[2] + p[1]);
  double speedSq = double(d1.x) * d1.x + double(d1.z) * d1.z;
  double cross = std::fabs(double(d1.x) * d2.z - double(d1.z) * d2.x);
  // Where the tangent vanishes the radius is 0/0; such a point counts as straight.
  if (speedSq < 1e-12 || cross < 1e-12) return std::numeric_limits<float>::infinity();
  // Radius is speed cubed over the cross product of the first and second derivatives. For d1 = (0,
  // 0, 3) and d2 = (1.5, 0, 0) that is 27 / 4.5 = 6.
  double r = std::pow(speedSq, 1.5) / cross;
  return std::isfinite(r) ? static_cast<float>(r) : std::numeric_limits<float>::infinity();
}

int Spline::GetIndex(float t) const { return Locate(t).first; }

float Spline::GetRelativePoint(int pointIndex) const {
  int n = CurveCount();
  // The 0 returned for a handle is also the t of the first key, so callers should pass key indices
  // only. Index 6 on 4 curves gives 0.5.
  if (n <= 0 || pointIndex % 3 != 0) return 0;
  return static_cast<float>(pointIndex) / 3.0f / static_cast<float>(n);
}

Vec3 Spline::GetControlPoint(int i) const {
  if (points.empty()) return Vec3{0};
  return points[static_cast<size_t>(std::clamp(i, 0, ControlPointCount() - 1))];
}

Vec3 Spline::GetTransformedControlPoint(int i) const {
  if (points.empty()) return Vec3{0};
  return TransformPoint(GetControlPoint(i));
}

ControlPointMode Spline::GetControlPointMode(int i) const {
  // Groups each key with its two handles: points 2, 3 and 4 all map to mode 1.
  size_t k = static_cast<size_t>(std::max(0, (i + 1) / 3));
  return k < modes.size() ? modes[k] : ControlPointMode::Free;
}

Vec3 Spline::GetControlPointDirection(int i) const {
  int count = ControlPointCount();
  if (count < 2 || i < 0 || i >= count) return Vec3{0};
  Vec3 a = i == count - 1 ? points[static_cast<size_t>(i - 1)] : points[static_cast<size_t>(i)];
  Vec3 b = i == count - 1 ? points[static_cast<size_t>(i)] : points[static_cast<size_t>(i) + 1];
  return Normalize(b - a);
}

float Spline::MeasureCurve(int i) const {
  const Vec3* p = &points[3 * static_cast<size_t>(i)];
  float polygon = Magnitude(p[1] - p[0]) + Magnitude(p[2] - p[1]) + Magnitude(p[3] - p[2]);
  // Takes about five samples per unit of the control polygon, which is never shorter than the
  // curve. A polygon of 10 gives m = 50 and 49 chords; one that rounds to 0 gives length 0.
  int m = 5 * RoundToInt(polygon);
  float length = 0;
  if (m >= 1) {
    Vec3 prev = p[0];
    // The polyline stops at (m - 1) / m: the last chord is not counted, as the tracks were tuned.
    for (int j = 1; j < m; ++j) {
      Vec3 q = BezierPoint(p[0], p[1], p[2], p[3], static_cast<float>(j) / static_cast<float>(m));
      length += Magnitude(q - prev);
      prev = q;
    }
  }
  return length;
}

void Spline::RecalculateSplineDistance() {
  curvesDistance.clear();
  splineDistance = 0;
  if (points.size() < 4) return;
  int n = CurveCount();
  curvesDistance.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    curvesDistance[static_cast<size_t>(i)] = MeasureCurve(i);
    splineDistance += curvesDistance[static_cast<size_t>(i)];
  }
}

void Spline::RecalculateAround(int pointIndex) {
  int n = CurveCount();
  if (points.size() < 4 || static_cast<int>(curvesDistance.size()) != n) {
    RecalculateSplineDistance();
    return;
  }
  // The key owning the point touches at most two curves: points 2, 3 and 4 belong to key 1, so
  // curves 0 and 1 are measured. Both sides are done even for a handle, which covers an opposite
  // handle moved along with it.
  int key = (pointIndex + 1) / 3;
  for (int i = std::max(0, key - 1); i <= std::min(n - 1, key); ++i) curvesDistance[static_cast<size_t>(i)] = MeasureCurve(i);
  // Summing afresh, rather than adding the difference, keeps rounding errors from piling up over
  // many edits.
  splineDistance = 0;
  for (float d : curvesDistance) splineDistance += d;
}

namespace {
bool RoughlyEqual(float a, float b) {
  float diff = std::fabs(a - b);
  float scale = std::max(std::fabs(a), std::fabs(b));
  // The tolerance is relative, so a comparison with 0 is practically exact: only a few of the
  // smallest denormals pass.
  return diff < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::denorm_min());
}
}  // namespace

float Spline::CalculateSegmentDistance(float start, float end, int steps) const {
  if (steps < 2 || end <= start || RoughlyEqual(start, end)) return 0;
  if (RoughlyEqual(start, 0) && RoughlyEqual(end, 1)) return splineDistance;
  float e = (end - start) / static_cast<float>(steps);
  float sum = 0;
  for (int j = 1; j < steps; ++j) {
    float s = std::clamp(start + static_cast<float>(j) * e, start, end);
    sum += Magnitude(GetPoint(s) - GetPoint(s - e));
  }
  return sum;
}

float Spline::LengthAt(float t, int accuracy) const {
  if (t < 0) return 0;
  if (t >= 1) return splineDistance;
  int n = CurveCount();
  if (n <= 0) return 0;
  // Whole segments before t come from the cache and only the rest is sampled. With 4 curves and t
  // = 0.6, curves 0 and 1 are summed and the stretch from 0.5 to 0.6 is added. An accuracy below 2
  // adds nothing for that stretch.
  int seg = std::min(static_cast<int>(t * static_cast<float>(n)), n - 1);
  float sum = 0;
  for (int i = 0; i < seg && i < static_cast<int>(curvesDistance.size()); ++i) sum += curvesDistance[static_cast<size_t>(i)];
  float keyT = static_cast<float>(seg) / static_cast<float>(n);
  return sum + std::max(0.0f, CalculateSegmentDistance(keyT, t, accuracy));
}

void Spline::ClearApproxPoints() {
  approx.clear();
  progress.reset();
}

// Needs a positive step in progress, or the loop would never advance; BuildApproxPointsSlice sets
// it before calling.
void Spline::BuildApproxUntil(double target) {
  SplineTableProgress& pr = progress ? *progress : progress.emplace();
  if (pr.list.empty()) pr.list.push_back({0, GetPoint(0)});
  // The walk runs in double: on a long spline a float parameter would stop advancing.
  Vec3 prev = GetPoint(static_cast<float>(pr.t));
  while (pr.t < target && pr.t < 1) {
    double next = pr.t + pr.step;
    Vec3 p = GetPoint(static_cast<float>(next));
    double dx = double(p.x) - prev.x, dz = double(p.z) - prev.z;
    pr.travel += std::sqrt(dx * dx + dz * dz);
    if (pr.travel >= APPROX_POINT_INTERVAL) {
      // Keeps the surplus for the next entry: at 0.52 m travelled, 0.02 m carries over, so the
      // spacing does not drift.
      pr.travel -= APPROX_POINT_INTERVAL;
      pr.list.push_back({static_cast<float>(next), p});
    }
    pr.t = next;
    prev = p;
  }
}

bool Spline::BuildApproxPointsSlice() {
  if (!progress) {
    approx.clear();
    RecalculateSplineDistance();
    progress.emplace();
    // A step is about a twentieth of the entry interval: 0.025 m, or 0.000025 of t on a 1000 m
    // spline. Lengths must be fresh here, hence the recalculation above. A spline of zero length
    // is crossed in one step.
    progress->step = splineDistance > 0 ? 0.05 * APPROX_POINT_INTERVAL / splineDistance : 1.0;
  }
  // Too few points finish with an empty table instead of letting GetPoint throw.
  if (points.size() < 4) {
    progress.reset();
    return true;
  }
  BuildApproxUntil(progress->t + APPROX_POINTS_LOAD_STEP);
  if (progress->t < 1) return false;
  // The table is handed over only when complete, so readers see it empty, never half built.
  approx = std::move(progress->list);
  progress.reset();
  return true;
}

void Spline::CalculateApproxPoints() {
  // Drops a half-done build, so the first slice starts over from the current points.
  progress.reset();
  while (!BuildApproxPointsSlice()) {
  }
}

Spline::NearestApprox Spline::GetNearestApproxPointOnSpline(int startingIndex, Vec3 point) const {
  int count = static_cast<int>(approx.size());
  if (count == 0) return {};
  int start = std::clamp(startingIndex, 0, count - 1);
  auto dist = [&](int i) {
    Vec3 d = approx[static_cast<size_t>(i)].point - point;
    return d.x * d.x + d.z * d.z;
  };
  int best = start;
  float prev = dist(start);
  for (int i = start + 1; i < count; ++i) {
    float d = dist(i);
    // Stops at the first entry that is farther than the one before, so it finds the nearest point
    // of this stretch, not of the whole track. The starting index should therefore lie shortly
    // before the expected place.
    if (d > prev) break;
    best = i;
    prev = d;
  }
  if (startingIndex >= count) best = count - 1;
  auto& e = approx[static_cast<size_t>(best)];
  return {best, e.t, e.point};
}

float Spline::GetFutureApproxPointOnSpline(int startingIndex, float targetDistance) const {
  // Two entries per metre follow from APPROX_POINT_INTERVAL of 0.5, so this factor must change
  // with it. A target 10 m ahead is 20 entries on.
  long index = static_cast<long>(startingIndex) + static_cast<long>(2 * targetDistance);
  if (index < 0) index = 0;
  if (index >= static_cast<long>(approx.size())) return 1;
  return approx[static_cast<size_t>(index)].t;
}

int Spline::FindClosestApproxIndex(float t) const {
  int c = static_cast<int>(approx.size());
  if (c == 0) return 0;
  // Entries are even in distance but t is even per segment, so the proportional index is only a
  // first guess. As t rises along the table, walking to either side while the error shrinks
  // reaches the closest entry.
  int g = std::clamp(static_cast<int>(Clamp01(t) * static_cast<float>(c)), 0, c - 1);
  auto err = [&](int i) { return std::fabs(t - approx[static_cast<size_t>(i)].t); };
  int best = g;
  float bestErr = err(g);
  for (int i = g - 1; i >= 0 && err(i) < bestErr; --i) {
    best = i;
    bestErr = err(i);
  }
  for (int i = g + 1; i < c && err(i) < bestErr; ++i) {
    best = i;
    bestErr = err(i);
  }
  return best;
}

float Spline::GetApproxDistance(int start, int end) const {
  int c = static_cast<int>(approx.size());
  auto run = [&](int a, int b) {
    float sum = 0;
    // end - start - 1 intervals: the last one is not counted, as the tracks were tuned.
    for (int i = std::max(a, 0); i + 1 < b && i + 1 < c; ++i)
      sum += Magnitude(approx[static_cast<size_t>(i) + 1].point - approx[static_cast<size_t>(i)].point);
    return sum;
  };
  if (start < end) return run(start, end);
  if (start > end) return -run(end, start);
  return 0;
}

float Spline::NearestMasked(Vec3 point, int precision, Vec3 mask) const {
  Vec3 target = point * mask;
  auto sq = [&](float t) { return SqrMagnitude(GetPoint(t) * mask - target); };
  float best = 0;
  if (splineDistance > 0) {
    float bestD = std::numeric_limits<float>::infinity();
    // One sample per unit of length finds the right neighbourhood, so the cost grows with the
    // spline's length.
    for (int k = 0; static_cast<float>(k) < splineDistance; ++k) {
      float t = static_cast<float>(k) / splineDistance;
      float d = sq(t);
      if (d < bestD) {
        bestD = d;
        best = t;
      }
    }
  }
  float h = splineDistance > 0 ? 0.5f / splineDistance : 0.5f;
  float lo = Clamp01(best - h), hi = Clamp01(best + h);
  for (int i = 0; i < precision; ++i) {
    // Keeps the half whose end is nearer. On a length of 200 the bracket starts at most 0.005
    // wide, and five rounds narrow it to about 0.00016.
    if (sq(lo) > sq(hi))
      lo = (lo + hi) * 0.5f;
    else
      hi = (lo + hi) * 0.5f;
  }
  return (lo + hi) * 0.5f;
}

float Spline::SlowGetNearestPointOnSpline(Vec3 point, int precision) const { return NearestMasked(point, precision, Vec3{1}); }

float Spline::GetNearestPointOnSpline2D(Vec3 point, int precision) const {
  return NearestMasked(point, precision, Vec3{1, 0, 1});
}

}  // namespace dravik
