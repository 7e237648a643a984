/*
 * Turns point lists, given polylines and ageing trails, into ribbons and adds them to a draw list.
 * Each Submit fills its renderer's scratch ribbon with world positions, widths, colours and a 0..1
 * coordinate along the strip, then hands it to the shared Draw, which rebuilds that renderer's
 * mesh and queues it. Trail points are gathered and expired in LateUpdate, so Submit only reads
 * them.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace dravik {
namespace {
// Makes the mesh on a renderer's first draw and refills it on later ones. The draw list receives
// raw pointers to mesh and material, so both must outlive its use of them.
void Draw(DrawList& out, const std::vector<RibbonPoint>& ribbon, std::shared_ptr<Mesh>& mesh,
          std::shared_ptr<Material>& builtIn, const StripStyle& style, const Camera& camera, bool shadows) {
  if (ribbon.size() < 2) return;
  if (!mesh) mesh = std::make_shared<Mesh>("strip");
  Vec3 origin = ribbon.front().position;
  BuildRibbon(*mesh, ribbon, origin, camera.Owner().Position(), style.normal);
  if (mesh->indices.empty()) return;
  const Material& m = style.material ? *style.material : EffectMaterial(builtIn, style.additive, style.texture, "strip");
  Mat4 model(1);
  model[3] = Vec4(origin, 1);
  out.Add({.mesh = mesh.get(), .material = &m, .model = model, .castShadows = shadows, .receiveShadows = false});
}

Bounds Around(const std::vector<Vec3>& points, float margin) {
  Vec3 lo = points.front(), hi = points.front();
  for (auto& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo - Vec3(margin), hi + Vec3(margin));
}
}  // namespace

float StripStyle::WidthAt(float t) const {
  float w = (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
  return widthCurve.Empty() ? w : w * widthCurve.Evaluate(t);
}

LineRenderer::LineRenderer() {
  castShadows = false;
  receiveShadows = false;
}

std::optional<Bounds> LineRenderer::WorldBounds() const {
  if (points.empty()) return Bounds{Owner().Position(), Vec3(0)};
  float margin = std::max(style.startWidth, style.endWidth);
  Bounds b = Around(points, margin);
  return worldSpace ? b : b.Transformed(Owner().LocalToWorld());
}

void LineRenderer::Submit(DrawList& out, const Camera& camera) const {
  size_t n = points.size();
  if (n < 2) return;
  // A loop repeats the first point at the end: three points give four ribbon entries, and i % n
  // maps the fourth back to point 0.
  size_t total = loop ? n + 1 : n;
  ribbon.resize(total);
  const Mat4& toWorld = Owner().LocalToWorld();
  float length = 0;
  for (size_t i = 0; i < total; ++i) {
    Vec3 p = points[i % n];
    ribbon[i].position = worldSpace ? p : Vec3(toWorld * Vec4(p, 1));
    if (i > 0) length += glm::distance(ribbon[i].position, ribbon[i - 1].position);
    ribbon[i].u = length;
    ribbon[i].newStrip = false;
  }
  // A second pass, since the fractions need the full length: points at 0, 1 and 4 m along a line
  // get t = 0, 0.25 and 1. When all points coincide the length is 0, and t stays 0 instead of
  // dividing by it.
  for (auto& r : ribbon) {
    float t = length > 0 ? r.u / length : 0;
    r.u = t;
    r.width = style.WidthAt(t);
    r.color = style.colors.Evaluate(t);
  }
  Draw(out, ribbon, mesh, builtIn, style, camera, castShadows);
}

TrailRenderer::TrailRenderer() {
  castShadows = false;
  receiveShadows = false;
}

void TrailRenderer::Clear() { trail.clear(); }

void TrailRenderer::OnEnable() {
  RenderComponent::OnEnable();
  wasEmitting = false;  // a new strip after a pause in activity
}

// Expiry comes before the emitting check, or a trail switched off would never shrink.
void TrailRenderer::LateUpdate() {
  double now = Time::Now();
  while (!trail.empty() && now - trail.front().born >= time) trail.pop_front();
  if (!emitting) {
    wasEmitting = false;
    return;
  }
  Vec3 here = Owner().Position();
  // The newest point follows the object until it is far enough from the one before to stay.
  if (wasEmitting && trail.size() >= 2 && !trail.back().newStrip &&
      glm::distance(trail[trail.size() - 2].position, trail.back().position) < minVertexDistance) {
    trail.back().position = here;
    // The birth time is renewed with the move, so the head stays at age 0 while it is dragged
    // along.
    trail.back().born = now;
  } else if (!wasEmitting || trail.empty() || glm::distance(trail.back().position, here) > 0) {
    trail.push_back({here, now, !wasEmitting});
  }
  wasEmitting = true;
}

std::optional<Bounds> TrailRenderer::WorldBounds() const {
  if (trail.empty()) return Bounds{Owner().Position(), Vec3(0)};
  Vec3 lo = trail.front().position, hi = lo;
  for (auto& p : trail) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
  }
  float margin = std::max(style.startWidth, style.endWidth);
  return Bounds::FromMinMax(lo - Vec3(margin), hi + Vec3(margin));
}

// Reads the deque backwards. For points A, B, C, D with C marked as a new strip, the ribbon is D,
// C, B, A and the break falls on B, giving strips D-C and B-A.
void TrailRenderer::Submit(DrawList& out, const Camera& camera) const {
  size_t n = trail.size();
  if (n < 2) return;
  ribbon.resize(n);
  double now = Time::Now();
  // The head (newest) is 0 along the strip and the tail 1, by age.
  for (size_t i = 0; i < n; ++i) {
    const TrailPoint& p = trail[n - 1 - i];
    float t = time > 0 ? std::clamp(static_cast<float>((now - p.born) / time), 0.0f, 1.0f) : 1.0f;
    ribbon[i].position = p.position;
    ribbon[i].width = style.WidthAt(t);
    ribbon[i].color = style.colors.Evaluate(t);
    ribbon[i].u = t;
    // A strip starts at the head side, so the break moves to the point after the marked one.
    ribbon[i].newStrip = i > 0 && trail[n - i].newStrip;
  }
  Draw(out, ribbon, mesh, builtIn, style, camera, castShadows);
}

}  // namespace dravik
