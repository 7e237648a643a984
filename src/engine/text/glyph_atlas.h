// The glyph atlas: glyph coverage packed on shelves into R8 pages, a new page when one is full.
// Each glyph is drawn once per face, pixel size and outline width.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace dravik::text {

inline constexpr int ATLAS_PAGE_SIZE = 1024;

struct AtlasGlyph {
  std::shared_ptr<const Texture> page;  // null for a glyph with no pixels (a space)
  Vec2 uvMin{0}, uvMax{0};
  Vec2 offset{0};  // pixels from the pen position to the bitmap's bottom-left corner, y up
  Vec2 size{0};    // pixels
};

// outline is in pixels at this size; 0 is the plain glyph.
const AtlasGlyph& GetAtlasGlyph(int face, uint32_t glyph, int pixelSize, float outline);
std::vector<std::shared_ptr<const Texture>> AtlasPages();

}  // namespace dravik::text
