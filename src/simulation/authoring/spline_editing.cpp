/*
 * Samples splines into road meshes and edits their control points, modes and channel values.
 * Points are laid out as key, outgoing handle, incoming handle, key, so keys sit at multiples of
 * 3, and modes and channel values are stored one per key. An edit that adds or removes a key
 * therefore has to change all three lists in step, which is what the pairing of point edits with
 * AddMetadata and DeleteMetadata is for. Once points have moved, the stored distances are
 * recalculated and the approximation points cleared, or later queries would answer for the old
 * shape. Editing works on local points, while the spline's point and nearest-point queries work in
 * world space, hence the conversions between them.
 */
#include "simulation/authoring/spline_editing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "simulation/track/spline_object.h"

namespace dravik {

namespace {
// The finest parameter step a float t still resolves near 1.
constexpr double MIN_PARAMETER_STEP = 1e-7;

// The tolerance scales with the values and has a floor near zero: at 0.5 it is 5e-7, so 0.5 and
// 0.5000004 count as equal.
bool RoughlyEqual(float a, float b) { return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-9f); }
}  // namespace

// Walks the range in small steps and records a sample whenever the straight distance from the last
// one reaches a piece's length. At most numSteps + 1 samples come back, start included. On tight
// bends the chord is shorter than the arc, so there can be fewer, the last piece taking what is
// left.
std::vector<float> GetEvenlySpacedPoints(const Spline& spline, int numSteps, float start, float end, int accuracy) {
  std::vector<float> out;
  if (numSteps <= 0 || Clamp01(end) < Clamp01(start)) return out;
  float length = spline.CalculateSegmentDistance(start, end, std::max(50 * numSteps, 100));
  // Written as a negation so that a NaN length is turned away along with a collapsed curve.
  if (!(length > 0)) return out;
  double piece = double(length) / numSteps;
  // Accuracy is capped at 4000 samples a call: finer walks buy nothing at float resolution.
  accuracy = std::clamp(accuracy, 1, std::max(1, 4000 / numSteps));
  double step = (double(end) - start) / (double(numSteps) * accuracy);
  // A step below float resolution would never move the point: the walk would not end.
  step = std::max(step, MIN_PARAMETER_STEP);
  out.push_back(start);
  Vec3 last = spline.GetPoint(start);
  for (double t = start + step;; t += step) {
    bool done = t >= 1 || t >= double(end);
    Vec3 p = spline.GetPoint(static_cast<float>(std::min(t, 1.0)));
    if (done || Magnitude(p - last) >= piece) {
      // The closing sample is the t at which the walk stopped, so it can lie up to one step past
      // end, but not past 1.
      out.push_back(static_cast<float>(std::min(t, 1.0)));
      last = p;
    }
    if (done || static_cast<int>(out.size()) > numSteps) break;
  }
  // The closing sample may fall on the one recorded just before it; dropping the repeat avoids a
  // piece of no length.
  out.erase(std::unique(out.begin(), out.end(), RoughlyEqual), out.end());
  return out;
}

