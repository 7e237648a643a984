/*
 * Measures the player's distance from one fixed spline position and switches each group as its
 * window is entered or left. AsyncAwake has to set splinePos first, since the other methods
 * measure from it. Update looks for the local player's car, then follows it until LastSplineEnd is
 * behind, and ResetLOD starts it up again.
 */
#include "simulation/track/track_lod.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "simulation/race_host.h"
#include "simulation/track/track_root.h"

namespace dravik {

bool TrackLOD::AsyncAwake() {
  auto root = TrackRoot::Instance();
  if (!root) {
    SetEnabled(false);
    return true;
  }
  splinePos = root->Shape().SlowGetNearestPointOnSpline(Owner().Position(), 10);
  RefreshVisibility(0.05f, true);
  return true;
}

float TrackLOD::LastSplineEnd() const {
  float widest = 0;
  for (auto& g : lods) widest = std::max(widest, g.switchDistance);
  return splinePos + widest;
}

void TrackLOD::RefreshVisibility(float p, bool force) {
  for (auto& g : lods) {
    bool visible = splinePos - g.switchDistance < p && p < splinePos + g.switchDistance;
    // A group's visible flag starts false whatever state its objects are really in, so only a
    // forced refresh brings the two into line.
    if (visible == g.visible && !force) continue;
    g.visible = visible;
    for (auto& b : g.behaviours)
      if (b) b->SetEnabled(visible);
    for (auto& o : g.objects)
      if (o) o->SetActive(visible);
  }
}

void TrackLOD::ResetLOD(float p) {
  SetEnabled(true);
  RefreshVisibility(p, true);
}

void TrackLOD::Update() {
  if (targetLogic) {
    float p = targetLogic->RelativeSplinePosition();
    RefreshVisibility(p, false);
    // By now the refresh above has hidden every group, so nothing stays shown once updates stop.
    if (p > LastSplineEnd()) SetEnabled(false);
    return;
  }
  // Once the race is past its start query, the local player's car drives the switching.
  auto* host = RaceHost::Current();
  if (!host || host->Phase() == RacePhase::None) return;
  for (auto* scene : World::Get().Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      for (auto& car : root->GetAllInChildren<SharedCarLogic>())
        if (car->IsLocalPlayer() && car->Logic()) {
          targetLogic = car->Logic();
          return;
        }
}

}  // namespace dravik
