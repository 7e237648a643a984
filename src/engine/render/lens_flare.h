// A lens flare for the sun: a few additive glows on the line from the sun's place on screen through
// the screen's centre, drawn over the scene. It fades out while the sun is off screen or something
// solid (a physics ray towards the sun) stands in front of it. Put it on any object of the scene.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/render/render_component.h"

namespace dravik {

class LensFlare : public RenderComponent {
 public:
  struct Element {
    float position;  // along the line: 0 at the sun, 1 at the screen's centre, 2 mirrored across it
    float size;      // share of the screen's height
    Color color;     // alpha scales the glow
  };

  LensFlare();
  std::vector<Element> elements;
  float brightness = 1;
  float fadeSpeed = 5;  // visibility gained or lost per second
  uint32_t occluders = Layers::ALL;  // layers whose colliders hide the sun
  std::shared_ptr<Texture> texture;  // null: a soft round glow

  // 0 hidden .. 1 fully shown, as of the last update.
  float Visibility() const { return visibility; }
  // Whether the sun is in view of the camera and not hidden (what the fade moves towards).
  bool SunVisible(const Camera& camera) const;

  void LateUpdate() override;
  std::optional<Bounds> WorldBounds() const override { return std::nullopt; }
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  Vec3 TowardsSun() const;
  float visibility = 0;
  mutable std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<dravik::Material> builtIn;
};

}  // namespace dravik
