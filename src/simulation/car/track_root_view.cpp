/*
 * Presents a scene's track root to the car as plain readings and indexed features. Create copies
 * what the car needs to know of each feature into a flat list and keeps a parallel list of the
 * scene features themselves. The car reads the copies and passes an index back, and the view uses
 * it to reach the live feature for resets, boosts, landings and drifts. Geometry queries go
 * straight to the spline and its approximation table, which must be prepared before Create.
 * PrepareFullRace does the steps in the order this needs.
 */
#include "simulation/car/track_root_view.h"

#include <cmath>
#include <limits>

#include "simulation/track/track_feature.h"
#include "simulation/triggers/trigger_base.h"

namespace dravik {

// The order matters: Create refuses a spline without its table, and it copies each goal's target
// flag, so the target has to be chosen before the view is made.
std::shared_ptr<TrackRootView> PrepareFullRace(Ref<TrackRoot> root) {
  if (!root || !root->Spline()) return nullptr;
  root->Spline()->PrepareNow();
  Ref<TrackGoal> full;
  // Each goal found replaces the one before, so with three goals in the sorted list the third
  // becomes the target.
  for (const auto& f : root->SortedFeatures())
    if (auto* goal = dynamic_cast<TrackGoal*>(f.Get())) full = Ref<TrackGoal>(goal);
  if (full) full->SetTarget();
  return TrackRootView::Create(root);
}

// The copied values are a snapshot: a goal made the target or a boost changed afterwards does not
// show in Features().
std::shared_ptr<TrackRootView> TrackRootView::Create(Ref<TrackRoot> root) {
  if (!root || !root->Spline() || !root->Shape().HasApproxPoints()) return nullptr;
  auto view = std::make_shared<TrackRootView>();
  view->root = root;
  const Spline& shape = root->Shape();
  // The distance from the first table point to the last: with 101 points, from index 0 to index
  // 100.
  view->length = shape.GetApproxDistance(0, static_cast<int>(shape.ApproxPoints().size()) - 1);
  // Without track properties in the scene the lane range stays 0.
  if (auto properties = TrackProperties::Instance()) view->laneRange = properties->dravikRange;
  using Kind = Feature::Kind;
  // Skipped entries are left out of both lists, so an index counts only the features the car
  // reads. For a corner, an unread feature and a boost, the boost has index 1, not 2.
  for (const auto& source : root->SortedFeatures()) {
    if (!source) continue;
    // Lengths and indices come from the prepared spline; a feature nobody has set up yet reads 0 m.
    source->Initialize();
    Feature f;
    f.splineStart = source->SplineStart();
    f.splineEnd = source->SplineEnd();
    if (auto* corner = dynamic_cast<TrackCorner*>(source.Get())) {
      f.kind = Kind::Corner;
      f.direction = static_cast<int>(corner->direction);
      f.autoTrigger = corner->autoTrigger;
      f.featureLength = corner->FeatureLength();
    } else if (auto* boost = dynamic_cast<TrackBoost*>(source.Get())) {
      f.kind = Kind::Boost;
      f.boostId = boost->BoostID();
      f.autoTrigger = boost->autoTrigger;
      f.performFlip = boost->performFlip;
    } else if (auto* unsafe = dynamic_cast<TrackUnsafe*>(source.Get())) {
      f.kind = Kind::Unsafe;
      f.lethal = unsafe->IsLethal();
      f.respawnPointOnSpline = unsafe->RespawnPointOnSpline();
    } else if (dynamic_cast<TrackDownhill*>(source.Get())) {
      f.kind = Kind::Downhill;
    } else if (auto* goal = dynamic_cast<TrackGoal*>(source.Get())) {
      f.kind = Kind::Goal;
      f.isTarget = goal->IsTarget();
    } else if (dynamic_cast<TrackCheckpoint*>(source.Get())) {
      f.kind = Kind::Checkpoint;
    } else {
      continue;  // features the car does not read
    }
    // These two additions belong together: every call that takes an index relies on features[i]
    // describing sources[i].
    view->features.push_back(f);
    view->sources.push_back(source);
  }
  return view;
}

// The parameter in the reading is the one the root answers with, which callers should use in place
// of the t they passed.
CarTrack::Reading TrackRootView::Read(float t) const {
  SplineReadout r = root->Read(t);
  Reading reading;
  reading.t = r.t;
  reading.point = r.point;
  reading.direction = r.direction;
  reading.right = r.right;
  // Within the spline the readout's direction and right are the ones the normal is made of.
  bool within = t >= 0 && t <= 1 && Shape().SplineDistance() >= 0.1f;
  // Outside 0..1 the normal is taken at the nearer end, so t = 1.2 gets the normal at 1. The same
  // path serves a spline shorter than 0.1 m.
  reading.normal = within ? glm::cross(r.direction, r.right) : Shape().GetNormal(Clamp01(t));
  reading.halfWidth = r.halfWidth;
  return reading;
}

int TrackRootView::ApproxCount() const { return static_cast<int>(Shape().ApproxPoints().size()); }

// The empty table is handled first because the clamp below would otherwise get an upper bound of
// −1, under its lower bound. Other indices are pulled into range: −3 reads the first point.
float TrackRootView::ApproxParameter(int index) const {
  const auto& points = Shape().ApproxPoints();
  if (points.empty()) return 0;
  return points[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(points.size()) - 1))].t;
}

