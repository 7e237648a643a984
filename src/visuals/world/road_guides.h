// Two road overlays for the local player. The guide line is a set of road meshes tagged "RoadFeedback"
// that share one material: a plain line while driving, a fast-scrolling drift texture in a corner drift,
// a thin boost texture under nitro, fading while a finger is down. The track edges are two meshes that
// fade in on the side the car drifts toward once it nears the road's edge.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/render_component.h"
#include "toolbox/core/singleton.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {

class VisualDriveline : public Component {
 public:
  // Authored.
  std::shared_ptr<dravik::Material> sourceMaterial;
  std::shared_ptr<Texture> defaultTexture, driftTexture, boostTexture;
  Curve fadeCurve = Curve::Linear(0, 0, 1, 1);

  void Initialize(bool hidden);
  bool Visible() const { return visible; }
  void SetVisible(bool value);
  // Once a frame: lateral = lane offset / (road half width + off-road range) x -0.5.
  void Refresh(bool drifting, bool inCorner, bool nitro, bool touching, float lateral);
  const std::shared_ptr<dravik::Material>& FeedbackMat();
  const std::vector<Ref<MeshRenderer>>& Renderers() const { return renderers; }

 private:
  bool visible = false;
  SmoothFloat feedbackTouchSmooth{0.2f, 1};
  SmoothFloat feedbackScaleY{0.1f, 0.85f};
  SmoothFloat feedbackOffsetX{0, 0};
  float feedbackOffsetY = 0;
  std::shared_ptr<Texture> laneTexture;
  std::vector<Ref<MeshRenderer>> renderers;
  std::shared_ptr<dravik::Material> feedbackMat;
};

// The local player's guide line as the game ships it: the road line's material and its three textures,
// on a new child of the parent. Initialize it once the track's road meshes are in the scene.
Ref<VisualDriveline> GenerateDriveline(Ref<Object> parent);

class VisualTrackEdges : public Singleton<VisualTrackEdges> {
 public:
  static constexpr float LANE_LIMIT = 0.7f;
  Ref<Object> leftLimit, rightLimit;

  void Editor_AssignLimits(Ref<Object> left, Ref<Object> right) {
    leftLimit = left;
    rightLimit = right;
  }
  void Initialize();
  // Once a frame; lane = lane offset / (road half width + off-road range), +-1 at the outer limit.
  void Refresh(float splinePosition, float lane);
  const std::shared_ptr<dravik::Material>& TargetMaterial() const { return targetMaterial; }
  Ref<MeshRenderer> LeftRenderer() const { return leftRenderer; }
  Ref<MeshRenderer> RightRenderer() const { return rightRenderer; }

 private:
  std::shared_ptr<dravik::Material> targetMaterial;
  Ref<MeshRenderer> leftRenderer, rightRenderer;
};

// The road's heading near a world point, for things placed by position that should line up with it.
struct AnglesResolver {
  // The track read at the point moved by -step/2 and +step/2 along world x, each direction flattened
  // to the ground plane, and the rotation halfway between the two headings. None without a track or
  // where a read is not valid.
  static std::optional<Quat> DerivateTrackSpline(Vec3 worldPosition, float step);
};

}  // namespace dravik
