/*
 * Finds installed fonts through Fontconfig, opens them with FreeType, and turns code points into
 * positioned glyphs and pictures. FontChain builds an ordered list of faces, FaceFor picks a face
 * for a code point, Shape or ShapeNumbers turns text and face ids into glyphs measured per em, and
 * RenderGlyph draws one glyph at a pixel size. They share one static Library, whose ids are
 * indexes into vectors that only grow. Shaping and drawing switch the size and transform of the
 * same FT_Face and nothing here locks, so calls must not overlap between threads.
 */
#include "engine/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_STROKER_H
#include <raqm.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/errors.h"

namespace dravik::text {
namespace {

// Shaping happens at one size and is scaled, so one shaped line serves every size.
constexpr int SHAPING_PIXELS = 256;
// A 16.16 fixed-point slope: 0x3800 / 0x10000 = 0.21875, so a point 100 units above the baseline
// moves about 22 units right.
constexpr FT_Fixed ITALIC_SHEAR = 0x3800;  // about 12 degrees, for faces with no italic

// One FreeType face a font, with a size for shaping and one for drawing: a second face of the same
// file would load its tables again, over a megabyte for a large font.
struct Face {
  std::string family;
  std::string file;
  FT_Face ft = nullptr;
  FT_Size shaping = nullptr;  // SHAPING_PIXELS
  FT_Size drawing = nullptr;  // set for each glyph drawn
  // Part of a face's identity: one file with and without it gets two ids, because the id is all
  // that tells RenderGlyph how to draw.
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

struct Chain {
  // Indexes into Library::faces, first choice first, without duplicates. Never empty, since
  // FontChain throws when there is no primary face.
  std::vector<int> faces;
  bool bold = false;
  bool italic = false;
  // FaceFor's answers by code point. Those taken from the previous face are left out, as they
  // depend on the neighbour.
  std::unordered_map<char32_t, int> memo;
};

class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&freetype) != 0) throw EngineError("text: FreeType could not start");
    if (!FcInit()) throw EngineError("text: Fontconfig could not start");
  }
  ~Library() {
    // Faces and the stroker must go before the library, which would otherwise free them first and
    // leave these handles dangling.
    for (auto& face : faces) FT_Done_Face(face->ft);  // with its sizes
    if (stroker) FT_Stroker_Done(stroker);
    FT_Done_FreeType(freetype);
    FcFini();
  }

  std::vector<std::unique_ptr<Face>> faces;
  std::vector<Chain> chains;
  std::map<std::string, int> chainIds;
  std::map<std::string, std::optional<int>> familyFaces;
  std::unordered_map<uint64_t, int> anyFace;
  FT_Library freetype = nullptr;
  FT_Stroker stroker = nullptr;

  // A face of exactly this family, if installed.
  std::optional<int> FindFamily(const std::string& family, bool bold, bool italic, bool condensed = false) {
    const std::string key = family + (bold ? "|b" : "|") + (italic ? "i" : "") + (condensed ? "c" : "");
    if (auto it = familyFaces.find(key); it != familyFaces.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig returns its nearest font even for an unknown family, so the match counts only if
    // one of its names, of which a font may have several, is the one asked for. A failure is
    // cached too.
    std::optional<int> found = Match(pattern, bold, italic, condensed, [&](FcPattern* match) {
      FcChar8* name = nullptr;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
      }
      return false;
    });
    familyFaces[key] = found;
    return found;
  }

  // Any installed face with the code point.
  int FindCodePoint(char32_t cp, bool bold, bool italic) {
    // The two low bits hold the style: 'A' (0x41) in bold italic gives 0x41 << 2 | 3 = 0x107.
    const uint64_t key = (static_cast<uint64_t>(cp) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
    if (auto it = anyFace.find(key); it != anyFace.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcCharSetDestroy(charset);
    std::optional<int> found = Match(pattern, bold, italic, false, [&](FcPattern* match) {
      FcCharSet* has = nullptr;
      return FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp);
    });
    // Asks the opened face as well, because drawing goes by FreeType's character map, where index
    // 0 means no glyph. The -1 is remembered like a hit.
    const int face = found && FT_Get_Char_Index(faces[*found]->ft, cp) != 0 ? *found : -1;
    anyFace[key] = face;
    return face;
  }

  FT_Stroker Stroker() {
    if (!stroker && FT_Stroker_New(freetype, &stroker) != 0) throw EngineError("text: no glyph stroker");
    return stroker;
  }

 private:
  // Adds the style to the pattern, asks Fontconfig for the best match and opens it if accept
  // agrees. It takes over the pattern and destroys it; strings read from the match die with it at
  // the end.
  template <class Accept>
  std::optional<int> Match(FcPattern* pattern, bool bold, bool italic, bool condensed, Accept accept) {
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (condensed) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<int> face;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    if (accept(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      FcPatternGetInteger(match, FC_WIDTH, 0, &width);
      // A condensed request can be answered with a normal-width face; refusing it lets FontChain
      // move on to its next choice.
      if (!condensed || width <= FC_WIDTH_SEMICONDENSED) {
        // A style the file lacks is imitated when drawing: bold asked of a regular face sets
        // syntheticBold, while a demibold face is used as it is.
        face = Open(reinterpret_cast<const char*>(file), index, bold && weight < FC_WEIGHT_DEMIBOLD,
                    italic && slant == FC_SLANT_ROMAN);
      }
    }
    FcPatternDestroy(match);
    return face;
  }

  // Reuses an open face with the same file, index and synthetic flags. Queries that lead to one
  // font therefore share an id, which is how FontChain can drop duplicates by comparing ids.
  int Open(const std::string& file, int index, bool syntheticBold, bool syntheticItalic) {
    for (size_t i = 0; i < faces.size(); ++i) {
      const Face& f = *faces[i];
      if (f.file == file && f.ft->face_index == index && f.syntheticBold == syntheticBold &&
          f.syntheticItalic == syntheticItalic) {
        return static_cast<int>(i);
      }
    }
    auto face = std::make_unique<Face>();
    face->file = file;
    face->syntheticBold = syntheticBold;
    face->syntheticItalic = syntheticItalic;
    if (FT_New_Face(freetype, file.c_str(), index, &face->ft) != 0) {
      throw EngineError("text: cannot read font file " + file);
    }
    face->shaping = face->ft->size;
    if (FT_New_Size(face->ft, &face->drawing) != 0) {
      // The face is not in the list yet, so the Library destructor would not close it.
      FT_Done_Face(face->ft);
      throw EngineError("text: cannot read font file " + file);
    }
    // FT_Set_Pixel_Sizes changes whichever size is active, so the shaping size has to be activated
    // first.
    FT_Activate_Size(face->shaping);
    FT_Set_Pixel_Sizes(face->ft, 0, SHAPING_PIXELS);
    face->family = face->ft->family_name ? face->ft->family_name : file;
    faces.push_back(std::move(face));
    return static_cast<int>(faces.size()) - 1;
  }
};

Library& Fonts() {
  static Library library;
  return library;
}

std::vector<std::string> LanguageFamilies(std::string_view language) {
  // Matches a whole subtag: for "ar", both "ar" and "ar-EG" pass but "arn" does not.
  auto is = [&](std::string_view prefix) {
    return language.substr(0, prefix.size()) == prefix &&
           (language.size() == prefix.size() || language[prefix.size()] == '-' || language[prefix.size()] == '_');
  };
  if (is("ar") || is("fa") || is("ur")) return {"Noto Sans Arabic", "Noto Naskh Arabic"};
  if (is("ja")) return {"Noto Sans CJK JP"};
  if (is("ko")) return {"Noto Sans CJK KR"};
  if (is("zh")) {
    const bool traditional = language.find("TW") != std::string_view::npos ||
                             language.find("HK") != std::string_view::npos ||
                             language.find("Hant") != std::string_view::npos;
    return {traditional ? "Noto Sans CJK TC" : "Noto Sans CJK SC"};
  }
  return {};
}

// Marks, joiners and selectors belong with the character before them.
bool JoinsPrevious(char32_t cp) {
  // A mark cut off from its base would land in another shaping run and could not be placed on it.
  return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x483 && cp <= 0x489) || (cp >= 0x591 && cp <= 0x5C7) ||
         (cp >= 0x610 && cp <= 0x61A) || (cp >= 0x64B && cp <= 0x65F) || cp == 0x670 || (cp >= 0x6D6 && cp <= 0x6ED) ||
         (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A); }

}  // namespace

