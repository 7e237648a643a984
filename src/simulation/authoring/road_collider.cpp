/*
 * Cuts a spline into samples and builds two collision strips from it, one following the spline in
 * space and one laid out straight along x. ReplaceParametricCollider drives the whole path: it
 * calls the Tessellate overload that takes a track, which first rebuilds the child collider
 * through the plain Tessellate and then returns the straight strip as a separate object to be
 * placed under the root. Both strips read width and tilt from the spline's channels, and both
 * refresh the spline distance before sampling.
 */
#include "simulation/authoring/road_collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "simulation/authoring/spline_editing.h"
#include "toolbox/core/layers.h"

namespace dravik {

ParametricRoadCollider::ParametricRoadCollider() { CreateBezier(); }

void ParametricRoadCollider::CreateBezier() {
  Spline& s = RawShape();
  SplineEdit::CreateInitial(s, {1, 0, 0}, INITIAL_LENGTH);
  using B = SplineChannel::Blend;
  // A channel holds one value per key, so the two keys of the initial curve need two values; the
  // closing pair is the allowed range.
  s.Channels() = {{std::string(TrackSpline::CHANNEL_TILT), B::Cubic, {0, 0}, -90, 90},
                  {std::string(TrackSpline::CHANNEL_WIDTH), B::Cubic, {1, 1}, 0.3f, 3}};
}

void ParametricRoadCollider::Reset() {
  if (RawShape().ControlPointCount() < 4) CreateBezier();
}

void ParametricRoadCollider::AlignEndsToTrack(const Spline& track) {
  Spline& s = Edit();
  if (s.ControlPointCount() < 4 || track.ControlPointCount() < 4) return;
  Vec3 start = track.GetPoint(track.SlowGetNearestPointOnSpline(s.GetTransformedControlPoint(0), 100));
  // Both targets are found before either key moves: shifting the first key reshapes the curve and
  // would change the point at 0.99.
  Vec3 end = track.GetPoint(track.SlowGetNearestPointOnSpline(s.GetPoint(0.99f), 100));
  SplineEdit::SetControlPoint(s, 0, s.InverseTransformPoint(start));
  SplineEdit::SetControlPoint(s, s.ControlPointCount() - 1, s.InverseTransformPoint(end));
}

std::vector<float> ParametricRoadCollider::CurveSamples(float perMetre, int steps) const {
  const Spline& s = Shape();
  std::vector<float> out;
  int n = s.CurveCount();
  for (int c = 0; c < n; ++c) {
    float a = static_cast<float>(c) / static_cast<float>(n), b = static_cast<float>(c + 1) / static_cast<float>(n);
    float length = s.CalculateSegmentDistance(a, b, steps);
    // A 3 m curve at 4 pieces a metre gives 12; a 0.2 m curve would give 0.8 and is raised to 2,
    // so short curves still bend.
    int pieces = static_cast<int>(std::floor(std::max(length * perMetre, 2.0f)));
    auto samples = GetEvenlySpacedPoints(s, pieces, a, b, std::max(100 * pieces, 100));
    if (samples.empty()) {
      Log::Warning(TAG, "Spline ({}) seems to be deformed", Owner().Name());
      continue;
    }
    // A later curve starts on the key that ended the one before, so its first sample is dropped;
    // kept, it would make a quad of no length.
    out.insert(out.end(), samples.begin() + (out.empty() ? 0 : 1), samples.end());
  }
  return out;
}

bool ParametricRoadCollider::Tessellate() {
  Log::Info(TAG, "Tesselating world space collision for parametric collider ({})", Owner().Name());
  Spline& s = Edit();
  s.RecalculateSplineDistance();
  MeshShape strip = TessellateRoad(s);
  // The collider lives under the spline's object, so its vertices go into that object's space.
  for (Vec3& v : strip.vertices) v = s.InverseTransformPoint(v);
  // Removed before the empty test, so a spline that yields no strip does not keep the collider of
  // an earlier shape. Other children of this object go as well.
  Owner().DestroyChildren();
  colliderRoot = {};
  if (strip.indices.empty()) return false;
  colliderRoot = Object::Create("MeshCollider", OwnerRef());
  if (int road = Layers::NameToLayer("Road"); road >= 0) colliderRoot->SetLayer(road);
  colliderRoot->Add<MeshCollider>()->SetMesh(std::move(strip));
  return true;
}

Ref<Object> ParametricRoadCollider::Tessellate(const Spline* trackSpline, int subdivisionLevel, TesselationData* out) {
  Spline& s = Edit();
  if (s.ControlPointCount() < 4) {
    Log::Error(TAG, "No spline defined");
    return {};
  }
  s.RecalculateSplineDistance();
  (void)trackSpline;  // the unrolled strip is measured on this spline alone
  // Level 2 gives 4 pieces a metre, the density TessellateRoad uses; levels below 1 count as 1.
  std::vector<float> samples = CurveSamples(2.0f * static_cast<float>(std::max(1, subdivisionLevel)), 500);
  Tessellate();

  // The unrolled strip: x the horizontal distance run along the spline, y the height above its
  // start, z across.
  TesselationData data;
  float startHeight = s.GetPoint(0).y;
  double along = 0;
  Vec3 previous{0};
  for (size_t i = 0; i < samples.size(); ++i) {
    float t = samples[i];
    Vec3 p = s.GetPoint(t);
    // Summed in double, as many short steps added in float would drift. The first sample has no
    // predecessor and adds nothing.
    if (i > 0) along += std::hypot(double(p.x) - previous.x, double(p.z) - previous.z);
    previous = p;
    float w = s.ChannelValue(TrackSpline::CHANNEL_WIDTH, t);
    float height = p.y - startHeight;
    float x = static_cast<float>(along);
    data.vertices.push_back({x, height, -w / 2});
    data.vertices.push_back({x, height, w / 2});
    // The direction in the frame of its own heading: (0, rise, run); the profile's upward normal.
    Vec3 d = s.GetDirection(t);
    float run = std::hypot(d.x, d.z), rise = d.y;
    // A direction rising 0.6 over a run of 0.8 gives (-0.6, 0.8, 0), at right angles to the slope.
    Vec3 normal = Normalize(Vec3{-rise, run, 0});
    data.normals.push_back(normal);
    data.normals.push_back(normal);
    data.tiltValues.push_back({x, s.ChannelValue(TrackSpline::CHANNEL_TILT, t), t});
  }
  // Two vertices a sample, so samples j and j + 1 share a quad starting at i = 2j. The winding
  // makes both triangles face up, as the normals do. Fewer than two samples give no triangles.
  for (uint32_t i = 0; i + 3 < data.vertices.size(); i += 2) data.indices.insert(data.indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});

