// A camera draws the layers in its culling mask, from its object's pose: it looks along +z with
// +y up and +x to the right of the picture (left-handed world). Cameras draw in order of depth,
// each into its viewport of the screen or into its render target.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/layers.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace dravik {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in 0..1 of the target (x, y from the bottom left).
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

enum class CameraClear {
  Sky,    // the gradient sky of RenderSettings
  Color,  // backgroundColor
  Depth,  // keep the colour below, clear depth (overlay cameras)
  None,
};

// A render feature drawn in stages rather than in one pass. The camera's picture is first copied into
// "_TempCopy"; then each blit draws one target from another through the feature's material compiled
// with the keyword PASS<n> (pass -1 is a plain copy). A target is a fraction of the camera's picture
// (a divisor of 2 is half its width and height, by integer division); "source" names the camera's own
// picture. Every target is visible to the material under its name, and "mainTex" is the blit's source.
struct FeatureStages {
  struct Target {
    std::string name;
    int divisor = 1;
  };
  struct Blit {
    std::string from, to;
    int pass = 0;
  };
  std::vector<Target> targets;
  std::vector<Blit> blits;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, metres
  uint32_t cullingMask = Layers::ALL;
  // Per layer, the distance beyond which its renderers are not drawn; 0 uses farClip.
  std::array<float, Layers::COUNT> layerCullDistances{};
  CameraClear clear = CameraClear::Sky;
  Color backgroundColor = Color::Rgb(0x303845);
  float depth = 0;  // lower draws first
  ViewportRect viewport;
  // Slides the picture across the view without turning the camera, in view widths and heights: with
  // x = -0.25 what lies straight ahead is drawn a quarter of the width left of the middle.
  Vec2 lensShift{0};
  // Drawn into this texture instead of the screen (Texture::RenderTarget).
  std::shared_ptr<Texture> targetTexture;

  // Optional passes over this camera's picture, by their registered names (see render_features.h),
  // drawn in the order switched on.
  void SetFeature(std::string_view name, bool on);
  bool HasFeature(std::string_view name) const;
  const std::vector<std::string>& Features() const { return features; }
  // Values for this camera's features over the features' own (a focus distance, a blur centre).
  ShaderProperties featureSettings;
  // Draws a feature of this camera in stages; none draws it in its one pass again.
  void SetFeatureStages(std::string_view name, std::optional<FeatureStages> stages);
  const FeatureStages* StagesOf(std::string_view name) const;

  // The camera with the lowest depth that draws to the screen, or none.
  static Ref<Camera> Main();
  // Every enabled camera, by depth.
  static std::vector<Ref<Camera>> All();

  // Pixel size of what it draws into (the viewport part of the screen or of its target).
  Vec2 PixelSize() const;
  float Aspect() const;
  Mat4 ViewMatrix() const;        // world to the device's view space (mirrored to right-handed)
  Mat4 ProjectionMatrix() const;  // view space to clip space
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Screen points are pixels of the target with the origin bottom left; z is the distance in front.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewportPoint) const;

  // The size of the screen in pixels, set by the renderer when the window changes.
  static void SetScreenSize(Vec2i size);
  static Vec2i ScreenSize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::string> features;
  std::map<std::string, FeatureStages, std::less<>> stages;
};

}  // namespace dravik
