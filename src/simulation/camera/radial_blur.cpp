/*
 * Builds the list of downsampled blur blits for a stage count, translates it into the renderer's
 * stages, and sets or clears those on a camera. ApplyTo is the entry point each step: it either
 * hands over to RemoveFrom or makes sure the stages fit the current count, then sends the strength
 * and mask anew. The stages depend on the pass count alone, so a change of strength needs no new
 * plan.
 */
#include "simulation/camera/radial_blur.h"

#include "engine/render/camera.h"
#include "engine/render/render_features.h"

namespace dravik {

RadialBlurFeature::RadialBlurFeature() {
  // The first feature keeps the slot; one created while it lives leaves it alone, and destroying
  // that later one does not clear it.
  if (!instance) instance = this;
}

RadialBlurFeature::~RadialBlurFeature() {
  if (instance == this) instance = nullptr;
}

bool RadialBlurFeature::BlursCamera(const std::string& cameraName) {
  return cameraName != "SceneCamera" && cameraName != "Preview Scene Camera";
}

RadialBlurFeature::Plan RadialBlurFeature::PlanFor(Vec2i screen) const {
  Plan plan;
  plan.blurAmount = settings.blurAmount;
  int n = settings.numberOfPasses;
  if (settings.blurAmount == 0 || n < 1 || n > 5) {
    plan.blits.push_back({"_TempCopy", "source", -1});
    return plan;
  }
  // Integer division rounds down: a 1920x1080 screen at divisor 16 gives 120x67.
  auto size = [&](int divisor) { return Vec2i(screen.x / divisor, screen.y / divisor); };
  auto target = [&](const std::string& name, int divisor) { return Target{name, size(divisor), divisor}; };
  const std::string copy = "_TempCopy", tex = "_BlurTex", temp = "_BlurTemp", temp1 = "_BlurTemp1";
  // Each case has exactly n blur blits and ends by writing _BlurTex, so the composite finds the
  // finished blur under one name; ApplyTo relies on that count.
  switch (n) {
    case 1:
      plan.targets = {target(tex, 2)};
      plan.blits = {{copy, tex}};
      break;
    case 2:
      plan.targets = {target(tex, 2), target(temp, 4)};
      plan.blits = {{copy, temp}, {temp, tex}};
      break;
    case 3:
      plan.targets = {target(tex, 4), target(temp, 8)};
      plan.blits = {{copy, tex}, {tex, temp}, {temp, tex}};
      break;
    case 4:
      plan.targets = {target(tex, 4), target(temp, 8), target(temp1, 16)};
      plan.blits = {{copy, temp}, {temp, temp1}, {temp1, temp}, {temp, tex}};
      break;
    default:
      plan.targets = {target(tex, 4), target(temp, 8), target(temp1, 16)};
      plan.blits = {{copy, tex}, {tex, temp}, {temp, temp1}, {temp1, temp}, {temp, tex}};
      break;
  }
  plan.blits.push_back({copy, "source", 1});
  return plan;
}

FeatureStages RadialBlurFeature::StagesOf(const Plan& plan) {
  FeatureStages stages;
  // The divisor is passed on, not the pixel size, so the stages do not depend on the screen size
  // the plan was made for.
  for (const auto& t : plan.targets) stages.targets.push_back({t.name, t.divisor});
  for (const auto& b : plan.blits) stages.blits.push_back({b.from, b.to, b.materialPass});
  return stages;
}

std::shared_ptr<Texture> RadialBlurFeature::RadialMask() {
  // Held weakly: callers share one mask while somebody keeps it, and the next call after the last
  // release builds it again.
  static std::weak_ptr<Texture> shared;
  if (auto mask = shared.lock()) return mask;
  constexpr int SIZE = 64;
  Image picture(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      Vec2 d = (Vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / static_cast<float>(SIZE) - 0.5f;
      // Zero within 0.12 of the centre, full from 0.55 outwards. At distance 0.5, t is about 0.88
      // and the smoothed k about 0.96.
      float t = Clamp01((glm::length(d) - 0.12f) / 0.43f);
      float k = t * t * (3 - 2 * t);
      picture.SetPixel(x, y, Color{k, k, k, 1});
    }
  auto mask = std::make_shared<Texture>(std::move(picture), "radial blur mask");
  shared = mask;
  return mask;
}

void RadialBlurFeature::ApplyTo(Camera& camera) const {
  // Runs every fixed step: the plan, with its names, is built only when the camera's stages change.
  int n = settings.numberOfPasses;
  bool copyOnly = settings.blurAmount == 0 || n < 1 || n > 5;
  if (copyOnly || !active || !BlursCamera(camera.Owner().Name())) {
    RemoveFrom(camera);
    return;
  }
  // A plan of n stages has n blur blits and the composite.
  const FeatureStages* current = camera.StagesOf(RenderFeatures::RADIAL_BLUR);
  if (!current || current->blits.size() != static_cast<size_t>(n) + 1)
    camera.SetFeatureStages(RenderFeatures::RADIAL_BLUR, StagesOf(PlanFor(Camera::ScreenSize())));
  camera.SetFeature(RenderFeatures::RADIAL_BLUR, true);
  camera.featureSettings.SetVector("center", Vec4(0.5f, 0.5f, 0, 0));
  camera.featureSettings.SetFloat("strength", STAGE_REACH);
  // Strengths above 1 count as 1 here; the stored setting is left as it is.
  camera.featureSettings.SetFloat("_BlurAmount", Clamp01(settings.blurAmount));
  camera.featureSettings.SetTexture("_MaskTex", settings.blurMask);
}

void RadialBlurFeature::RemoveFrom(Camera& camera) {
  if (camera.HasFeature(RenderFeatures::RADIAL_BLUR)) camera.SetFeature(RenderFeatures::RADIAL_BLUR, false);
  camera.SetFeatureStages(RenderFeatures::RADIAL_BLUR, std::nullopt);
}

}  // namespace dravik
