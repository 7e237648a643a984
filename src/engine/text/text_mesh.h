// Text in the 3D world (names above cars, signs, labels in 3D menus): a text layout drawn as quads in
// its object's xy plane, read from -z, or turned to face the camera. Sizes are layout pixels times
// metresPerPixel; rich-text tags work as on the canvas.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_component.h"
#include "engine/text/text_layout.h"

namespace dravik {

class TextMesh : public RenderComponent {
 public:
  TextMesh();

  void SetText(std::string_view utf8);
  const std::string& Text() const { return text; }
  // The style of the layout; call Changed() after editing it or the fields below.
  TextStyle style;
  float metresPerPixel = 0.01f;
  float maxWidth = 0;       // layout pixels to wrap at; 0 keeps each line whole
  Vec2 pivot{0.5f, 0.5f};  // the point of the text at the object, 0..1 from the bottom left
  bool faceCamera = false;
  bool upright = true;  // when facing the camera, turn only about the world's y axis
  void Changed() { dirty = true; }

  // The layout drawn, laid out now if it is out of date.
  const TextLayout& Layout() const;
  // The text's size in metres.
  Vec2 Size() const { return Layout().size * metresPerPixel; }

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  void Build() const;
  Mat4 Pose(const Camera& camera) const;

  std::string text;
  mutable bool dirty = true;
  mutable TextLayout layout;
  mutable std::shared_ptr<Mesh> mesh;
  mutable std::vector<std::shared_ptr<Material>> materials;  // one per submesh (a texture each)
};

}  // namespace dravik
