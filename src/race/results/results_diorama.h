// The podium of the race result screen: one car spot and one driver spot per place, a scene object per
// place switched on when a racer takes it, and groups of camera points (a move's own pose is its start,
// its first child the end) that the result camera glides between. It places itself for the current
// track and moves each racer's car and driver onto its spot.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace dravik {

class PlayerDataRoot;

class ResultsDiorama final : public Component {
 public:
  struct TrackPosition {
    std::string trackName;  // a track id
    Vec3 position{0};       // world
    Quat rotation{IDENTITY};
  };

  Ref<Object> carPositionRoot, driverPositionRoot;
  std::vector<Ref<Object>> camPositionRoot;  // the camera groups
  std::vector<Ref<Object>> positionObjects;  // one per place
  std::vector<TrackPosition> trackPositions;

  void Awake() override;
  // Puts the diorama where the track's entry says; a track without an entry keeps the scene's placement.
  void PlaceForTrack(std::string_view trackId);

  // A camera point: the start of move `tweenIndex` of group `index`, or its end. None when group 0 is empty.
  Ref<Object> GetCameraPosition(int32_t index, int32_t tweenIndex, bool endLocation) const;
  int32_t GetNumberOfTweens(int32_t index) const;
  int32_t GetNumberOfCameraPositions() const { return static_cast<int32_t>(camPositionRoot.size()); }

  // Stands a racer's car and driver on place `index`; a place already showing that racer is left alone.
  void SetVisualization(int32_t index, Ref<PlayerDataRoot> data);

  const std::vector<Ref<Object>>& CarPositions() const { return carPositions; }
  const std::vector<Ref<Object>>& DriverPositions() const { return driverPositions; }

 private:
  static void Collect(Ref<Object> root, std::vector<Ref<Object>>& out);

  std::vector<Ref<Object>> carPositions, driverPositions;
  std::map<int32_t, std::string> visualizedPositions;
};

// The podium rig built on a diorama scene's root: four stepped places with car and driver spots and
// place markers, and five camera groups (before the first place, the three podium places with the
// winner's idle moves, and the fourth place). Returns the existing diorama when the root has one.
Ref<ResultsDiorama> BuildResultsDiorama(Ref<Object> root);

}  // namespace dravik