// The piece comes in triples of incoming handle, key and outgoing handle; another size is ignored.
// Either branch adds three points per key, so one triple takes 7 points to 10 whether it is
// inserted or appended. Handles are kept as given: the new keys copy the mode of keyIndex, but
// EnforceMode is not run on them.
void InsertKeysAfter(Spline& spline, int keyIndex, const std::vector<Vec3>& piece, const std::vector<SplinePieceChannel>& values) {
  int keys = spline.CurveCount() + 1;
  if (keyIndex < 0 || keyIndex >= keys || piece.empty() || piece.size() % 3 != 0) return;
  size_t added = piece.size() / 3;
  auto& pts = spline.MutablePoints();
  if (keyIndex == keys - 1) {
    // Appended: the last key gets an outgoing handle mirroring its incoming one; the piece's final
    // outgoing handle has no segment to shape.
    Vec3 key = pts.back();
    Vec3 out = pts.size() >= 2 ? 2.0f * key - pts[pts.size() - 2] : key;
    pts.push_back(out);
    pts.insert(pts.end(), piece.begin(), piece.end() - 1);
  } else {
    // Between the key's outgoing handle and the next key's incoming one.
    pts.insert(pts.begin() + 3 * keyIndex + 2, piece.begin(), piece.end());
  }
  auto& modes = spline.MutableModes();
  modes.insert(modes.begin() + keyIndex + 1, added, modes.empty() ? ControlPointMode::Free : modes[static_cast<size_t>(keyIndex)]);
  for (auto& channel : spline.Channels()) {
    std::vector<float> fill;
    for (auto& v : values)
      if (v.name == channel.name) fill = v.values;
    float replaced = channel.values.empty() ? 0 : channel.values[std::min(static_cast<size_t>(keyIndex), channel.values.size() - 1)];
    // Missing values repeat the key's own and surplus ones are cut: three new keys with {2}
    // supplied after a key of value 1 get {2, 1, 1}.
    fill.resize(added, replaced);
    size_t pos = std::min(static_cast<size_t>(keyIndex) + 1, channel.values.size());
    channel.values.insert(channel.values.begin() + static_cast<long>(pos), fill.begin(), fill.end());
  }
  spline.RecalculateSplineDistance();
  spline.ClearApproxPoints();
}

MeshShape TessellateRoad(const Spline& spline, float widthScale, std::vector<float>* sampleOut) {
  MeshShape mesh;
  int n = spline.CurveCount();
  std::vector<float> samples;
  for (int c = 0; c < n; ++c) {
    float a = static_cast<float>(c) / n, b = static_cast<float>(c + 1) / n;
    float length = spline.CalculateSegmentDistance(a, b, 100);
    // Four pieces a metre and at least two a curve: 3 m gives 12, 0.1 m gives 2.
    int pieces = static_cast<int>(std::floor(std::max(length * 4, 2.0f)));
    auto s = GetEvenlySpacedPoints(spline, pieces, a, b, std::max(100 * pieces, 100));
    if (s.size() < 2) continue;
    samples.insert(samples.end(), s.begin() + (samples.empty() ? 0 : 1), s.end());
  }
  for (float t : samples) {
    Vec3 p = spline.GetPoint(t);
    Vec3 d = spline.GetDirection(t);
    // The frame is first turned to face along the spline with up kept upright, then rolled about
    // that direction by the tilt. The other order would roll about the wrong axis.
    Quat r = AngleAxis(-spline.ChannelValue(TrackSpline::CHANNEL_TILT, t), d) * LookRotation(d, axis::UP);
    // Half the width to the local -x side: width 3 at scale 1 gives 1.5 either way, with even
    // vertices on the -x edge and odd ones on the +x edge.
    Vec3 h = r * Vec3{-spline.ChannelValue(TrackSpline::CHANNEL_WIDTH, t) * widthScale * 0.5f, 0, 0};
    mesh.vertices.push_back(p + h);
    mesh.vertices.push_back(p - h);
  }
  if (sampleOut) *sampleOut = samples;
  // Three samples give 6 vertices, so k runs over 0 and 2 and 12 indices result. The bound is
  // written as k + 3 because subtracting from an unsigned size would wrap on an empty strip.
  for (uint32_t k = 0; k + 3 < mesh.vertices.size(); k += 2)
    mesh.indices.insert(mesh.indices.end(), {k, k + 3, k + 1, k, k + 2, k + 3});
  return mesh;
}

}  // namespace dravik

