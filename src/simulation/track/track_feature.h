// Stretches of the track that cars react to: corners to drift, boost pads, downhills with a landing
// bonus, mud pits, goals, checkpoints, unsafe stretches, and kinds that carry authoring data only.
// Each marks the spline range splineStart..splineEnd (relative positions). The car's rules read them.
// A feature drives its own renderer (the mesh renderer on its object, which the track's dressing
// builds): shown near the player, faded in through the material's "_BaseColor", hidden once passed;
// corners, boosts, downhills and mud pits add their own feedback through their materials.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/render/render_component.h"
#include "simulation/car/car_track.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {

class TrackRoot;

class TrackFeature : public Component {
 public:
  enum class Type : int {
    Undefined = 0, Uphill = 1, Downhill = 2, Corner = 3, Goal = 4, Mudpit = 5, Unsafe = 6, Collider = 7,
    FeatureDisabler = 8, Checkpoint = 9, Boost = 10, TerrainShaper = 11, Noise = 12,
  };

  // What the local player's car tells every feature each fixed step.
  // What the local player's car hands every feature each step while it races.
  using UpdatePacket = CarTrack::PlayerStep;

  explicit TrackFeature(Type type) : featureType(type) {}

  Type FeatureType() const { return featureType; }
  float SplineStart() const { return splineStart; }
  float SplineEnd() const { return splineEnd; }
  void SetRange(float start, float end) {
    splineStart = start;
    splineEnd = end;
  }
  float FeatureSplineLength() const { return splineEnd - splineStart; }
  bool IsWithinFeature(float t) const { return t >= splineStart && t <= splineEnd; }
  int SplineIndex() const { return splineIndex; }
  void SetSplineIndex(int index) { splineIndex = index; }
  bool Protect() const { return protect; }
  void SetProtect(bool value) { protect = value; }
  bool Passed() const { return passed; }

  // Drawing state: shown or hidden, and the fade-in alpha (0..1 of the authored alpha).
  bool RenderersEnabled() const { return renderersEnabled; }
  float Alpha() const { return alpha; }
  Color BaseColor() const { return baseColor; }
  // The renderer on the feature's own object, looked up once; its colour and alpha become the
  // authored values that the fade-in scales.
  Ref<MeshRenderer> FeatureRenderer();
  static constexpr std::string_view BASE_COLOR = "_BaseColor";

  void Start() override;
  // Maps the start to the track's look-up table; called once the track is ready.
  virtual void Initialize();
  // The common per-step handling (fade-in near, hidden once passed), then UpdateFeature.
  void UpdateFeaturePacket(const UpdatePacket& packet);
  virtual void UpdateFeature(const UpdatePacket&) {}
  virtual void SetAlpha(float value);
  // A car starts a lap, or was put back behind this feature.
  virtual void ResetFeature(std::string_view playerId, bool localPlayer);
  virtual void EnableRenderers(bool value);

  // Features under the track root's feature object, in child order (active ones only).
  static std::vector<Ref<TrackFeature>> FindFeaturesOfType(Type type);
  template <class T>
  static std::vector<Ref<T>> FindFeaturesOfType();
  template <class T>
  static std::vector<Ref<T>> FindFeaturesOfTypeSorted();

 protected:
  float FixedStep() const;
  Type featureType;
  float splineStart = 0;
  float splineEnd = 0;
  bool protect = false;
  bool passed = false;
  int splineIndex = 0;
  SmoothFloat baseAlpha{0.5f, 0};
  float targetAlpha = 1;
  float alpha = 0;
  Color baseColor{1, 1, 1, 1};
  bool renderersEnabled = true;
  // The own renderer's material (its own copy), or null without a renderer.
  std::shared_ptr<Material> OwnMaterial();

 private:
  static Ref<Object> RootObject();
  Ref<MeshRenderer> meshRenderer;
  bool fetched = false;
};

class TrackBoost : public TrackFeature {
 public:
  static constexpr float ACTIVATE_FADE_DURATION = 0.25f;
  static constexpr Color FEEDBACK_COLOR_ACTIVATED{1, 1, 1, 1};
  TrackBoost() : TrackFeature(Type::Boost) {}

  int BoostID() const { return boostId; }
  bool performFlip = false;
  Vec3 flipDirection{0, 0, 1};
  bool autoTrigger = false;

