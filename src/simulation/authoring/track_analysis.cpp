/*
 * Samples a spline at about even spacing and turns the samples into sections given as spline
 * positions. One pass over the directions yields the climbs and falls, a second over the points
 * yields the bends, and a malformed hill list is then emptied. The slope and overlap helpers work
 * on the same kind of positions, while the feature list is one static vector shared by its
 * callers.
 */
#include "simulation/authoring/track_analysis.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "simulation/authoring/spline_editing.h"

namespace dravik {

namespace {

constexpr std::string_view CHANNEL = "TrackAnalyzer";

enum class Slope { Undefined, Flat, Uphill, Downhill };

// A direction within about 6 degrees of vertical has no usable heading and comes back Undefined.
// Otherwise the angle to the horizontal is compared through its cosine, which shrinks as the slope
// steepens: with a threshold of 5 degrees, a 6 degree climb gives 0.9945 against 0.9962 and counts
// as Uphill.
Slope ClassOf(Vec3 forward, float up, float down) {
  if (glm::dot(forward, forward) < 0.98010004f) forward = Normalize(forward);
  Vec3 h{forward.x, 0, forward.z};
  if (glm::dot(h, h) < 0.01f) return Slope::Undefined;
  float threshold = forward.y > 0 ? up : down;
  if (glm::dot(forward, Normalize(h)) < std::cos(threshold * DEG2RAD)) return forward.y > 0 ? Slope::Uphill : Slope::Downhill;
  return Slope::Flat;
}

}  // namespace

TrackAnalysis TrackAnalyzer::Analyze(const Spline& spline, const TrackProperties& properties) {
  return Analyze(spline, static_cast<float>(properties.slopeThresholdUphill), static_cast<float>(properties.slopeThresholdDownhill));
}

TrackAnalysis TrackAnalyzer::Analyze(const Spline& source, float up, float down) {
  TrackAnalysis out;
  // Recalculating the distance changes the spline, so it runs on a copy. 100 m then gives 400
  // pieces.
  Spline spline = source;
  spline.RecalculateSplineDistance();
  int pieces = static_cast<int>(std::nearbyint(4 * spline.SplineDistance()));
  std::vector<float> ts = GetEvenlySpacedPoints(spline, pieces, 0, 1, 200);
  if (ts.size() <= 1) {
    Log::Warning(CHANNEL, "Can't subdivide track.");
    return out;
  }
  std::vector<Vec3> points;
  points.reserve(ts.size());
  for (float t : ts) points.push_back(spline.GetPoint(t));

  // Slopes: a section opens where the class turns uphill or downhill and closes where it changes.
  Slope current = Slope::Undefined;
  std::optional<Vec2> open;
  auto close = [&](float t) {
    if (!open) return;
    open->y = t;
    (current == Slope::Uphill ? out.uphillSections : out.downhillSections).push_back(*open);
    open.reset();
  };
  for (float t : ts) {
    Vec3 d = spline.GetDirection(t);
    // A nearly vertical sample is passed over and leaves the current section open.
    if (d.x * d.x + d.z * d.z < 0.001f) continue;
    Slope s = ClassOf(d, up, down);
    if (s == current) continue;
    // The old section must close before current changes, because close picks the list by current.
    close(t);
    current = s;
    if (s == Slope::Uphill || s == Slope::Downhill) open = Vec2{t, 0};
  }
  close(1);

  // Bends: the mean signed angle between the heading and the next few samples.
  std::optional<TrackAnalysis::Bend> bend;
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    Vec3 v = spline.GetVelocity(ts[i]);
    v.y = 0;
    float sum = 0;
    // The offset at j = i is zero and is skipped while the divisor stays 4: three offsets at 0.2
    // degrees each give 0.15, enough to open a bend.
    for (size_t j = i; j < std::min(ts.size(), i + CURVE_ANALYZER_STEP_SIZE); ++j) {
      Vec3 o = points[j] - points[i];
      o.y = 0;
      if (Magnitude(v) * Magnitude(o) < 1e-15f) continue;
      float a = Angle(v, o);
      // Positive means left: heading along +z, an offset towards -x makes the cross term positive.
      sum += v.x * o.z - v.z * o.x >= 0 ? a : -a;
    }
    float a = sum / CURVE_ANALYZER_STEP_SIZE;
    if (std::abs(a) > 0.1f) {
      // The sample that opens a bend fixes its direction.
      if (!bend) bend = TrackAnalysis::Bend{ts[i], 0, a >= 0 ? 1 : -1};
    } else if (bend) {
      bend->splineEnd = ts[i];
      if (Magnitude(spline.GetPoint(bend->splineStart) - points[i]) >= MIN_CURVE_LENGTH) out.curves.push_back(*bend);
      bend.reset();
    }
  }
  if (bend) {
    bend->splineEnd = 1;
    out.curves.push_back(*bend);
  }

