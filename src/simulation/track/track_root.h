// The track's one root: under it live the centre line (TrackSpline), the features and the triggers.
// Everyone asks it what the track is like at a spline position (Read), whether a height is below the
// kill plane, and which feature of a kind was passed last. TrackProperties and StatsOverride are the
// track's settings.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "data/enums/surface_material.h"
#include "data/identity/player_details.h"
#include "engine/core/color.h"
#include "simulation/track/spline_object.h"
#include "simulation/track/track_feature.h"
#include "toolbox/core/singleton.h"

namespace dravik {

// The track at one spline position, in world space.
struct SplineReadout {
  Vec3 point{0};
  Vec3 direction{0};  // unit tangent; zero where it vanishes
  Vec3 velocity{0};   // derivative by the segment parameter
  Vec3 right{0};      // unit right of the banked road
  float tilt = 0;     // bank, degrees
  float halfWidth = 0;
  float t = 0;  // as asked, even beyond 0..1

  bool Valid() const { return glm::dot(direction, direction) > 0.9f; }
};

class TrackRoot : public Singleton<TrackRoot> {
 public:
  // Name of the object under the root that holds the features, and of the one that holds the triggers.
  static constexpr std::string_view FEATURES_NAME = "TrackFeatures";
  static constexpr std::string_view TRIGGERS_NAME = "TriggersRoot";

  void Awake() override;

  // The first TrackSpline at or under the root, found on first use.
  Ref<TrackSpline> Spline() const;
  const dravik::Spline& Shape() const { return Spline()->Shape(); }

  // The sample at t; the zero sample (not Valid) on a spline shorter than 0.1 m.
  SplineReadout Read(float t) const;
  // The sample nearest a world point (slow search).
  SplineReadout SlowRead(Vec3 position) const;

  bool HasKillPlane() const { return hasKillPlane; }
  float KillPlaneY() const { return killPlaneY; }
  void SetKillPlane(bool has, float y) {
    hasKillPlane = has;
    killPlaneY = y;
  }
  // A root exists, has a kill plane and y lies strictly below it.
  static bool IsBelowKillPlane(float y);

  // The objects holding features and triggers (created under the root when missing).
  Ref<Object> FeatureRoot();
  Ref<Object> TriggerRoot();

  // Every feature, ascending by start; collected at Awake (RefreshFeatures collects again).
  const std::vector<Ref<TrackFeature>>& SortedFeatures() const { return sortedFeatures; }
  void RefreshFeatures();
  // The last feature of kind T that starts strictly before t (it may already lie behind t).
  template <class T>
  Ref<T> GetLatestFeature(float t) const {
    Ref<T> found;
    for (auto& f : sortedFeatures) {
      if (!f || f->SplineStart() >= t) continue;
      if (auto* k = dynamic_cast<T*>(f.Get())) found = Ref<T>(k);
    }
    return found;
  }

 private:
  Ref<Object> ChildNamed(std::string_view name);
  mutable Ref<TrackSpline> spline;
  bool hasKillPlane = true;
  float killPlaneY = -50;
  std::vector<Ref<TrackFeature>> sortedFeatures;
};

class TrackProperties : public Singleton<TrackProperties> {
 public:
  enum class SlopeType : int { Undefined = 0, Flat = 1, Uphill = 2, Downhill = 3 };

  int slopeThresholdUphill = 6;    // degrees
  int slopeThresholdDownhill = 6;  // degrees
  int steepSlopeThreshold = 15;    // degrees, authoring
  int maxRhythmBumpLength = 4;     // authoring
  Color cornerIdleColor{0, 1, 1, 1};
  Color cornerDriftColor{1, 235 / 255.0f, 4 / 255.0f, 1};
  Color cornerNoDriftColor{1, 0.3f, 0, 1};
  MaterialType defaultSurfaceMaterial = MaterialType::Gravel;
  // Metres beyond the half width that still count as track for a car's lane range.
  float dravikRange = 0;
  // A loop: a race started straight from the track scene gets two laps.
  bool isLooping = false;
  std::string dioramaSceneAddress = "diorama_Desert";
  // Sun pitch in degrees (0..90) and the track's look, for the visuals.
  float sunPitch = 50;
  std::string biome = "desert";

  SlopeType GetSlopeType(Vec3 forward) const;

  // The instance's colours, white when the track has no properties.
  static Color CornerIdleColor();
  static Color CornerDriftColor();
  static Color CornerNoDriftColor();
};

class StatsOverride : public Singleton<StatsOverride> {
 public:
  struct Values {
    PlayerDetails::Type playerType = PlayerDetails::Type::Undefined;
    bool useOverride = false;
    float power = 0;  // each stat 0..1
    float nitro = 0;
    float handling = 0;
    float traction = 0;
  };
  std::vector<Values> overrides;

  // The first active entry for that racer kind.
  std::optional<Values> GetValues(PlayerDetails::Type type) const;
};

// Marks objects that follow the spline; no behaviour.
class SplineFollower : public Component {};

}  // namespace dravik
