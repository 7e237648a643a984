// Reading a track's shape for authoring: where the spline climbs, where it falls and where it bends,
// and the small helpers that fit generated features around existing ones and around trigger areas.
#pragma once

#include <optional>
#include <vector>

#include "simulation/track/spline.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"

namespace dravik {

struct TrackAnalysis {
  struct Bend {
    float splineStart = 0, splineEnd = 0;  // relative spline positions
    int direction = 0;                     // +1 left, -1 right
  };
  std::vector<Bend> curves;
  std::vector<Vec2> uphillSections, downhillSections;  // (start, end) in relative spline position
};

class TrackAnalyzer {
 public:
  static constexpr int CURVE_ANALYZER_STEP_SIZE = 4;  // samples per bend window
  static constexpr float MIN_CURVE_LENGTH = 10;       // metres between a bend's ends

  // Samples the spline every quarter metre. Slopes are classed as the properties class them; hill
  // lists that fail ValidateHillData are emptied with a warning.
  static TrackAnalysis Analyze(const Spline& spline, const TrackProperties& properties);
  // The same for the loaded track's spline; nothing (with a warning) when no track is loaded.
  static TrackAnalysis Analyze(const TrackProperties& properties);
  // The same with the slope thresholds given (degrees).
  static TrackAnalysis Analyze(const Spline& spline, float uphillDegrees, float downhillDegrees);
  // Sections ordered, each ending after it starts and no earlier than the previous end.
  static bool ValidateHillData(const std::vector<Vec2>& hills);
};

// The features the generator laid on the last track it built, and the hills it measures while doing so.
class TrackFeatureGenerator {
 public:
  struct IntermediateHillData {
    enum class Slope : int { Undefined = 0, Uphill = 1, Downhill = 2 };
    Slope slope = Slope::Undefined;
    float startPosition = 0;
    float length = 0;  // metres
    // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
    float start_t = 0, end_t = 0;  // relative spline positions
  };

  // Refilled by each track build; entries go dead with their track.
  static std::vector<Ref<TrackFeature>>& GeneratedFeatures();
  // The first generated feature with start <= t <= end, or none.
  static Ref<TrackFeature> FindFeature(float t);
  // The steepest slope of a hill, degrees.
  static float MaxSlope(const Spline& spline, const IntermediateHillData& hill);
};

namespace TrackFeatureFit {

// A range overlaps a feature when start <= its end and end >= its start.
struct Range {
  float splineStart = 0, splineEnd = 0;
};
bool Overlaps(const std::vector<Range>& features, float splineStart, float splineEnd);
// The steepest slope (degrees) of the spline between two positions.
float MaxSlope(const Spline& spline, float startT, float endT, float lengthMetres);

// How a feature meets the first trigger area (a, b) it overlaps: covered whole (index, 0, 0), its
// beginning covered (index, b, -1), or its end covered or the area inside it (index, -1, a).
struct OverlapResult {
  int index = -1;
  float overlapStart = -1, overlapEnd = -1;
  bool Overlaps() const { return index != -1; }
};
OverlapResult FindTriggerOverlap(Range feature, const std::vector<Vec2>& triggerAreas);

}  // namespace TrackFeatureFit
}  // namespace dravik