  auto parent = Owner().Parent();
  std::string name = parent ? parent->Name() + "/" + Owner().Name() : Owner().Name();
  auto object = Object::Create(name);
  object->SetPosition(Owner().Position());
  MeshShape mesh;
  mesh.vertices = data.vertices;
  mesh.indices = data.indices;
  object->Add<MeshCollider>()->SetMesh(std::move(mesh));
  if (out) *out = std::move(data);
  return object;
}

namespace TriggerReplacer {

namespace {
constexpr std::string_view TAG = "TriggerReplacer";
}

bool IsScaleOk(const Object& object) {
  Vec3 s = object.LocalScale();
  return std::fabs(s.x - 1) < 1e-5f && std::fabs(s.y - 1) < 1e-5f && std::fabs(s.z - 1) < 1e-5f;
}

float GetTrack_x(const Spline& spline, float t) {
  // 50 samples a metre, at least 100: a 200 m spline at t = 0.25 takes 2500. It relies on the
  // stored spline distance being up to date.
  int n = static_cast<int>(std::floor(std::max(50 * spline.SplineDistance() * t, 100.0f)));
  double sum = 0;
  double width = double(t) / n;
  // n - 1 chords of width t / n, as the lengths elsewhere are summed.
  Vec3 prev = spline.GetPoint(0);
  for (int i = 1; i < n; ++i) {
    Vec3 p = spline.GetPoint(static_cast<float>(width * i));
    sum += std::hypot(double(p.x) - prev.x, double(p.z) - prev.z);
    prev = p;
  }
  return spline.GetPoint(0).x + static_cast<float>(sum);
}

Ref<Object> ReplaceParametricCollider(Ref<ParametricRoadCollider> collider, Ref<Object> root, const Spline* main) {
  if (!collider) {
    Log::Warning(TAG, "Parametric collider is null");
    return {};
  }
  if (!root) {
    Log::Warning(TAG, "Root transform is null");
    return {};
  }
  if (!main) {
    Log::Warning(TAG, "Spline for parametric collider ({}) is null", collider->Owner().Name());
    return {};
  }
  if (!IsScaleOk(collider->Owner()))
    Log::Warning(TAG, "Scale for ({}) is not <1,1,1>. Use collider's size instead of scale.", collider->Owner().Name());
  auto unrolled = collider->Tessellate(main, SPLINE_SUBDIVISION_LEVEL);
  if (!unrolled) return {};
  unrolled->SetParent(root);
  Vec3 start = collider->Shape().GetPoint(0);
  float t = main->GetNearestPointOnSpline2D(start, 100);
  // The strip's own vertices start at x 0 and height 0, so the position supplies both. With a run
  // of 120 at the nearest track point, whose x is 50, a collider starting at x 53 lands at 123.
  unrolled->SetPositionAndRotation({GetTrack_x(*main, t) + (start.x - main->GetPoint(t).x), start.y, 0}, IDENTITY);
  unrolled->SetLocalScale(Vec3{1});
  return unrolled;
}

}  // namespace TriggerReplacer
}  // namespace dravik
