// The car's view of a scene's track model: the track root's spline, its approximation table, kill
// plane, lane range and features, read through CarTrack. Built once the spline's table is ready.
#pragma once

#include <vector>

#include "simulation/car/car_track.h"
#include "simulation/track/track_root.h"

namespace dravik {

class TrackRootView final : public CarTrack {
 public:
  // Reads the root's features as they are now; none without a root or a prepared spline.
  static std::shared_ptr<TrackRootView> Create(Ref<TrackRoot> root);

  Reading Read(float t) const override;
  float Length() const override { return length; }
  int ApproxCount() const override;
  float ApproxParameter(int index) const override;
  int NearestApproxIndex(int fromIndex, Vec3 position) const override;
  int ClosestApproxIndex(float t) const override;
  float NearestParameter(Vec3 position) const override;
  float CurvatureRadius(float t) const override;
  bool IsBelowKillPlane(Vec3 position) const override { return TrackRoot::IsBelowKillPlane(position.y); }
  float LaneRange() const override { return laneRange; }
  std::span<const Feature> Features() const override { return features; }
  void UpdateFeatures(const PlayerStep& step) const override;
  void ResetFeature(int index, std::string_view playerId, bool localPlayer) const override;
  void OnBoostTaken(int index) const override;
  void ResetTriggers(int logicId, float relativeSplinePosition) const override;
  std::optional<float> LandingGain(int index, float p, const std::string& playerId) const override;
  void OnCornerDriftSuccess(int index) const override;
  bool CornerDriftSucceeded(int index) const override;
  bool OnCornerWrongDirection(int index) const override;

 private:
  const Spline& Shape() const { return root->Shape(); }
  TrackCorner* CornerAt(int index) const;

  Ref<TrackRoot> root;
  std::vector<Feature> features;
  std::vector<Ref<TrackFeature>> sources;  // one per feature
  float length = 0;
  float laneRange = 0;
};

// Readies a track model for a whole race: prepares its spline's table, makes the full goal (the last
// one) the race's target, and gives the car's view of it; none without a root.
std::shared_ptr<TrackRootView> PrepareFullRace(Ref<TrackRoot> root);

}  // namespace dravik