namespace dravik::SplineEdit {

namespace {

constexpr std::string_view LOG = "Spline";

int Count(const Spline& s) { return s.ControlPointCount(); }
bool IsKey(int index) { return index >= 0 && index % 3 == 0; }

// The spline's unit direction at t in its own (local) space.
Vec3 LocalDirection(const Spline& s, float t) { return Spline::DirectionOf(Inverse(s.Rotation()) * s.GetVelocity(t)); }

Vec3 Horizontal(Vec3 v) { return {v.x, 0, v.z}; }

// For edits that may touch the whole spline; single-point edits use RecalculateAround instead.
void Changed(Spline& s) {
  s.RecalculateSplineDistance();
  s.ClearApproxPoints();
}

}  // namespace

// Restores the rule between a key's two handles after an edit. The handle at index stays and the
// opposite one gives way; when index is the key itself, the incoming handle stays.
void EnforceMode(Spline& s, int index) {
  auto& p = s.MutablePoints();
  int count = Count(s);
  if (index < 0 || index >= count) return;
  // Indices 2, 3 and 4 all give k = 1 and m = 3, the key they belong to. The first and last keys
  // have a single handle, so there is nothing to match.
  int k = (index + 1) / 3, m = 3 * k;
  if (k == 0 || m >= count - 1) return;
  ControlPointMode mode = s.GetControlPointMode(index);
  if (mode == ControlPointMode::Free) return;
  int fixed = index <= m ? m - 1 : m + 1;
  int enforced = index <= m ? m + 1 : m - 1;
  Vec3 key = p[static_cast<size_t>(m)];
  Vec3 tangent = key - p[static_cast<size_t>(fixed)];
  if (mode == ControlPointMode::Aligned) {
    float len = Magnitude(tangent);
    // Aligned keeps the opposite handle's own length. With the key at 0, the fixed handle at -2
    // and the other 5 away, Aligned puts it at 5 and Mirrored at 2. A fixed handle lying on its
    // key gives no direction, so the other collapses onto the key too.
    tangent = len <= 1e-5f ? Vec3{0} : tangent / len * Magnitude(key - p[static_cast<size_t>(enforced)]);
  }
  p[static_cast<size_t>(enforced)] = key + tangent;
}

void SetControlPoint(Spline& s, int index, Vec3 point) {
  auto& p = s.MutablePoints();
  int count = Count(s);
  if (index < 0 || index >= count) return;
  if (IsKey(index)) {
    // The handles travel with their key, which keeps the shape of the bend around it.
    Vec3 delta = point - p[static_cast<size_t>(index)];
    if (index > 0) p[static_cast<size_t>(index - 1)] += delta;
    if (index + 1 < count) p[static_cast<size_t>(index) + 1] += delta;
  }
  p[static_cast<size_t>(index)] = point;
  EnforceMode(s, index);
  s.RecalculateAround(index);
  s.ClearApproxPoints();
}

void SetControlPointMode(Spline& s, int index, ControlPointMode mode) {
  if (index < 0 || index >= Count(s)) return;
  size_t k = static_cast<size_t>((index + 1) / 3);
  auto& modes = s.MutableModes();
  if (k >= modes.size()) return;
  modes[k] = mode;
  // The new rule takes effect at once, and the index chooses which handle survives: passing the
  // outgoing one keeps it and adjusts the incoming one.
  EnforceMode(s, index);
  s.RecalculateAround(index);
  s.ClearApproxPoints();
}

void Translate(Spline& s, Vec3 delta) {
  // The test is on the squared length, so moves shorter than about 0.032 are ignored: 0.03 gives
  // 0.0009 and is dropped, 0.04 gives 0.0016 and is applied.
  if (glm::dot(delta, delta) < 0.001f) return;
  for (Vec3& q : s.MutablePoints()) q += delta;
  Changed(s);
}

// Moves exactly the indices listed: a key does not bring its handles along, modes are not
// enforced, and an index listed twice moves twice.
void TranslatePoints(Spline& s, const std::vector<int>& indices, Vec3 delta) {
  if (indices.empty() || glm::dot(delta, delta) < 0.001f) return;
  auto& p = s.MutablePoints();
  for (int i : indices)
    if (i >= 0 && i < Count(s)) p[static_cast<size_t>(i)] += delta;
  Changed(s);
}

void ResetTangents(Spline& s, int index) {
  int count = Count(s);
  if (!IsKey(index) || index >= count || count < 4) return;
  float t = s.GetRelativePoint(index);
  if (index == count - 1) {
    // The last key borrows the direction at the key before it. The lookup goes by position, so an
    // earlier key within 0.1 of that one would be found first.
    int before = IndexOfExtremePoint(s, s.GetControlPoint(count - 4), 0.1f);
    if (before < 0) {
      Log::Warning(LOG, "Can't decide last extreme point");
      return;
    }
    t = s.GetRelativePoint(before);
  }
  // Read before the handles move, since they shape the direction. It is a unit vector, so the
  // handles end up one unit from the key.
  Vec3 d = LocalDirection(s, t);
  Vec3 key = s.GetControlPoint(index);
  if (index > 0) SetControlPoint(s, index - 1, key - d);
  if (index + 1 < count) SetControlPoint(s, index + 1, key + d);
}

void AlignTo(Spline& s, int index, KeyAlignment alignment) {
  int count = Count(s);
  if (!IsKey(index) || index >= count) return;
  bool previous = alignment == KeyAlignment::PreviousKey;
  if (previous ? index < 3 : index + 3 >= count) return;
  auto& p = s.MutablePoints();
  Vec3 key = p[static_cast<size_t>(index)];
  Vec3 other = p[static_cast<size_t>(previous ? index - 3 : index + 3)];
  // Keys this close give no dependable direction to align to.
  if (Magnitude(key - other) < 0.01f) return;
  Vec3 d = previous ? Normalize(key - other) : Normalize(other - key);
  if (index >= 2) {
    // The left handle keeps the length of the handle that faces the reference key.
    int facing = previous ? index - 1 : index + 1;
    float length = Magnitude(p[static_cast<size_t>(facing)] - key);
    p[static_cast<size_t>(index - 1)] = key - d * length;
    EnforceMode(s, index - 1);
  }
  // The outgoing handle keeps the length it has by now. Aligning to the previous key with handles
  // 2 and 5 long, a mirrored key ends with 2 and 2, because the enforcement above already copied
  // the left length; an aligned key keeps 2 and 5.
  if (index + 1 < count) {
    p[static_cast<size_t>(index) + 1] = key + d * Magnitude(p[static_cast<size_t>(index) + 1] - key);
    EnforceMode(s, index + 1);
  }
  Changed(s);
}

void CreateInitial(Spline& s, Vec3 direction, float length) {
  if (std::fabs(glm::dot(direction, direction) - 1) > 1e-5f) direction = Normalize(direction);
  // Handles at the thirds make the parameter run evenly along the straight: length 6 gives 0, 2, 4
  // and 6, and t = 0.5 is its middle.
  s.SetPoints({Vec3{0}, direction * (length / 3), direction * (2 * length / 3), direction * length},
              {ControlPointMode::Mirrored, ControlPointMode::Mirrored});
}

void CreateInitialTrack(Spline& s, Vec3 direction, float length) {
  s.Channels().clear();
  CreateInitial(s, direction, length);
  TrackSpline::AddTrackChannels(s);
}

void AddCurve(Spline& s) {
  int count = Count(s);
  if (count < 2) return;
  auto& p = s.MutablePoints();
  Vec3 last = p.back();
  Vec3 d = last - p[p.size() - 2];
  // With the last handle almost on its key there is no direction to continue in, so no curve is
  // added.
  if (glm::dot(d, d) < 0.001f) return;
  d = Normalize(d);
  p.insert(p.end(), {last + d, last + 3.0f * d, last + 6.0f * d});
  auto& modes = s.MutableModes();
  modes.push_back(modes.empty() ? ControlPointMode::Free : modes.back());
  // The old last key has just become an inner one, so its mode now applies. A mirrored key with an
  // incoming handle 2 long moves the new outgoing handle from 1 to 2 ahead.
  EnforceMode(s, count - 1);
  // The new key lies just past the stored channel values, so it repeats the last one.
  AddMetadata(s, Count(s) - 1);
  Changed(s);
}

namespace {

// A key at `point` (local space) after the key `key`, its handles half of `direction` either side,
// in the mode of the key before it.
void InsertKeyAfter(Spline& s, int key, Vec3 point, Vec3 direction) {
  auto& p = s.MutablePoints();
  // Placed between the outgoing handle of `key` and the incoming handle of the next key, which
  // splits one segment into two. The old handles keep their lengths, so the result does not in
  // general retrace the old curve.
  p.insert(p.begin() + key + 2, {point - direction * 0.5f, point, point + direction * 0.5f});
  auto& modes = s.MutableModes();
  size_t k = static_cast<size_t>(key / 3);
  modes.insert(modes.begin() + static_cast<long>(k) + 1, modes[k]);
  EnforceMode(s, key + 3);
  // Copying in front of the old value gives the same list as copying behind it: {1, 2} at key 0
  // becomes {1, 1, 2}, so the new key takes the value of the key before it.
  AddMetadata(s, key);
  Changed(s);
}

}  // namespace

void AddCurve(Spline& s, int selected) {
  int count = Count(s);
  if (!IsKey(selected) || selected + 3 >= count) return;
  auto& p = s.MutablePoints();
  // This points into the point list, so it has to be finished with before the insertion, which may
  // move the storage.
  const Vec3* q = &p[static_cast<size_t>(selected)];
  Vec3 mid = BezierPoint(q[0], q[1], q[2], q[3], 0.5f);
  Vec3 d = LocalDirection(s, s.SlowGetNearestPointOnSpline(s.TransformPoint(mid), 10));
  InsertKeyAfter(s, selected, mid, d);
}

void DeleteCurve(Spline& s, int selected) {
  int count = Count(s);
  if (!IsKey(selected) || selected >= count) return;
  if (s.CurveCount() < 2) {
    Log::Warning(LOG, "Can't delete the only curve of a spline");
    return;
  }
  // Three neighbouring points go, chosen so that the rest still starts and ends on a key. Of 7
  // points, key 0 takes 0 to 2, key 3 takes 2 to 4 and key 6 takes 4 to 6.
  int first = selected == 0 ? 0 : selected == count - 1 ? selected - 2 : selected - 1;
  auto& p = s.MutablePoints();
  p.erase(p.begin() + first, p.begin() + first + 3);
  auto& modes = s.MutableModes();
  size_t k = static_cast<size_t>(selected / 3);
  if (k < modes.size()) modes.erase(modes.begin() + static_cast<long>(k));
  DeleteMetadata(s, selected);
  Changed(s);
}

bool AddMetadata(Spline& s, int pointIndex) {
  if (!IsKey(pointIndex)) {
    Log::Warning(LOG, "Can't insert metadata to toint ({}) . It is not key point.", pointIndex);
    return false;
  }
  size_t k = static_cast<size_t>(pointIndex / 3);
  for (auto& c : s.Channels()) {
    // A channel shorter than the key list grows by its last value; an empty one stays empty,
    // having nothing to copy.
    if (k < c.values.size())
      c.values.insert(c.values.begin() + static_cast<long>(k), c.values[k]);
    else if (!c.values.empty())
      c.values.push_back(c.values.back());
  }
  return true;
}

bool DeleteMetadata(Spline& s, int pointIndex) {
  if (!IsKey(pointIndex)) {
    Log::Warning(LOG, "Can't delete metadata from point ({}). It is not key point.", pointIndex);
    return false;
  }
  size_t k = static_cast<size_t>(pointIndex / 3);
  for (auto& c : s.Channels())
    if (k < c.values.size()) c.values.erase(c.values.begin() + static_cast<long>(k));
  return true;
}

bool CutTool(Spline& s, float t) {
  auto reject = [](std::string_view why) {
    Log::Warning(LOG, "Spline Cut Rejected. {}", why);
    return false;
  };
  // The negated form also rejects a NaN.
  if (!(t > 1e-5f && t < 1 - 1e-5f)) return reject("Can't cut from end or beginning");
  int count = Count(s);
  if (count < 4) return reject("Wasn't able to resolve best key point indices");
  Vec3 at = s.GetPoint(t);
  int next = -1;
  for (int k = 0; k < count; k += 3) {
    // A squared distance of 0.25 means half a unit from any key, measured in world space.
    if (SqrMagnitude(s.GetTransformedControlPoint(k) - at) < 0.25f) return reject("Cut is too near to existing key point");
    if (next < 0 && s.GetRelativePoint(k) > t) next = k;
  }
  int previous = next - 3;
  // With five evenly spread keys, t = 0.6 lies between 0.5 and 0.75, so next is 9 and previous is
  // 6. A cut in the first curve has previous = 0 and is turned down here.
  if (next < 0 || previous < 3 || previous > count - 3) return reject("Wasn't able to resolve best key point indices");
  // The new key goes in between these two handles, so the cut has to lie between them as well;
  // otherwise the control points would run backwards along the spline.
  if (s.SlowGetNearestPointOnSpline(s.GetTransformedControlPoint(previous + 1), 10) > t)
    return reject("Cut point is between previous key and its right tangent.");
  if (s.SlowGetNearestPointOnSpline(s.GetTransformedControlPoint(next - 1), 10) < t)
    return reject("Cut point is between next key and its left tangent");
  Vec3 d = LocalDirection(s, t);
  Vec3 p = s.InverseTransformPoint(at);
  InsertKeyAfter(s, previous, p, d);
  return true;
}

void InsertMissingMetadata(Spline& s) {
  // The channels and their ranges as a new track spline has them.
  Spline defaults;
  // Four points make one curve, so the defaults have keys when the channels are added.
  defaults.SetPoints({Vec3{0}, Vec3{0}, Vec3{0}, Vec3{0}});
  TrackSpline::AddTrackChannels(defaults);
  size_t keys = static_cast<size_t>(s.CurveCount()) + 1;
  for (auto& c : defaults.Channels()) {
    if (s.FindChannel(c.name)) continue;
    // A missing channel starts at its minimum, one value per key. Channels already present are
    // left as they are, whatever their length.
    s.Channels().push_back({c.name, c.blend, std::vector<float>(keys, c.minValue), c.minValue, c.maxValue});
  }
}

void FlattenToXAxis(Spline& s) {
  for (Vec3& q : s.MutablePoints()) q.z = 0;
  Changed(s);
}

bool StraightenPoints(Spline& s, std::vector<int> selected) {
  int count = Count(s);
  if (selected.size() < 2) {
    Log::Warning(LOG, "Points list has less than 2 entries");
    return false;
  }
  for (int i : selected) {
    if (i < 0) {
      Log::Warning(LOG, "Negative point index found");
      return false;
    }
    if (i % 3 != 0 || i >= count) {
      Log::Warning(LOG, "Non-extreme point found in points list");
      return false;
    }
  }
  // Distances are measured from one selected key to the next, so they need spline order, and a key
  // given twice counts once.
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  if (selected.size() < 2) {
    Log::Warning(LOG, "Points list has less than 2 entries");
    return false;
  }
  std::vector<Vec3> w;
  w.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) w.push_back(s.GetTransformedControlPoint(i));
  Vec3 origin = w[static_cast<size_t>(selected.front())];
  Vec3 heading = Horizontal(s.GetDirection(s.GetRelativePoint(selected.front())));
  // A vertical start has no horizontal heading to straighten along.
  if (glm::dot(heading, heading) < 1e-8f) return false;
  heading = Normalize(heading);

