// Shears an image's mesh within its rectangle: a horizontal skew leans the image sideways, a vertical
// one tilts it, each about a pivot given as a fraction of the rectangle. Put it beside the image.
//
//   bar.With<SlantedImage>()->skewXAngle = 11.3f;  // leans right by a fifth of its height per height
#pragma once

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace dravik {

// The lean of the theme's accent bars: a fifth of the height across.
inline constexpr float ACCENT_SLANT_DEGREES = 11.31f;

class SlantedImage : public Component, public ui::MeshModifier {
 public:
  float skewXAngle = 0;  // degrees
  float skewYAngle = 0;  // degrees
  Vec2 skewPivot{0.5f, 0.5f};

  float SkewXAngle() const { return skewXAngle; }
  // How far the top edge moves against the bottom edge, in canvas units, for a rectangle of that height.
  float GetSkewX(float height) const;

  void ModifyMesh(ui::UiMesh& mesh, const ui::Rectangle& rect) override;
};

}  // namespace dravik
