// Strips drawn through points: LineRenderer draws a polyline given by code (race lines, aim guides),
// TrailRenderer leaves a fading ribbon behind its moving object (skid marks, light streaks). Both
// face the camera, or lie flat across a normal (marks on the ground), and colour themselves from a
// gradient along their length.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/color_gradient.h"
#include "engine/render/render_component.h"
#include "engine/render/ribbon.h"

namespace dravik {

// What the two strips share: width, colour, facing and drawing.
struct StripStyle {
  float startWidth = 0.1f;  // metres at the first point (a trail's head)
  float endWidth = 0.1f;    // metres at the last point (a trail's tail)
  Curve widthCurve;         // over 0..1, times the width; none: 1
  float widthMultiplier = 1;  // scales the whole strip
  ColorGradient colors;     // over 0..1 along the strip
  std::optional<Vec3> normal;  // lies flat across it (world space); none faces the camera
  bool additive = false;
  std::shared_ptr<Texture> texture;  // stretched along the strip; null is plain
  std::shared_ptr<dravik::Material> material;  // instead of the built-in one; its shader reads vertex colours

  float WidthAt(float t) const;
};

class LineRenderer : public RenderComponent {
 public:
  LineRenderer();
  StripStyle style;
  // The points, in world space or in the object's space.
  std::vector<Vec3> points;
  bool worldSpace = true;
  bool loop = false;  // joins the last point to the first

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  mutable std::vector<RibbonPoint> ribbon;
  mutable std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<dravik::Material> builtIn;
};

class TrailRenderer : public RenderComponent {
 public:
  TrailRenderer();
  StripStyle style;
  float time = 1;                  // seconds a point stays
  float minVertexDistance = 0.1f;  // metres between kept points
  // While off, no points are added and the trail runs out; switching it on starts a new strip.
  bool emitting = true;

  // Removes every point.
  void Clear();
  int PositionCount() const { return static_cast<int>(trail.size()); }
  Vec3 GetPosition(int index) const { return trail.at(static_cast<size_t>(index)).position; }

  void OnEnable() override;
  void LateUpdate() override;
  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  struct TrailPoint {
    Vec3 position;
    double born;
    bool newStrip;
  };
  std::deque<TrailPoint> trail;  // oldest first
  bool wasEmitting = false;
  mutable std::vector<RibbonPoint> ribbon;
  mutable std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<dravik::Material> builtIn;
};

}  // namespace dravik