  struct KeyPointData {
    float y = 0, distance2dFromPrevious = 0;
    Vec2 leftTangent{0}, rightTangent{0};  // horizontal length, height difference to the key
  };
  std::vector<KeyPointData> data;
  for (size_t j = 0; j < selected.size(); ++j) {
    int i = selected[j];
    Vec3 key = w[static_cast<size_t>(i)];
    KeyPointData k;
    k.y = key.y;
    // The straight distance in plan between selected keys, not the length of the curve between
    // them.
    if (j > 0) k.distance2dFromPrevious = Magnitude(Horizontal(key - w[static_cast<size_t>(selected[j - 1])]));
    if (i > 0) {
      Vec3 h = w[static_cast<size_t>(i - 1)];
      // Both handles store their height as a rise in the direction of travel, which is why the two
      // subtractions run opposite ways.
      k.leftTangent = {Magnitude(Horizontal(h - key)), key.y - h.y};
    }
    if (i + 1 < count) {
      Vec3 h = w[static_cast<size_t>(i) + 1];
      k.rightTangent = {Magnitude(Horizontal(h - key)), h.y - key.y};
    }
    data.push_back(k);
  }
  int lastSelected = selected.back();
  std::optional<Vec3> offsetToNext;
  if (lastSelected + 3 < count) offsetToNext = w[static_cast<size_t>(lastSelected) + 3] - w[static_cast<size_t>(lastSelected)];

