// The nitro effect's radial blur: its settings, the strength the race camera drives, the plan of
// copies and downsampled blur stages for one screen, and the renderer's radial blur feature on a
// camera, drawn in those stages after the camera's scene: the picture is copied, blurred at a half to a
// sixteenth of its size, and mixed back over itself by the strength where the mask allows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace dravik {

class RadialBlurFeature {
 public:
  struct Settings {
    int numberOfPasses = 1;  // blur stages, 1 to 5
    float blurAmount = 1;    // 0 makes the pass a plain copy
    // Where the blur applies (its red channel); none is plain white, everywhere.
    std::shared_ptr<Texture> blurMask;
  };

  // One blit of the plan: from a target to another with the material's blur (0) or composite (1) pass,
  // or a plain copy (-1).
  struct Blit {
    std::string from, to;
    int materialPass = 0;
  };
  struct Target {
    std::string name;
    Vec2i size{0};
    int divisor = 1;  // of the screen's width and height
  };
  struct Plan {
    std::vector<Target> targets;  // temporary targets besides "_TempCopy" (screen size)
    std::vector<Blit> blits;      // after the copy of the camera into "_TempCopy"
    float blurAmount = 0;
  };

  // The first feature created; none before.
  static RadialBlurFeature* Instance() { return instance; }
  // Whether the pipeline's radial blur pass runs at all (the lowest graphics quality switches it off).
  // It outlives the features, as the pipeline does.
  static void SetActive(bool on) { active = on; }
  static bool Active() { return active; }
  RadialBlurFeature();
  ~RadialBlurFeature();
  RadialBlurFeature(const RadialBlurFeature&) = delete;
  RadialBlurFeature& operator=(const RadialBlurFeature&) = delete;

  Settings& GetSettings() { return settings; }
  float BlurAmount() const { return settings.blurAmount; }
  void SetBlurAmount(float value) { settings.blurAmount = value; }
  // The authoring views are never blurred.
  static bool BlursCamera(const std::string& cameraName);
  // What to do for a screen of this size. A strength of 0, or a stage count outside 1..5, is a plain
  // copy: compositing would read a blur target that no stage wrote this frame.
  Plan PlanFor(Vec2i screen) const;
  // The renderer's stages for a plan: its blits by target name, the camera's picture as "source".
  static FeatureStages StagesOf(const Plan& plan);
  // How far towards the screen's centre the smear of one blur stage reaches.
  static constexpr float STAGE_REACH = 0.06f;
  // The race's mask: clear in the middle, where the car is, blurred towards the edges.
  static std::shared_ptr<Texture> RadialMask();
  // Switches the renderer's radial blur on this camera for the current settings: off for a plain copy
  // (no strength, a stage count outside 1..5, an authoring view) or while the pass is inactive, else on
  // in the plan's stages with the strength and the mask.
  void ApplyTo(Camera& camera) const;
  // The camera stops blurring (its race is over).
  static void RemoveFrom(Camera& camera);

 private:
  static inline RadialBlurFeature* instance = nullptr;
  static inline bool active = true;
  Settings settings;
};

}  // namespace dravik