int TrackRootView::NearestApproxIndex(int fromIndex, Vec3 position) const {
  return Shape().GetNearestApproxPointOnSpline(fromIndex, position).index;
}

int TrackRootView::ClosestApproxIndex(float t) const { return Shape().FindClosestApproxIndex(t); }

// Takes no starting index, unlike NearestApproxIndex, so it can be asked when the place on the
// track is not known.
float TrackRootView::NearestParameter(Vec3 position) const { return Shape().SlowGetNearestPointOnSpline(position, 10); }

float TrackRootView::CurvatureRadius(float t) const {
  // Infinity keeps later comparisons meaningful: a NaN radius would fail both "tighter than" and
  // "wider than" tests.
  float r = Shape().GetCurvature(Clamp01(t));
  // The radius is undefined where the derivative vanishes: such a point counts as straight.
  return std::isfinite(r) ? r : std::numeric_limits<float>::infinity();
}

// Walks the root's own list rather than the sources, so features left out of the view get the
// player's step too.
void TrackRootView::UpdateFeatures(const PlayerStep& step) const {
  if (!root) return;
  for (const auto& feature : root->SortedFeatures())
    if (feature) feature->UpdateFeaturePacket(step);
}

// An index outside the list, or one whose feature is gone, is ignored.
void TrackRootView::ResetFeature(int index, std::string_view playerId, bool localPlayer) const {
  if (index < 0 || static_cast<size_t>(index) >= sources.size() || !sources[static_cast<size_t>(index)]) return;
  sources[static_cast<size_t>(index)]->ResetFeature(playerId, localPlayer);
}

// The index must name a boost; for a feature of another type the cast fails and nothing happens.
void TrackRootView::OnBoostTaken(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= sources.size()) return;
  const auto& source = sources[static_cast<size_t>(index)];
  if (auto* boost = source ? dynamic_cast<TrackBoost*>(source.Get()) : nullptr) boost->OnTriggered();
}

// Looks up triggers by their base type, not through this view's features, and leaves it to each
// trigger what the logic id and position mean for it.
void TrackRootView::ResetTriggers(int logicId, float relativeSplinePosition) const {
  for (auto& trigger : TriggerBase::FindTriggersOfType<TriggerBase>()) trigger->ResetFeature(logicId, relativeSplinePosition);
}

// No value can mean a bad index, a feature that is not a downhill, or a downhill with no gain to
// report for this player.
std::optional<float> TrackRootView::LandingGain(int index, float p, const std::string& playerId) const {
  if (index < 0 || static_cast<size_t>(index) >= sources.size()) return std::nullopt;
  const auto& source = sources[static_cast<size_t>(index)];
  auto* downhill = source ? dynamic_cast<TrackDownhill*>(source.Get()) : nullptr;
  return downhill ? downhill->GetPlayerLandingGain(p, playerId) : std::nullopt;
}

// The shared check for the three corner calls below. The pointer is borrowed from the source
// reference, so use it at once and do not store it.
TrackCorner* TrackRootView::CornerAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= sources.size()) return nullptr;
  const auto& source = sources[static_cast<size_t>(index)];
  return source ? dynamic_cast<TrackCorner*>(source.Get()) : nullptr;
}

void TrackRootView::OnCornerDriftSuccess(int index) const {
  if (auto* corner = CornerAt(index)) corner->OnDriftSuccess();
}

bool TrackRootView::CornerDriftSucceeded(int index) const {
  auto* corner = CornerAt(index);
  return corner && corner->DriftSuccess();
}

// Without a corner at the index the answer is true, while CornerDriftSucceeded answers false in
// the same case.
bool TrackRootView::OnCornerWrongDirection(int index) const {
  auto* corner = CornerAt(index);
  return corner ? corner->OnWrongDirection() : true;
}

}  // namespace dravik
