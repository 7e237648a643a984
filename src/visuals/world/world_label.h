// The look of a label that stands in the race world, such as the name over an opponent's car or a
// hint sign over the road: bold white with a dark rim, casting and taking no shadows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/text_mesh.h"

namespace dravik {

// Sizes are layout pixels; metresPerPixel scales them into the world.
void StyleWorldLabel(TextMesh& text, float size, float outlineWidth, float metresPerPixel);

// Where a label centred at `anchor`, `size` metres along its own `right` and `up` axes (world
// directions, unit length), stands so that it shows whole: slid along them in from a screen edge it
// would cross. None while the anchor itself is behind the camera or off the screen, where what the
// label names is out of view.
std::optional<Vec3> LabelOnScreen(const Camera& camera, Vec3 anchor, Vec2 size, Vec3 right, Vec3 up);

// The scale, at most 1, at which a label centred at `anchor`, `width` metres wide along the camera's
// right, spans no more than `maxShare` of the screen's width: a sign the eye comes close to shrinks
// rather than runs off both edges.
float LabelFitScale(const Camera& camera, Vec3 anchor, float width, float maxShare);

// Keeps the camera-facing text on its object (a sign over the road) whole on the race camera's screen:
// shrunk when near, slid in from an edge it would cross.
class WorldLabelFit : public Component {
 public:
  static constexpr float MAX_SCREEN_SHARE = 0.8f;  // clear of the HUD at the sides
  void LateUpdate() override;

 private:
  std::optional<Vec3> restScale, restPosition;
};

// Labels of one kind that must not pile up where what they name bunches together: of labels that
// overlap on the screen only the nearest shows, and none shows beyond `maxDistance` metres, where it
// is too small to read. Each label asks every frame; it is weighed against what the others asked this
// frame or the one before, so the order in which they ask does not matter.
class LabelCrowd {
 public:
  explicit LabelCrowd(float maxDistance) : maxDistance(maxDistance) {}

  // Whether label `id` shows, covering `min`..`max` on the screen (viewport units) at `distance`
  // metres from the eye.
  bool Place(uint64_t id, Vec2 min, Vec2 max, float distance, uint64_t frame);
  // Label `id` shows no more, and takes no room from others.
  void Remove(uint64_t id);

 private:
  struct Entry {
    uint64_t id, frame;
    Vec2 min, max;
    float distance;
  };
  float maxDistance;
  std::vector<Entry> shown;
};

}  // namespace dravik
