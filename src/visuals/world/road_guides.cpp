/*
 * Builds and updates the overlays drawn on the road, and works out the track's heading at a point.
 * GenerateDriveline makes the line's material and textures; Initialize clones the material, gives
 * the clone to the tagged meshes and resets the state. Refresh then writes to that one clone, so
 * the meshes change together. Initialize has to run first, since Refresh returns while there is no
 * clone. The edges follow the same scheme, with one cloned material on two renderers and the side
 * picked by enabling one of them.
 */
#include "visuals/world/road_guides.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "simulation/track/track_root.h"

namespace dravik {

namespace {
// Walks depth first, the object itself included, and appends without clearing, so that one list
// can gather matches over several roots and scenes.
void CollectTagged(Object& o, std::string_view tag, std::vector<Ref<Object>>& out) {
  if (o.Tag() == tag) out.push_back(Ref<Object>(&o));
  for (auto& c : o.Children()) CollectTagged(*c, tag, out);
}
// A repeating pattern of the guide line: u across the road strip (0..1, the car's whole lane range),
// v along it (one repeat every 8 m of road, as the road strips lay v); the function gives the opacity.
// The line itself keeps to the middle LINE_HALF_WIDTH of u either side; the rest stays clear, so that
// shifted across, the line sits over the car.
constexpr float LINE_HALF_WIDTH = 0.06f;
std::shared_ptr<Texture> LineTexture(const char* name, float (*alpha)(float u, float v)) {
  constexpr int W = 128, H = 64;
  Image image(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Sampling at texel centres keeps the pattern symmetric about u = 0.5: columns 63 and 64 lie
      // equally far from the middle.
      float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;
      image.SetPixel(x, y, {1, 1, 1, Clamp01(alpha(u, v))});
    }
  auto t = std::make_shared<Texture>(std::move(image), name);
  // The scroll offset in Refresh runs on without limit, which needs a texture that wraps.
  t->wrap = TextureWrap::Repeat;
  return t;
}

}  // namespace

Ref<VisualDriveline> GenerateDriveline(Ref<Object> parent) {
  auto line = Object::Create("Driveline", parent)->Add<VisualDriveline>();
  auto m = std::make_shared<Material>(Shader::Find("guide_line"), "Driveline");
  m->blend = BlendMode::Alpha;
  // A see-through overlay must not write depth, or it would hide things drawn after it behind its
  // clear parts.
  m->depthWrite = false;
  line->sourceMaterial = m;
  // Driving: a plain band with a soft core. Drifting: chevrons that race along. Nitro: thin streaks.
  // x runs 0..1 across the line, outside it nothing shows.
  line->defaultTexture = LineTexture("driveline", [](float u, float) {
    float x = std::abs(u - 0.5f) / LINE_HALF_WIDTH;
    // Opacity falls from 1 in the middle to 0.85 halfway out, and the last factor fades the outer
    // quarter to 0: at x = 0.9 it is 0.73 * 0.4, about 0.29.
    return x > 1 ? 0.0f : (0.7f + 0.3f * (1 - x)) * Clamp01((1 - x) * 4);
  });
  line->driftTexture = LineTexture("driveline_drift", [](float u, float v) {
    float x = std::abs(u - 0.5f) / LINE_HALF_WIDTH;
    if (x > 1) return 0.0f;
    // Four chevrons fit one repeat; a whole number is needed for the pattern to meet itself at the
    // seam. The x term shifts the phase toward the edges and so bends the bars: at v = 0 the
    // middle is bright, while x = 0.8 gives 0.6 and is faint.
    float chevron = v * 4 + x * 0.75f;
    return (chevron - std::floor(chevron) < 0.45f ? 1.0f : 0.15f) * Clamp01((1 - x) * 4);
  });
  line->boostTexture = LineTexture("driveline_boost", [](float u, float) {
    // Maps the line's width to 0..1, so u = 0.44 gives 0 and 0.56 gives 1. Streaks then lie at 0,
    // 1/3, 2/3 and 1, each reaching 0.04 to either side.
    float x = (u - 0.5f) / LINE_HALF_WIDTH * 0.5f + 0.5f;
    if (x < 0 || x > 1) return 0.0f;
    float streak = std::abs(x * 3 - std::round(x * 3));
    return streak < 0.12f ? 1.0f : 0.1f;
  });
  return line;
}

// ---- guide line ----

const std::shared_ptr<dravik::Material>& VisualDriveline::FeedbackMat() {
  // Cloned once, on first use, so that the writes in Refresh do not reach the source material.
  // Without a source the result stays null.
  if (!feedbackMat && sourceMaterial) feedbackMat = sourceMaterial->Clone();
  return feedbackMat;
}

void VisualDriveline::Initialize(bool hidden) {
  auto& mat = FeedbackMat();
  if (mat) {
    mat->SetTexture("_BaseMap", defaultTexture);
    mat->SetVector("_Scale", {1, 1, 0, 0});
    mat->SetVector("_Offset", {0, 0, 0, 0});
    // Zero alpha keeps the line clear until the first Refresh sets a real colour.
    mat->SetColor("_BaseColor", {1, 0.95f, 0.2f, 0});
  }
  laneTexture = defaultTexture;
  renderers.clear();
  std::vector<Ref<Object>> tagged;
  for (Scene* scene : World::Get().Scenes().Loaded())
    for (auto& root : scene->RootObjects()) CollectTagged(*root, "RoadFeedback", tagged);
  for (auto& o : tagged)
    if (auto r = o->Get<MeshRenderer>()) {
      r->SetSharedMaterial(mat);
      renderers.push_back(r);
    }
  feedbackTouchSmooth = SmoothFloat(0.2f, 1);
  feedbackScaleY = SmoothFloat(0.1f, 0.85f);
  feedbackOffsetX = SmoothFloat(0, 0);
  feedbackOffsetY = 0;
  visible = false;
  // SetVisible ignores calls on a disabled component, so it is enabled for that call and gets its
  // final state afterwards.
  SetEnabled(true);
  SetVisible(!hidden);
  SetEnabled(!hidden);
}

void VisualDriveline::SetVisible(bool value) {
  if (!Enabled() || value == visible) return;
  visible = value;
  for (auto& r : renderers)
    if (r) r->SetEnabled(value);
}

// A corner drift outranks nitro for texture, scroll and scale, but nitro outranks it for colour:
// both at once give chevrons in the nitro colour.
void VisualDriveline::Refresh(bool drifting, bool inCorner, bool nitro, bool touching, float lateral) {
  if (!Enabled() || !feedbackMat) return;
  bool cornerDrift = drifting && inCorner;
  std::shared_ptr<Texture> texture = defaultTexture;
  float scaleTarget = 0.85f;
  if (cornerDrift) {
    texture = driftTexture;
    feedbackOffsetY -= 0.2f;  // per refresh, that is per frame
    scaleTarget = 1.5f;
  } else if (nitro) {
    texture = boostTexture;
    feedbackOffsetY -= 0.05f;
    scaleTarget = 0.05f;
  }
  float dt = Time::Delta();
  feedbackTouchSmooth.Update(touching ? 0.0f : 1.0f, dt);
  Color c = nitro ? Color{1, 235.0f / 255, 4.0f / 255, 0.45f} : cornerDrift ? Color{0, 1, 1, 0.4f} : Color{1, 0.95f, 0.6f, 0.16f};
  // A finger down drives the smoothed value toward 0 and, with the default curve, f toward 1,
  // which adds up to 0.4 to the alpha: the plain line goes from 0.16 to 0.56. The factor 1.5 keeps
  // f at the curve's start until the value drops below 2/3.
  float f = fadeCurve.Evaluate(Clamp01(1 - 1.5f * feedbackTouchSmooth.Value()));
  if (texture != laneTexture) {
    laneTexture = texture;
    feedbackMat->SetTexture("_BaseMap", texture);
  }
  feedbackScaleY.Update(scaleTarget, dt);
  feedbackOffsetX.ForceValue(lateral);
  feedbackMat->SetVector("_Scale", {feedbackScaleY.Value(), 1, 0, 0});
  // The sideways shift is held just short of half the strip, since the texture repeats and a
  // larger one would bring the line in from the other side.
  feedbackMat->SetVector("_Offset", {feedbackOffsetY, Clamp(feedbackOffsetX.Value(), -0.49f, 0.49f), 0, 0});
  feedbackMat->SetColor("_BaseColor", {c.r, c.g, c.b, c.a + f * 0.4f});
}

// ---- track heading ----

std::optional<Quat> AnglesResolver::DerivateTrackSpline(Vec3 worldPosition, float step) {
  if (!TrackRoot::HasInstance() || !TrackRoot::Instance()->Spline()) return std::nullopt;
  auto heading = [&](float dx) -> std::optional<Quat> {
    auto read = TrackRoot::Instance()->SlowRead(worldPosition + Vec3(dx, 0, 0));
    if (!read.Valid()) return std::nullopt;
    Vec3 flat{read.direction.x, 0, read.direction.z};
    float length = glm::length(flat);
    // A direction with almost no ground component has no heading; identity avoids a division by
    // nearly zero.
    return length < 1e-5f ? Quat(IDENTITY) : LookRotation(flat / length);
  };
  auto a = heading(-step * 0.5f), b = heading(step * 0.5f);
  if (!a || !b) return std::nullopt;
  return Slerp(*a, *b, 0.5f);
}

// ---- edges ----

void VisualTrackEdges::Initialize() {
  // Without a left renderer nothing is cloned, and a right renderer keeps its own material, though
  // Refresh still switches it on and off.
  leftRenderer = leftLimit ? leftLimit->Get<MeshRenderer>() : Ref<MeshRenderer>();
  rightRenderer = rightLimit ? rightLimit->Get<MeshRenderer>() : Ref<MeshRenderer>();
  if (!leftRenderer) return;
  targetMaterial = leftRenderer->SharedMaterial() ? leftRenderer->SharedMaterial()->Clone() : nullptr;
  leftRenderer->SetSharedMaterial(targetMaterial);
  if (rightRenderer) rightRenderer->SetSharedMaterial(targetMaterial);
}

void VisualTrackEdges::Refresh(float splinePosition, float lane) {
  float a = std::abs(lane);
  if (a > LANE_LIMIT) {
    if (leftRenderer) leftRenderer->SetEnabled(lane < 0);
    if (rightRenderer) rightRenderer->SetEnabled(lane >= 0);
    if (targetMaterial) {
      targetMaterial->SetFloat("_SplinePosition", splinePosition);
      // The strength starts at 0 at the limit and is not capped here: lane 0.85 gives 1, lane 1
      // gives 2. A lane of -0.85 has the same strength on the left edge.
      targetMaterial->SetFloat("_AlphaMultiplier", (a - LANE_LIMIT) * 2 / 0.3f);
    }
  } else {
    if (leftRenderer) leftRenderer->SetEnabled(false);
    if (rightRenderer) rightRenderer->SetEnabled(false);
  }
}

}  // namespace dravik