  Vec3 lastBefore = w[static_cast<size_t>(lastSelected)];
  float along = 0;
  for (size_t j = 0; j < selected.size(); ++j) {
    int i = selected[j];
    // Distances 0, 4 and 3 put the keys 0, 4 and 7 along the heading from the first one; heights
    // stay as they were.
    along += data[j].distance2dFromPrevious;
    Vec3 key = origin + heading * along;
    key.y = data[j].y;
    w[static_cast<size_t>(i)] = key;
    if (i > 0) w[static_cast<size_t>(i - 1)] = Vec3{key - heading * data[j].leftTangent.x} + Vec3{0, -data[j].leftTangent.y, 0};
    if (i + 1 < count) w[static_cast<size_t>(i) + 1] = Vec3{key + heading * data[j].rightTangent.x} + Vec3{0, data[j].rightTangent.y, 0};
  }
  if (offsetToNext && glm::dot(*offsetToNext, *offsetToNext) > 0.01f) {
    // The rest of the spline stays attached where it was relative to the last selected key.
    Vec3 shift = w[static_cast<size_t>(lastSelected)] - lastBefore;
    // Starts at + 2 because the outgoing handle at + 1 was already placed with its key and would
    // otherwise move twice.
    for (int i = lastSelected + 2; i < count; ++i) w[static_cast<size_t>(i)] += shift;
  }
  auto& p = s.MutablePoints();
  for (int i = 0; i < count; ++i) p[static_cast<size_t>(i)] = s.InverseTransformPoint(w[static_cast<size_t>(i)]);
  Changed(s);
  return true;
}

