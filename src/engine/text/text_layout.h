// Laying out text: shaping (with fallback fonts and right-to-left scripts), wrapping, alignment,
// rich-text tags and auto-sizing, down to quads on a glyph atlas that the canvas draws.
//
// Rich text: <color=#RRGGBBAA>, <color=#RRGGBB> and named colours (<color=red>), <b>, <i>,
// <size=N> (pixels) or <size=N%>, <sprite=N> (an inline icon from the style's sprite sheet, as
// tall as the line's ascent; an index outside the sheet, such as -1, draws nothing and takes no
// space), <link=ID>...</link>. Tags nest; a closing tag with nothing open is dropped; unknown or
// unreadable tags are shown literally. Transparent text keeps its place, and a change of colour
// alone reuses the cached layout (the typewriter re-sets its string every frame). With rich text
// off, the string is shown literally. Invalid UTF-8 shows as U+FFFD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace dravik {

// Left is the start side: lines of a right-to-left paragraph aligned Left (or the last line of a
// Justified one) sit at the right edge. Center and Right mean what they say in either direction.
enum class HAlign { Left, Center, Right, Justified };
enum class VAlign { Top, Middle, Bottom };
enum class FontWeight { Regular, Bold };

// A sheet of inline icons for <sprite=N>: N picks a cell of the texture.
struct SpriteSheet {
  std::shared_ptr<const Texture> texture;
  int columns = 1;
  int rows = 1;
};

struct TextStyle {
  std::string font = "sans";  // a family name ("sans", "sans-condensed", "icons") or a language's face
  std::string language;       // BCP 47 code; picks script-appropriate faces ("ar", "ja", "ko", "zh")
  float size = 36;            // pixels of the em square
  FontWeight weight = FontWeight::Regular;
  bool italic = false;
  Color color = Color::White();
  HAlign align = HAlign::Left;
  VAlign verticalAlign = VAlign::Top;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;  // times the font's line height
  float letterSpacing = 0;   // pixels
  bool autoSize = false;     // shrink or grow between minSize and maxSize to fit the box
  float minSize = 10;
  float maxSize = 72;
  bool ellipsis = false;   // end a cut line with "…"
  float outlineWidth = 0;  // pixels; 0 draws none
  Color outlineColor = Color::Black();
  std::shared_ptr<const SpriteSheet> sprites;
};

struct GlyphQuad {
  Vec2 min, max;  // pixels, relative to the box's bottom-left corner, y up
  Vec2 uvMin, uvMax;
  Color color;
  std::shared_ptr<const Texture> texture;  // a glyph atlas page (R8) or a sprite sheet (RGBA)
  bool isSprite = false;
  // Index of the code point in StripTags(text) (line breaks included). A sprite, which is markup,
  // shares the index of the character after it.
  int sourceIndex = 0;
};

struct TextLink {
  std::string id;
  std::vector<std::pair<Vec2, Vec2>> boxes;  // min and max of each line piece, like the quads
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLink> links;
  Vec2 size{0};        // the extent of the laid-out text, in pixels
  float usedSize = 0;  // the font size used (after auto-sizing)
  int lineCount = 0;
  // Some text did not fit the box. Lines below the box are dropped only with an ellipsis;
  // otherwise they overflow it.
  bool truncated = false;
};

// Lays out text in a box of the given size (pixels). Width 0 or less means no wrapping, height 0 or
// less no limit (the box is then as tall as the text). A font family that is not installed throws
// an EngineError naming it.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box);
// The size the text wants: its natural width (up to maxWidth when wrapping, if maxWidth > 0) and
// the height of its lines.
Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);
// Layouts computed so far rather than found in the cache (the last few hundred are kept, the ones used
// longest ago leaving first); benches and tests read it.
uint64_t TextLayoutsMade();
// Which link, if any, lies under a point of a layout (pixels relative to the box).
const TextLink* LinkAt(const TextLayout& layout, Vec2 point);
// The number of code points, and the text with markup removed.
size_t CountCodePoints(std::string_view utf8);
std::string StripTags(std::string_view utf8);

}  // namespace dravik
