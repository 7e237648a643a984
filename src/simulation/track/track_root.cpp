/*
 * Samples the centre line, keeps the features in order and classifies slopes. Read does the
 * sampling; SlowRead first turns a world point into a spline position and then calls it.
 * RefreshFeatures has to run again after features are added or moved, because GetLatestFeature
 * walks the sorted list and keeps its last match. TrackProperties and StatsOverride answer from
 * their own settings.
 */
#include "simulation/track/track_root.h"

#include <cmath>

namespace dravik {

void TrackRoot::Awake() { RefreshFeatures(); }

Ref<TrackSpline> TrackRoot::Spline() const {
  if (!spline) spline = Owner().GetInChildren<TrackSpline>(true);
  // Throws instead of returning null, so Shape can dereference the result unchecked.
  if (!spline) throw BrokenTrackError("track root has no track spline");
  return spline;
}

SplineReadout TrackRoot::Read(float t) const {
  SplineReadout r;
  const dravik::Spline& s = Shape();
  if (s.SplineDistance() < 0.1f) return r;
  r.point = s.GetPoint(t);
  r.velocity = s.GetVelocity(t);
  r.direction = dravik::Spline::DirectionOf(r.velocity);
  r.halfWidth = s.ChannelValue(TrackSpline::CHANNEL_WIDTH, t) * 0.5f;
  r.tilt = s.ChannelValue(TrackSpline::CHANNEL_TILT, t);
  r.right = dravik::Spline::TrackRightOf(r.direction, r.tilt);
  r.t = t;
  return r;
}

SplineReadout TrackRoot::SlowRead(Vec3 position) const { return Read(Shape().SlowGetNearestPointOnSpline(position, 10)); }

bool TrackRoot::IsBelowKillPlane(float y) {
  auto root = Instance();
  return root && root->hasKillPlane && y < root->killPlaneY;
}

Ref<Object> TrackRoot::ChildNamed(std::string_view name) {
  if (auto found = Owner().FindDeep(name)) return found;
  return Object::Create(std::string(name), OwnerRef());
}

Ref<Object> TrackRoot::FeatureRoot() { return ChildNamed(FEATURES_NAME); }
Ref<Object> TrackRoot::TriggerRoot() { return ChildNamed(TRIGGERS_NAME); }

void TrackRoot::RefreshFeatures() {
  sortedFeatures.clear();
  // Looked up directly, not through FeatureRoot, so a refresh never creates an empty object.
  if (auto root = Owner().FindDeep(FEATURES_NAME)) sortedFeatures = root->GetAllInChildren<TrackFeature>();
  std::sort(sortedFeatures.begin(), sortedFeatures.end(),
                   [](const Ref<TrackFeature>& a, const Ref<TrackFeature>& b) { return a->SplineStart() < b->SplineStart(); });
}

TrackProperties::SlopeType TrackProperties::GetSlopeType(Vec3 forward) const {
  if (glm::dot(forward, forward) < 0.98010004f) forward = Normalize(forward);
  Vec3 h{forward.x, 0, forward.z};
  // Within about 5.7 degrees of vertical the level part is shorter than 0.1, too little to measure
  // a slope against.
  if (glm::dot(h, h) < 0.01f) return SlopeType::Undefined;
  float threshold = static_cast<float>(forward.y > 0 ? slopeThresholdUphill : slopeThresholdDownhill);
  // Compares cosines, which shrink as the angle grows. With a threshold of 6 degrees (0.9945), a
  // climb of 10 degrees gives 0.9848 and is Uphill, while one of 3 gives 0.9986 and is Flat.
  if (glm::dot(forward, Normalize(h)) < std::cos(threshold * DEG2RAD))
    return forward.y > 0 ? SlopeType::Uphill : SlopeType::Downhill;
  return SlopeType::Flat;
}

Color TrackProperties::CornerIdleColor() { return HasInstance() ? Instance()->cornerIdleColor : Color::White(); }
Color TrackProperties::CornerDriftColor() { return HasInstance() ? Instance()->cornerDriftColor : Color::White(); }
Color TrackProperties::CornerNoDriftColor() { return HasInstance() ? Instance()->cornerNoDriftColor : Color::White(); }

std::optional<StatsOverride::Values> StatsOverride::GetValues(PlayerDetails::Type type) const {
  for (auto& v : overrides)
    if (v.useOverride && v.playerType == type) return v;
  return std::nullopt;
}

}  // namespace dravik