  for (auto* hills : {&out.uphillSections, &out.downhillSections}) {
    const char* kind = hills == &out.uphillSections ? "Uphill" : "Downhill";
    if (ValidateHillData(*hills)) {
      Log::Info(CHANNEL, "{} data validation passed", kind);
    } else {
      Log::Warning(CHANNEL, "{} data validation failed. Erasing generated hill data", kind);
      // One bad section empties its whole list; the other list is kept.
      hills->clear();
    }
  }
  Log::Info(CHANNEL, "Analyzed terrain profile: Found ({}) uphill and ({}) downhill sections as well as ({}) curves",
            out.uphillSections.size(), out.downhillSections.size(), out.curves.size());
  return out;
}

TrackAnalysis TrackAnalyzer::Analyze(const TrackProperties& properties) {
  auto root = TrackRoot::Instance();
  if (!root) {
    Log::Warning(CHANNEL, "TrackRoot is null. Aborting Analysis.");
    return {};
  }
  if (!root->Spline()) {
    Log::Warning(CHANNEL, "Track Spline is null. Aborting Analysis.");
    return {};
  }
  return Analyze(root->Shape(), properties);
}

std::vector<Ref<TrackFeature>>& TrackFeatureGenerator::GeneratedFeatures() {
  static std::vector<Ref<TrackFeature>> features;
  return features;
}

Ref<TrackFeature> TrackFeatureGenerator::FindFeature(float t) {
  for (auto& f : GeneratedFeatures())
    if (f && f->IsWithinFeature(t)) return f;
  return {};
}

float TrackFeatureGenerator::MaxSlope(const Spline& spline, const IntermediateHillData& hill) {
  return TrackFeatureFit::MaxSlope(spline, hill.start_t, hill.end_t, hill.length);
}

// Sections may touch: (0.1, 0.2) then (0.2, 0.3) passes, but (0.15, 0.3) after the first fails. An
// empty list passes.
bool TrackAnalyzer::ValidateHillData(const std::vector<Vec2>& hills) {
  float previous = -std::numeric_limits<float>::infinity();
  for (Vec2 h : hills) {
    if (h.x < previous) {
      Log::Warning(CHANNEL, "Hill validation failed: Value x ({}) is less than previous value ({})", h.x, previous);
      return false;
    }
    if (h.y <= h.x) {
      Log::Warning(CHANNEL, "Hill validation failed: Value y ({}) is less than previous value ({})", h.y, h.x);
      return false;
    }
    previous = h.y;
  }
  return true;
}

namespace TrackFeatureFit {

bool Overlaps(const std::vector<Range>& features, float start, float end) {
  for (const auto& f : features)
    if (start <= f.splineEnd && end >= f.splineStart) return true;
  return false;
}

float MaxSlope(const Spline& spline, float startT, float endT, float lengthMetres) {
  // Ten pieces a metre and at least ten: 25 m gives 250, 0.5 m gives 10.
  int pieces = static_cast<int>(std::floor(std::max(10.0f, 10 * lengthMetres)));
  auto ts = GetEvenlySpacedPoints(spline, pieces, startT, endT, 100);
  if (ts.size() < 2) return 0;
  float steepest = 0;
  for (float t : ts) {
    Vec3 d = spline.GetDirection(t);
    Vec3 h{d.x, 0, d.z};
    if (glm::dot(h, h) < 0.01f) continue;
    steepest = std::max(steepest, Angle(d, h));
  }
  return steepest;
}

OverlapResult FindTriggerOverlap(Range f, const std::vector<Vec2>& areas) {
  for (size_t i = 0; i < areas.size(); ++i) {
    float a = areas[i].x, b = areas[i].y;
    // Strict comparisons, unlike Overlaps, so ranges that only touch do not meet. Against a first
    // area (0.2, 0.4), a feature 0.25..0.3 gives (0, 0, 0), 0.3..0.5 gives (0, 0.4, -1) and
    // 0.1..0.3 gives (0, -1, 0.2).
    if (!(f.splineEnd > a && f.splineStart < b)) continue;
    int index = static_cast<int>(i);
    if (a < f.splineStart && b > f.splineEnd) return {index, 0, 0};
    if (a < f.splineStart) return {index, b, -1};
    return {index, -1, a};
  }
  return {};
}

}  // namespace TrackFeatureFit
}  // namespace dravik
