/*
 * Copies the owner's transform into the spline when it has changed, drives the table build, and
 * gives a new track its first segment and channels.
 */
#include "simulation/track/spline_object.h"

#include "engine/core/object.h"

namespace dravik {

void SplineObject::Sync() const {
  const Object& o = Owner();
  uint64_t v = o.TransformVersion();
  // Reading the shape often costs only this comparison while the object stands still.
  if (v == seenVersion) return;
  seenVersion = v;
  spline.SetTransform(o.Position(), o.Rotation(), o.LossyScale());
}

const Spline& SplineObject::Shape() const {
  Sync();
  return spline;
}

Spline& SplineObject::Edit() {
  Sync();
  return spline;
}

void SplineObject::PrepareNow() {
  // The table stores world points, so the transform must be current before it is built.
  Sync();
  spline.CalculateApproxPoints();
}

bool SplineObject::AsyncAwake() {
  Sync();
  return spline.BuildApproxPointsSlice();
}

TrackSpline::TrackSpline() {
  Spline& s = RawShape();
  s.SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  AddTrackChannels(s);
}

void TrackSpline::AddTrackChannels(Spline& spline, float width) {
  // The points must be set before this call, because the number of values per channel comes from
  // the curve count.
  size_t keys = static_cast<size_t>(spline.CurveCount()) + 1;
  using B = SplineChannel::Blend;
  auto add = [&](std::string_view name, B blend, float lo, float hi, float value) {
    // An existing channel is left untouched, including its values.
    if (spline.FindChannel(name)) return;
    spline.Channels().push_back({std::string(name), blend, std::vector<float>(keys, value), lo, hi});
  };
  add(CHANNEL_TILT, B::Cubic, -90, 90, 0);
  add(CHANNEL_WIDTH, B::Cubic, 0.3f, 4, width);
  add(CHANNEL_SOFT_TERRAIN, B::Linear, 0, 1, 0);
  add(CHANNEL_BERM_TEXTURE, B::Linear, 0, 1, 0);
  add(CHANNEL_OPACITY, B::Linear, 0, 1, 1);
  add(CHANNEL_HARD_LIMIT_LEFT, B::Linear, 30, 50, 0);
  add(CHANNEL_HARD_LIMIT_RIGHT, B::Linear, 30, 50, 0);
}

}  // namespace dravik
