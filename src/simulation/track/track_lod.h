// Switches groups of a track's objects and components on and off by how far, along the track in
// relative spline position, the local player's car is from the component's own spot: each group
// shows within its own window around the spot. The spot's spline position is found once while the
// track loads; the component stops once the player has passed its farthest group.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "toolbox/core/async_awake.h"

namespace dravik {

class CarLogic;

class TrackLOD : public AsyncAwakeBehavior {
 public:
  struct LODObject {
    bool visible = false;
    float switchDistance = 0;  // half the visible window, in relative spline position
    std::vector<Ref<Component>> behaviours;
    std::vector<Ref<Object>> objects;
  };
  std::vector<LODObject> lods;

  int ExecutionOrder() const override { return AsyncAwakeBehavior::ExecutionOrder() + 1; }

  // Finds the spot's spline position and shows the groups for a player at 0.05; without a track
  // root the component disables itself and leaves every group as it is.
  bool AsyncAwake() override;
  // Visible strictly inside splinePos ± switchDistance; a group is touched only when that changes.
  void RefreshVisibility(float playerPosition, bool force);
  // A new lap: enabled again, every group refreshed.
  void ResetLOD(float playerPosition);
  void Update() override;

  float SplinePos() const { return splinePos; }
  float LastSplineEnd() const;
  void SetTarget(Ref<CarLogic> car) { targetLogic = car; }

 private:
  float splinePos = 0;
  Ref<CarLogic> targetLogic;
};

}  // namespace dravik