  void Start() override;
  void Update() override;
  // The car took the pad.
  void OnTriggered();
  bool Triggered() const { return triggered; }
  float ScrollOffset() const { return offset; }
  float OutlineAlpha() const { return outlineAlpha; }
  void ResetFeature(std::string_view playerId, bool localPlayer) override;

 private:
  static inline int boostCounter = 0;  // ids stay unique for the whole run
  // Given when the pad is made, so that whoever reads the track before the first frame sees it.
  int boostId = boostCounter++;
  double triggeredTimestamp = 0;
  bool triggered = false;
  float offset = 0;
  float outlineAlpha = 0;
  std::shared_ptr<Material> material;
  Color originalColor{1, 1, 1, 1};
  std::shared_ptr<Texture> originalTex;
};

class TrackCorner : public TrackFeature {
 public:
  enum class Direction : int { Undefined = 0, Right = -1, Left = 1 };
  static constexpr float DRIFT_FAIL_FLASH_DURATION = 0.75f;
  static constexpr float NO_DRIFT_LERP_DURATION = 0.7f;
  static constexpr float DRIFT_FAIL_COOLDOWN = 1.0f;
  TrackCorner() : TrackFeature(Type::Corner) {}

  Direction direction = Direction::Undefined;
  bool autoTrigger = false;
  // Authored visuals: the entry marking (always hidden) and the edge band that shares the colour.
  Ref<Object> cornerEntryVisual, cornerEdgeVisual;
  bool useCurve = false;
  float lineStart = 0, lineEnd = 0;
  Curve lineCurve;
  // Mirrors the direction for players who invert their drift.
  static inline bool invertedDrift = false;

  Direction GetDirection() const;
  bool DriftSuccess() const { return driftSuccess; }
  float FeatureLength() const { return featureLength; }
  void OnDriftSuccess() { driftSuccess = true; }
  bool OnWrongDirection();
  void OnDriftFailed(int logicId);
  bool CanStartDrift(int logicId) const;
  float GetTrackOffsetTarget(float t) const;
  Color CurrentColor() const { return color; }
  Ref<MeshRenderer> CornerEntryRenderer();
  Ref<MeshRenderer> CornerEdgeRenderer();

  void Start() override;
  void Initialize() override;
  void UpdateFeature(const UpdatePacket& packet) override;
  void ResetFeature(std::string_view playerId, bool localPlayer) override;
  void EnableRenderers(bool value) override;

 private:
  float featureLength = 0;
  bool driftSuccess = false;
  double wrongDirectionTimestamp = -1e9;
  std::optional<double> cornerEnterTimestamp;
  std::vector<int> failedDrifts;
  Color color{0, 1, 1, 1};
  float scroll = 0;  // the edge texture's offset while drifting
  void ApplyColor(Color c);
  std::shared_ptr<Material> localMat, localEdgeMat;
  Ref<MeshRenderer> entryRenderer, edgeRenderer;
  bool visualsFetched = false;
  void FetchVisuals();
};

class TrackDownhill : public TrackFeature {
 public:
  static constexpr float MAX_ALPHA = 0.5f;
  static constexpr float TILING_SCALE = 10.0f;
  TrackDownhill() : TrackFeature(Type::Downhill) {}

  // The landing gain for this player once per lap; none after the first ask.
  std::optional<float> GetPlayerLandingGain(float t, std::string_view playerId);
  float GetLandingGain(float t) const;
  float LineAlpha() const { return smoothAlpha.Value(); }
  std::optional<float> LandingTimer() const { return landingTimer; }
  Color LineColor() const { return lineColor; }
  // Texture repeats along the stretch, set once the table is ready.
  float TextureTiling() const { return tiling; }

  void Start() override;
  void Initialize() override;
  void UpdateFeature(const UpdatePacket& packet) override;
  void ResetFeature(std::string_view playerId, bool localPlayer) override;
  void EnableRenderers(bool value) override;

 private:
  static const Curve& LandingCurve();
  void SetLineAlpha(float value, bool activate);
  std::vector<Ref<MeshRenderer>> childRenderers;
  SmoothFloat smoothAlpha{0.2f, 0};
  std::vector<std::string> boostedPlayers;
  std::optional<float> landingTimer;
  Color lineColor{1, 1, 1, 0};
  float offset = 0;
  float tiling = 1;
};

