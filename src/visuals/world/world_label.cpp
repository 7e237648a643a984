#include "visuals/world/world_label.h"

namespace dravik {

void StyleWorldLabel(TextMesh& text, float size, float outlineWidth, float metresPerPixel) {
  text.style.size = size;
  text.style.weight = FontWeight::Bold;
  text.style.color = Color::White();
  text.style.outlineColor = Color::Rgb(0x14171c, 0.85f);
  text.style.outlineWidth = outlineWidth;
  text.metresPerPixel = metresPerPixel;
  text.castShadows = text.receiveShadows = false;
}

}  // namespace dravik