// Builds a chain once per family, language and style, then returns the remembered id. The family's
// own face comes first, then those for the language, then the general fallbacks. Missing fallbacks
// are skipped; a missing primary throws before a chain is stored.
int FontChain(std::string_view family, std::string_view language, bool bold, bool italic) {
  Library& fonts = Fonts();
  const std::string key = std::string(family) + '|' + std::string(language) + (bold ? "|b" : "|") + (italic ? "i" : "");
  if (auto it = fonts.chainIds.find(key); it != fonts.chainIds.end()) return it->second;

  Chain chain;
  chain.bold = bold;
  chain.italic = italic;
  auto add = [&](std::optional<int> face) {
    if (face && std::find(chain.faces.begin(), chain.faces.end(), *face) == chain.faces.end()) {
      chain.faces.push_back(*face);
    }
  };
  std::optional<int> primary;
  std::string shownName(family);
  if (family == "sans" || family.empty()) {
    shownName = "Noto Sans";
    primary = fonts.FindFamily(shownName, bold, italic);
  } else if (family == "sans-condensed") {
    shownName = "Noto Sans";
    // Tries a condensed width of the family, then a separately named condensed family, then the
    // normal width, so lacking a condensed font is not an error.
    primary = fonts.FindFamily("Noto Sans", bold, italic, true);
    if (!primary) primary = fonts.FindFamily("Noto Sans Condensed", bold, italic);
    if (!primary) primary = fonts.FindFamily("Noto Sans", bold, italic);
  } else if (family == "icons") {
    shownName = "Material Icons";
    primary = fonts.FindFamily(shownName, bold, italic);
  } else {
    primary = fonts.FindFamily(shownName, bold, italic);
  }
  if (!primary) {
    throw EngineError("text: font family '" + shownName + "' is not installed (asked for '" + std::string(family) +
                      "')");
  }
  add(primary);
  // Chinese, Japanese and Korean share code points that are drawn differently, so the language's
  // font must precede the general list: for "zh-TW", TC comes before JP.
  for (const auto& name : LanguageFamilies(language)) add(fonts.FindFamily(name, bold, italic));
  const std::vector<std::string> fallbacks = {"Noto Sans",        "Noto Sans Arabic", "Noto Naskh Arabic",
                                              "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                                              "Noto Sans CJK TC"};
  for (const auto& name : fallbacks) add(fonts.FindFamily(name, bold, italic));

  fonts.chains.push_back(std::move(chain));
  const int id = static_cast<int>(fonts.chains.size()) - 1;
  fonts.chainIds[key] = id;
  return id;
}

// Only the chain's first face counts, so fallback glyphs in a line do not change its height.
FaceMetrics ChainMetrics(int chain) {
  Library& fonts = Fonts();
  FT_Face face = fonts.faces[static_cast<size_t>(fonts.chains.at(static_cast<size_t>(chain)).faces.front())]->ft;
  const float em = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
  FaceMetrics metrics;
  metrics.ascender = static_cast<float>(face->ascender) / em;
  metrics.descender = static_cast<float>(-face->descender) / em;
  // With an em of 1000, height 1000, ascender 900 and descender -300, this gives 1.2 rather than
  // 1.0, so lines do not overlap.
  metrics.lineHeight = std::max(static_cast<float>(face->height) / em, metrics.ascender + metrics.descender);
  return metrics;
}

int FaceFor(int chainId, char32_t cp, int previousFace) {
  Library& fonts = Fonts();
  Chain& chain = fonts.chains.at(static_cast<size_t>(chainId));
  auto has = [&](int face) { return FT_Get_Char_Index(fonts.faces[static_cast<size_t>(face)]->ft, cp) != 0; };
  // Comes before the memo because the answer depends on the neighbour. A mark follows its base
  // even into a face that lacks it, which keeps both in one run; a space follows only a face that
  // has it. A negative previousFace means there is none.
  if (previousFace >= 0 && (JoinsPrevious(cp) || (IsSpace(cp) && has(previousFace)))) return previousFace;
  if (auto it = chain.memo.find(cp); it != chain.memo.end()) return it->second;
  int chosen = -1;
  for (int face : chain.faces) {
    if (has(face)) {
      chosen = face;
      break;
    }
  }
  if (chosen < 0) chosen = fonts.FindCodePoint(cp, chain.bold, chain.italic);
  if (chosen < 0) chosen = chain.faces.front();
  chain.memo[cp] = chosen;
  return chosen;
}

std::string FaceFamily(int face) { return Fonts().faces.at(static_cast<size_t>(face))->family; }

// Cuts the text into runs of one face, lays them out with raqm and scales the result to ems. Needs
// a face id for each code point. A failed step clears ok and skips the later ones, so raqm_destroy
// still runs before the throw.
std::vector<ShapedGlyph> Shape(const std::u32string& text, const std::vector<int>& faces, Direction direction,
                               std::string_view language) {
  std::vector<ShapedGlyph> out;
  if (text.empty()) return out;
  Library& fonts = Fonts();
  raqm_t* rq = raqm_create();
  if (!rq) throw EngineError("text: cannot create a shaper");
  std::vector<std::pair<FT_Face, int>> used;
  bool ok = raqm_set_text(rq, reinterpret_cast<const uint32_t*>(text.data()), text.size());
  ok = ok && raqm_set_par_direction(rq, direction == Direction::RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
  const std::string lang(language);
  if (ok && !lang.empty()) raqm_set_language(rq, lang.c_str(), 0, text.size());
  for (size_t start = 0; ok && start < text.size();) {
    // Half-open ranges: faces {2, 2, 5} give 0..2 in face 2 and 2..3 in face 5.
    size_t end = start + 1;
    while (end < text.size() && faces[end] == faces[start]) ++end;
    const Face& f = *fonts.faces[static_cast<size_t>(faces[start])];
    FT_Face face = f.ft;
    // The shaper reads the active size and the glyphs as loaded: the shaping size, untransformed.
    FT_Activate_Size(f.shaping);
    FT_Set_Transform(face, nullptr, nullptr);
    ok = raqm_set_freetype_face_range(rq, face, start, end - start);
    used.emplace_back(face, faces[start]);
    start = end;
  }
  // Hinting would fit advances to the shaping size's pixel grid, yet they must serve other sizes
  // too.
  ok = ok && raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING) && raqm_layout(rq);
  size_t count = 0;
  raqm_glyph_t* glyphs = ok ? raqm_get_glyphs(rq, &count) : nullptr;
  // Positions come in 1/64 pixel at 256 pixels an em: an advance of 8192 is 8192 / 64 / 256 = 0.5
  // em.
  const float unit = 1.0f / (64.0f * SHAPING_PIXELS);
  for (size_t i = 0; glyphs && i < count; ++i) {
    const raqm_glyph_t& g = glyphs[i];
    ShapedGlyph s;
    s.glyph = g.index;
    s.face = faces[std::min<size_t>(g.cluster, text.size() - 1)];
    // Maps the FT_Face that raqm reports back to an id; each open Face has its own handle, so the
    // match is unique.
    for (auto& [ftFace, id] : used) {
      if (ftFace == g.ftface) s.face = id;
    }
    s.cluster = static_cast<int>(std::min<size_t>(g.cluster, text.size() - 1));
    s.advance = static_cast<float>(g.x_advance) * unit;
    s.offsetX = static_cast<float>(g.x_offset) * unit;
    s.offsetY = static_cast<float>(g.y_offset) * unit;
    out.push_back(s);
  }
  raqm_destroy(rq);
  if (!ok) throw EngineError("text: shaping failed");
  return out;
}

namespace {
// Characters of numbers and times: a clock or a speed makes a new string of them every frame.
constexpr std::u32string_view NUMBER_CHARS = U"0123456789:.,+-/% ";

struct LoneGlyph {
  bool single = false;  // the character shapes to exactly one glyph
  ShapedGlyph glyph;
};

// The characters and the face go in as fixed-length raw bytes after the language, so different
// inputs cannot give the same key.
std::string NumberKey(const std::string& language, int face, char32_t a, char32_t b = 0) {
  std::string key = language;
  key.push_back('|');
  key.append(reinterpret_cast<const char*>(&face), sizeof(face));
  key.append(reinterpret_cast<const char*>(&a), sizeof(a));
  key.append(reinterpret_cast<const char*>(&b), sizeof(b));
  return key;
}

// Shapes a character alone once and remembers the outcome, single or not. The reference stays
// valid as the cache grows, since unordered_map does not move its elements; PlainPair holds two at
// once.
const LoneGlyph& LoneGlyphOf(int face, char32_t cp, const std::string& language) {
  static std::unordered_map<std::string, LoneGlyph> cache;
  std::string key = NumberKey(language, face, cp);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  LoneGlyph lone;
  auto shaped = Shape(std::u32string(1, cp), {face}, Direction::LeftToRight, language);
  if (shaped.size() == 1 && shaped[0].cluster == 0) {
    lone.single = true;
    lone.glyph = shaped[0];
  }
  return cache.emplace(std::move(key), lone).first->second;
}

// Leaves out cluster, which is 1 for the second glyph of a pair but 0 for the same glyph alone.
bool SameGlyph(const ShapedGlyph& a, const ShapedGlyph& b) {
  return a.glyph == b.glyph && a.face == b.face && a.advance == b.advance && a.offsetX == b.offsetX &&
         a.offsetY == b.offsetY;
}

// Whether two neighbours in one face shape as they do alone (no kerning, no ligature).
bool PlainPair(int face, char32_t a, char32_t b, const std::string& language) {
  static std::unordered_map<std::string, bool> cache;
  std::string key = NumberKey(language, face, a, b);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const LoneGlyph& first = LoneGlyphOf(face, a, language);
  const LoneGlyph& second = LoneGlyphOf(face, b, language);
  auto shaped = Shape(std::u32string{a, b}, {face, face}, Direction::LeftToRight, language);
  const bool plain = first.single && second.single && shaped.size() == 2 && shaped[0].cluster == 0 &&
                     shaped[1].cluster == 1 && SameGlyph(shaped[0], first.glyph) && SameGlyph(shaped[1], second.glyph);
  return cache.emplace(std::move(key), plain).first->second;
}
}  // namespace

// Answers only when each character gives one glyph and each same-face pair is plain; otherwise the
// caller needs Shape. With 18 number characters, a face and language need at most 18 lone and 324
// pair shapings, after which new strings cost only lookups.
std::optional<std::vector<ShapedGlyph>> ShapeNumbers(const std::u32string& text, const std::vector<int>& faces,
                                                     Direction direction, std::string_view language) {
  if (direction != Direction::LeftToRight || text.empty() || faces.size() != text.size()) return std::nullopt;
  for (char32_t cp : text)
    if (NUMBER_CHARS.find(cp) == std::u32string_view::npos) return std::nullopt;
  const std::string lang(language);
  for (size_t i = 0; i < text.size(); ++i) {
    if (!LoneGlyphOf(faces[i], text[i], lang).single) return std::nullopt;
    // Runs of different faces are shaped apart anyway; only neighbours in one face can touch.
    if (i > 0 && faces[i] == faces[i - 1] && !PlainPair(faces[i], text[i - 1], text[i], lang)) return std::nullopt;
  }
  std::vector<ShapedGlyph> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    ShapedGlyph g = LoneGlyphOf(faces[i], text[i], lang).glyph;
    // The cached glyph has cluster 0, so the copy takes its own place in the run.
    g.cluster = static_cast<int>(i);
    out.push_back(g);
  }
  return out;
}