class TrackMudpit : public TrackFeature {
 public:
  enum class Side : int { Left = 0, Right = 1 };
  static constexpr int MUD_TRACK_RESOLUTION = 512;
  TrackMudpit() : TrackFeature(Type::Mudpit) {}

  static constexpr std::string_view SPLAT_MAP = "_SplatMap";
  // The layer of the pit's track band, which the wheels' paint brushes look for.
  static constexpr std::string_view PAINT_LAYER = "RoadWorldSpace";
  Curve mudpitWidth;  // lane share (-1..1) of the pit's inner edge, along the pit 0..1
  Side side = Side::Right;
  std::shared_ptr<Texture> brushTexture;  // authored; its coverage is red times alpha

  // The lane share h lies in the pit at t.
  bool IsMuddy(float t, float h) const;
  // Tyre tracks are painted: the device draws 16-bit single-channel targets.
  bool UseDisplacement() const { return useDisplacement; }
  std::shared_ptr<Texture> TrackMap() const { return renderTexture; }
  int StampCount() const { return stampCount; }

  void Start() override;
  void UpdateFeature(const UpdatePacket& packet) override;

 private:
  void DrawBrush(float x, float y);
  bool useDisplacement = false;
  std::shared_ptr<Texture> renderTexture;
  int stampCount = 0;
};

// A finish line. A track has a short and a full one; the race picks its target, and only that one
// shows its line across the road (goalMesh), so the player sees where this race ends.
class TrackGoal : public TrackFeature {
 public:
  TrackGoal() : TrackFeature(Type::Goal) {}
  bool IsTarget() const { return isTarget; }
  void SetTarget();
  // The drawn line; shown at once when this goal is already the target, else hidden until it becomes it.
  void SetGoalMesh(Ref<Object> mesh);
  Ref<Object> GoalMesh() const { return goalMesh; }
  void Awake() override;
  // Only goalMesh draws the goal; its own renderer never shows.
  void EnableRenderers(bool) override { renderersEnabled = false; }

 private:
  bool isTarget = false;
  Ref<Object> goalMesh;
};

class TrackUnsafe : public TrackFeature {
 public:
  TrackUnsafe() : TrackFeature(Type::Unsafe) {}
  bool isLethal = false;     // touching ground inside kills the car
  float respawnOffset = 0;  // spline units past the end
  bool IsLethal() const { return isLethal; }
  float RespawnPointOnSpline() const { return splineEnd + respawnOffset; }
};

class TrackDisabler : public TrackFeature {
 public:
  TrackDisabler() : TrackFeature(Type::FeatureDisabler) {}
  bool disableRoad = true, disableLaneFeedback = true, disableDevColliders = true;
};

class TrackCheckpoint : public TrackFeature {
 public:
  TrackCheckpoint() : TrackFeature(Type::Checkpoint) {}
};
class TrackCollider : public TrackFeature {
 public:
  TrackCollider() : TrackFeature(Type::Collider) {}
};
class TrackUphill : public TrackFeature {
 public:
  TrackUphill() : TrackFeature(Type::Uphill) {}
};

class TrackNoise : public TrackFeature {
 public:
  struct NoiseProperties {
    bool enabled = true;
    float noiseAmplitude = 0.08f, minNoise = 0.05f, maxNoise = 0.35f, noiseSpeed = 0.3f;
    float edgeFallOff = 0, height = 0.3f, macroVariation = 0;
    // Copies every value but `enabled`.
    void CopyValues(const NoiseProperties& source);
  };
  TrackNoise() : TrackFeature(Type::Noise) {}
  NoiseProperties textureNoise, heightNoise;
};

class TrackTerrainShaper : public TrackFeature {
 public:
  TrackTerrainShaper() : TrackFeature(Type::TerrainShaper) {}
  std::vector<Curve> controlCurves;
  void Start() override;
};

template <class T>
std::vector<Ref<T>> TrackFeature::FindFeaturesOfType() {
  std::vector<Ref<T>> out;
  if (auto root = RootObject()) out = root->GetAllInChildren<T>();
  return out;
}

template <class T>
std::vector<Ref<T>> TrackFeature::FindFeaturesOfTypeSorted() {
  auto out = FindFeaturesOfType<T>();
  std::sort(out.begin(), out.end(), [](const Ref<T>& a, const Ref<T>& b) { return a->SplineStart() < b->SplineStart(); });
  return out;
}

}  // namespace dravik
