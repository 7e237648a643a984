#include "simulation/camera/radial_blur.h"

#include "engine/render/camera.h"
#include "engine/render/render_features.h"

namespace dravik {

RadialBlurFeature::RadialBlurFeature() {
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
  auto size = [&](int divisor) { return Vec2i(screen.x / divisor, screen.y / divisor); };
  const std::string copy = "_TempCopy", tex = "_BlurTex", temp = "_BlurTemp", temp1 = "_BlurTemp1";
  switch (n) {
    case 1:
      plan.targets = {{tex, size(2)}};
      plan.blits = {{copy, tex}};
      break;
    case 2:
      plan.targets = {{tex, size(2)}, {temp, size(4)}};
      plan.blits = {{copy, temp}, {temp, tex}};
      break;
    case 3:
      plan.targets = {{tex, size(4)}, {temp, size(8)}};
      plan.blits = {{copy, tex}, {tex, temp}, {temp, tex}};
      break;
    case 4:
      plan.targets = {{tex, size(4)}, {temp, size(8)}, {temp1, size(16)}};
      plan.blits = {{copy, temp}, {temp, temp1}, {temp1, temp}, {temp, tex}};
      break;
    default:
      plan.targets = {{tex, size(4)}, {temp, size(8)}, {temp1, size(16)}};
      plan.blits = {{copy, tex}, {tex, temp}, {temp, temp1}, {temp1, temp}, {temp, tex}};
      break;
  }
  plan.blits.push_back({copy, "source", 1});
  return plan;
}

void RadialBlurFeature::ApplyTo(Camera& camera) const {
  Plan plan = PlanFor(Camera::ScreenSize());
  bool copyOnly = plan.blits.size() == 1 && plan.blits[0].materialPass == -1;
  if (copyOnly || !active || !BlursCamera(camera.Owner().Name())) {
    RemoveFrom(camera);
    return;
  }
  camera.SetFeature(RenderFeatures::RADIAL_BLUR, true);
  camera.featureSettings.SetVector("center", Vec4(0.5f, 0.5f, 0, 0));
  camera.featureSettings.SetFloat("strength", Clamp01(plan.blurAmount) * STAGE_REACH * settings.numberOfPasses);
}

void RadialBlurFeature::RemoveFrom(Camera& camera) {
  if (camera.HasFeature(RenderFeatures::RADIAL_BLUR)) camera.SetFeature(RenderFeatures::RADIAL_BLUR, false);
}

}  // namespace dravik
