/*
 * Packs rendered glyphs into shared single-channel texture pages and tells where each one lies.
 * GetAtlasGlyph looks up face, glyph, size and outline; on a miss RenderGlyph draws the picture
 * and Atlas::Add places it on the last page. Entries and pages are never removed, so returned
 * references and texture coordinates stay valid.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/text/font_library.h"

namespace dravik::text {
namespace {

constexpr int PADDING = 1;  // keeps linear filtering from reaching a neighbour

struct Page {
  std::shared_ptr<Texture> texture;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

struct Atlas {
  std::vector<Page> pages;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs;

  AtlasGlyph Add(const GlyphBitmap& bitmap) {
    AtlasGlyph out;
    if (bitmap.width <= 0 || bitmap.height <= 0) return out;
    const int w = bitmap.width + PADDING * 2, h = bitmap.height + PADDING * 2;
    if (w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) throw EngineError("text: glyph larger than an atlas page");
    Page* page = pages.empty() ? nullptr : &pages.back();
    // Shelves fill left to right, and a new one starts above the tallest glyph of the last.
    if (page && page->shelfX + w > ATLAS_PAGE_SIZE) {
      page->shelfY += page->shelfHeight;
      page->shelfX = 0;
      page->shelfHeight = 0;
    }
    if (!page || page->shelfY + h > ATLAS_PAGE_SIZE) {
      Image image(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, PixelFormat::R8);
      std::fill(image.pixels.begin(), image.pixels.end(), 0);
      auto texture = std::make_shared<Texture>(std::move(image), "glyph atlas " + std::to_string(pages.size()));
      pages.push_back(Page{texture});
      page = &pages.back();
    }
    const int x = page->shelfX + PADDING, y = page->shelfY + PADDING;
    Image& image = page->texture->EditPicture();
    // The bitmap runs top down and the picture bottom up.
    for (int row = 0; row < bitmap.height; ++row) {
      const uint8_t* src = bitmap.coverage.data() + static_cast<ptrdiff_t>(row) * bitmap.width;
      // With y = 10 and height 4, bitmap row 0 goes to picture row 13 and row 3 to row 10.
      uint8_t* dst = image.pixels.data() + static_cast<ptrdiff_t>(y + bitmap.height - 1 - row) * ATLAS_PAGE_SIZE + x;
      std::copy(src, src + bitmap.width, dst);
    }
    page->texture->Touch();
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    const float inv = 1.0f / ATLAS_PAGE_SIZE;
    out.page = page->texture;
    out.uvMin = Vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
    out.uvMax = Vec2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) * inv;
    // Measured to the bottom-left corner: top 12 and height 15 give -3, three pixels below the
    // baseline.
    out.offset = Vec2(static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - bitmap.height));
    out.size = Vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    return out;
  }
};

Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
}

}  // namespace

const AtlasGlyph& GetAtlasGlyph(int face, uint32_t glyph, int pixelSize, float outline) {
  Atlas& atlas = TheAtlas();
  // Outlines of 1.0 and 1.1 both round to 4 quarters and share an entry. Drawing uses the rounded
  // value, so the picture does not depend on which came first.
  const auto quarterPixels = static_cast<uint64_t>(std::clamp(std::lround(outline * 4), 0L, 255L));
  // From the top: face, 12 bits of size, 8 of outline, 28 of glyph. Sizes must stay below 4096 for
  // keys to differ.
  const uint64_t key = (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(pixelSize & 0xFFF) << 36) |
                       (quarterPixels << 28) | (glyph & 0xFFFFFFF);
  if (auto it = atlas.glyphs.find(key); it != atlas.glyphs.end()) return it->second;
  AtlasGlyph added = atlas.Add(RenderGlyph(face, glyph, pixelSize, static_cast<float>(quarterPixels) / 4));
  return atlas.glyphs.emplace(key, std::move(added)).first->second;
}

std::vector<std::shared_ptr<const Texture>> AtlasPages() {
  std::vector<std::shared_ptr<const Texture>> out;
  for (const auto& page : TheAtlas().pages) out.push_back(page.texture);
  return out;
}

}  // namespace dravik::text