std::vector<Vec3> ExtremePoints(const Spline& s) {
  std::vector<Vec3> out;
  for (int i = 0; i < Count(s); i += 3) out.push_back(s.GetControlPoint(i));
  return out;
}

int IndexOfExtremePoint(const Spline& s, Vec3 point, float threshold, Axis ignore) {
  // Clearing the ignored axis on both points leaves the distance in the other two. The first key
  // under the threshold wins, even if a later one is nearer.
  auto mask = [&](Vec3 v) {
    if (ignore == Axis::X) v.x = 0;
    if (ignore == Axis::Y) v.y = 0;
    if (ignore == Axis::Z) v.z = 0;
    return v;
  };
  for (int i = 0; i < Count(s); i += 3)
    if (Magnitude(mask(s.GetControlPoint(i)) - mask(point)) < threshold) return i;
  Log::Warning(LOG, "Point ({}, {}, {}) is not extreme point in spline.", point.x, point.y, point.z);
  return -1;
}

float LengthAlongAxis(const Spline& s, Axis axis) {
  if (axis == Axis::Undefined) {
    Log::Warning(LOG, "Can't define length if axis is not defined");
    return 0;
  }
  int a = static_cast<int>(axis) - 1;
  float longest = 0;
  Vec3 first = s.GetControlPoint(0);
  // Measures the farthest key from the first one, not the full extent: keys at 0, -3 and 5 give 5,
  // not 8. Bulges between keys are not counted.
  for (int i = 0; i < Count(s); i += 3) longest = std::max(longest, std::fabs(s.GetControlPoint(i)[a] - first[a]));
  return longest;
}

}  // namespace dravik::SplineEdit