// A glyph that cannot be loaded, is not an outline or has no ink, such as a space, gives an empty
// bitmap rather than an error.
GlyphBitmap RenderGlyph(int faceId, uint32_t glyph, int pixelSize, float outline) {
  Library& fonts = Fonts();
  const Face& face = *fonts.faces.at(static_cast<size_t>(faceId));
  GlyphBitmap out;
  FT_Face ft = face.ft;
  FT_Activate_Size(face.drawing);
  FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize));
  FT_Matrix shear{0x10000, ITALIC_SHEAR, 0, 0x10000};
  // FT_Load_Glyph applies the transform, so it must be set before loading.
  FT_Set_Transform(ft, face.syntheticItalic ? &shear : nullptr, nullptr);
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return out;
  if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return out;
  if (face.syntheticBold) {
    // One twenty-fourth of the size in 1/64 pixels: at 48 pixels, 48 * 64 / 24 = 128, or 2 pixels.
    // Emboldening grows the outline right and up, so shifting it back by half keeps it centred.
    const FT_Pos strength = static_cast<FT_Pos>(pixelSize) * 64 / 24;
    FT_Outline_Embolden(&ft->glyph->outline, strength);
    FT_Outline_Translate(&ft->glyph->outline, -strength / 2, -strength / 2);
  }
  FT_Glyph image = nullptr;
  if (FT_Get_Glyph(ft->glyph, &image) != 0) return out;
  if (outline > 0) {
    FT_Stroker stroker = fonts.Stroker();
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    // The 0 picks the outer border, so the filled shape grows outward; the 1 frees the old glyph
    // when the new one replaces it.
    FT_Glyph_StrokeBorder(&image, stroker, 0, 1);
  }
  // On success the bitmap replaces the outline in image, and on failure the outline stays there,
  // so the FT_Done_Glyph below fits both cases.
  if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
    auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& b = bitmap->bitmap;
    if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.width > 0 && b.rows > 0) {
      out.width = static_cast<int>(b.width);
      out.height = static_cast<int>(b.rows);
      out.left = bitmap->left;
      out.top = bitmap->top;
      out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
      for (int row = 0; row < out.height; ++row) {
        // Pitch is the byte step between rows and may exceed the width, so rows are packed one by
        // one.
        const unsigned char* src = b.buffer + static_cast<ptrdiff_t>(row) * b.pitch;
        std::copy(src, src + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(row) * out.width);
      }
    }
  }
  FT_Done_Glyph(image);
  return out;
}

}  // namespace dravik::text
