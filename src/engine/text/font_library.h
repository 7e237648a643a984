// The installed fonts, found through Fontconfig by family and language, and what the layout asks
// of them: which face draws a code point, shaping a line (bidi included), and a glyph's picture.
// Faces and chains are small integer ids that live as long as the program.
#pragma once

#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::text {

enum class Direction { LeftToRight, RightToLeft };

struct FaceMetrics {
  float ascender = 0;    // per em, above the baseline
  float descender = 0;   // per em, below the baseline (positive)
  float lineHeight = 0;  // per em
};

// The ordered faces that serve a family in a language, bold and/or italic. A family that is not
// installed is an EngineError naming it. "sans", "sans-condensed" and "icons" are the engine's names.
int FontChain(std::string_view family, std::string_view language, bool bold, bool italic);
FaceMetrics ChainMetrics(int chain);
// The face that draws a code point: the first of the chain that has it, else any installed face that
// has it, else the chain's first. Marks, joiners and spaces stay with the previous face where it can.
int FaceFor(int chain, char32_t cp, int previousFace);
std::string FaceFamily(int face);

struct ShapedGlyph {
  uint32_t glyph = 0;
  int face = 0;
  int cluster = 0;                              // index of the first code point it draws
  float advance = 0, offsetX = 0, offsetY = 0;  // per em
};

// Shapes a line, one face per code point, in visual order from left to right.
std::vector<ShapedGlyph> Shape(const std::u32string& text, const std::vector<int>& faces, Direction direction,
                               std::string_view language);
// The same for a left-to-right run of number characters (digits, ":.,+-/% "), from glyphs shaped once
// each, when the fonts neither kern nor join any two neighbours; nothing for any other run.
std::optional<std::vector<ShapedGlyph>> ShapeNumbers(const std::u32string& text, const std::vector<int>& faces,
                                                     Direction direction, std::string_view language);

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;          // pixels from the pen position to the top-left corner, y up
  std::vector<uint8_t> coverage;  // rows from the top down
};

// A glyph's coverage at a pixel size; with outline > 0, its shape grown by that many pixels instead.
GlyphBitmap RenderGlyph(int face, uint32_t glyph, int pixelSize, float outline);

}  // namespace dravik::text
