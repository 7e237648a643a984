/*
 * Breaks styled text into lines, places a textured quad for each visible glyph or sprite, and
 * caches the result. A call parses the markup, looks the layout up by a key built without colours,
 * and on a miss runs a Layouter, which picks a scale, breaks lines, shapes each line and emits
 * quads. LayoutText then colours a copy of the cached quads from the freshly parsed characters,
 * while MeasureText reads the size alone. Positions are in pixels with y up and the bottom of the
 * box at 0. The two caches and the layout counter are shared by all calls without a lock, so calls
 * must not overlap across threads.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

namespace dravik {
namespace {

using text::Direction;
using text::RichChar;
using text::ShapedGlyph;

constexpr char32_t ELLIPSIS = 0x2026;
// Slack in pixels for the width and height tests, so that rounding in a sum of advances does not
// push out text that exactly fills the box.
constexpr float EPSILON = 0.01f;
constexpr size_t SHAPE_CACHE_LIMIT = 4096;
constexpr size_t LAYOUT_CACHE_LIMIT = 512;

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A); }

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t cp) {
  static constexpr std::u32string_view CLOSERS =
      U"、。，．：；！？）」』】〕〉》ー・々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ〜)]}.,!?:;%…";
  return CLOSERS.find(cp) != std::u32string_view::npos;
}
// Tested on the character before a possible break, where NoBreakBefore is tested on the one after
// it.
bool NoBreakAfter(char32_t cp) {
  static constexpr std::u32string_view OPENERS = U"（「『【〔〈《([{";
  return OPENERS.find(cp) != std::u32string_view::npos;
}

bool StrongRightToLeft(char32_t cp) {
  return (cp >= 0x590 && cp <= 0x8FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) ||
         (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}
// Digits, spaces and common punctuation count in neither direction, so they leave the decision to
// a later character. 0xD7 and 0xF7 are the multiplication and division signs, which sit among the
// Latin letters.
bool StrongLeftToRight(char32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
         (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F) ||
         (cp >= 0x1E00 && cp <= 0x1FFF) || IsCjk(cp);
}

bool IsRightToLeftLanguage(std::string_view language) {
  for (std::string_view rtl : {"ar", "he", "fa", "ur"}) {
    // The code must end after two letters or go on with a separator: "ar" and "ar-EG" match, "arn"
    // does not.
    if (language.substr(0, 2) == rtl && (language.size() == 2 || language[2] == '-' || language[2] == '_')) return true;
  }
  return false;
}

// One shown character as the layout sees it.
struct Char {
  char32_t cp = 0;
  int face = 0;
  int chain = 0;
  float size = 0;  // pixels before auto-sizing
  int sprite = -1;
  int link = -1;
  int source = 0;  // index among the shown code points (StripTags), which sprites do not count
  int rich = 0;    // index in the parsed characters, for colours
};

struct Line {
  std::vector<Char> chars;  // logical order, trailing spaces dropped
  bool endsParagraph = true;
  float size = 0;  // the largest character size, pixels before auto-sizing
};

// A bounded map that forgets the entry used longest ago, so that a string that changes every frame (a
// clock) pushes out only old entries instead of emptying the cache. A returned value stays valid until
// `limit` other keys have been added.
template <class V>
class RecentCache {
 public:
  // The limit must be at least 1, because Insert takes the last entry of the list once the size
  // has reached it.
  explicit RecentCache(size_t limit) : limit(limit) {}
  V* Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // Splicing relinks the node without moving it, so the iterators in the index, the views of its
    // key and references to its value all stay valid.
    order.splice(order.begin(), order, it->second);
    return &it->second->second;
  }
  // Call this only after Find has missed on the same key. A second insert of a key would add a
  // list node that the index does not point to.
  V& Insert(std::string key, V value) {
    if (index.size() >= limit) {
      // The index key is a view into the list node's string, so it has to be erased before the
      // node is destroyed.
      index.erase(order.back().first);
      order.pop_back();
    }
    order.emplace_front(std::move(key), std::move(value));
    // The view must be taken from the string inside the node, since the argument has been moved
    // from by now.
    index.emplace(order.front().first, order.begin());
    return order.front().second;
  }
  size_t Size() const { return index.size(); }

 private:
  size_t limit;
  std::list<std::pair<std::string, V>> order;  // most recently used first
  std::unordered_map<std::string_view, typename std::list<std::pair<std::string, V>>::iterator> index;
};

// Shaped runs, keyed by their code points, faces, direction and language; sizes scale them.
RecentCache<std::vector<ShapedGlyph>>& ShapeCache() {
  static RecentCache<std::vector<ShapedGlyph>> cache(SHAPE_CACHE_LIMIT);
  return cache;
}

template <class T>
void AppendBytes(std::string& key, const T& value) {
  // A pointer goes in by its value: the key tells textures apart by identity.
  key.append(reinterpret_cast<const char*>(&value), sizeof(value));  // NOLINT(bugprone-sizeof-expression)
}

// Returns glyphs whose advances and offsets are still to be multiplied by the character size, so
// every step of the auto-size search can reuse one shaped run. Clusters count from `begin`, not
// from the start of `chars`. The result lives in the cache: read it at once instead of keeping the
// reference.
const std::vector<ShapedGlyph>& ShapeChars(const std::vector<Char>& chars, size_t begin, size_t end,
                                           Direction direction, const std::string& language) {
  std::string key;
  // Eight bytes for each character, four for the code point and four for the face, and two more
  // for the direction letter and the separator.
  key.reserve((end - begin) * 8 + language.size() + 2);
  key.push_back(direction == Direction::RightToLeft ? 'r' : 'l');
  key += language;
  key.push_back('|');
  std::u32string text;
  std::vector<int> faces;
  for (size_t i = begin; i < end; ++i) {
    // A tab is shaped as a space and so gets a space's width; the key holds the replaced
    // character, so both share an entry.
    const char32_t cp = chars[i].cp == '\t' ? U' ' : chars[i].cp;
    text.push_back(cp);
    faces.push_back(chars[i].face);
    AppendBytes(key, cp);
    AppendBytes(key, chars[i].face);
  }
  auto& cache = ShapeCache();
  if (auto* found = cache.Find(key)) return *found;
  if (auto numbers = text::ShapeNumbers(text, faces, direction, language))
    return cache.Insert(std::move(key), std::move(*numbers));
  return cache.Insert(std::move(key), text::Shape(text, faces, direction, language));
}

// Limits how many sizes of a glyph the atlas has to draw. Sizes from 4 to 64 round to whole
// pixels; larger ones go to the nearest multiple of 8, up to 160. So 70 gives 72 and 200 gives
// 160, and Emit scales the quad by the remaining ratio.
int SizeBucket(float pixels) {
  const int rounded = static_cast<int>(std::lround(pixels));
  if (rounded <= 64) return std::max(rounded, 4);
  return std::min((rounded + 4) / 8 * 8, 160);
}

// Makes one layout: construct it, call Run once, then read the public members. Run appends to
// quadChars, fillChars and linkPieces without clearing them, so a second call would mix two
// layouts. The style is held by reference and must outlive the object.
class Layouter {
 public:
  Layouter(const text::RichText& rich, const TextStyle& style, Vec2 box) : style(style), box(box) {
    chains[0] = text::FontChain(style.font, style.language, false, false);
    metrics = text::ChainMetrics(chains[0]);
    int previous = -1;
    int source = 0;
    int index = 0;
    for (const RichChar& r : rich.chars) {
      Char c;
      c.cp = r.cp;
      c.chain = Chain(r.bold, r.italic);
      c.size = r.size;
      c.sprite = r.sprite;
      c.link = r.link;
      c.rich = index++;
      // A sprite gets the index of the next shown code point without using it up. In "a", sprite,
      // "b" the indices are 0, 1 and 1.
      c.source = r.sprite >= 0 ? source : source++;
      if (c.cp == '\n') {
        // A new paragraph picks its faces afresh. The newline itself keeps face 0, which is never
        // shaped because paragraphs end before it.
        previous = -1;
      } else if (c.sprite >= 0) {
        // A sprite still goes through the shaper, so it needs a face. Borrowing its neighbour's,
        // and leaving `previous` alone, keeps the choice for the text after it as if the sprite
        // were not there.
        c.face = previous >= 0 ? previous : text::FaceFor(c.chain, ' ', -1);
      } else {
        c.face = text::FaceFor(c.chain, c.cp, previous);
        previous = c.face;
      }
      chars.push_back(c);
    }
  }

  TextLayout Run() {
    float scale = 1;
    // Auto-sizing needs a box limit on at least one side, and a positive style size because the
    // scale is a ratio to it. Size tags are multiplied by the same scale, so they keep their
    // proportion to the rest.
    if (style.autoSize && style.size > 0 && (box.x > 0 || box.y > 0)) {
      const float low = std::max(1.0f, std::min(style.minSize, style.maxSize));
      const float high = std::max(low, style.maxSize);
      float lo = low, hi = high;
      if (Fits(high / style.size)) {
        lo = high;
      } else {
        // Bisection: `lo` is either the minimum or a size that fitted, and `hi` is one that did
        // not. From 10 to 40 the gap falls below 0.05 after ten halvings. If nothing fits, the
        // result stays near the minimum and Place deals with the overflow.
        for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
          const float mid = (lo + hi) / 2;
          (Fits(mid / style.size) ? lo : hi) = mid;
        }
      }
      scale = lo / style.size;
    }
    return Place(scale);
  }

 private:
  int Chain(bool bold, bool italic) {
    // Bit 0 is bold and bit 1 italic, so bold italic is slot 3. A slot is looked up on first use;
    // -1 marks one not yet asked for.
    const int index = (bold ? 1 : 0) | (italic ? 2 : 0);
    if (chains[index] < 0) chains[index] = text::FontChain(style.font, style.language, bold, italic);
    return chains[index];
  }

  // Sprites are squares as tall as the font's ascender at the character's size, so they sit on the
  // baseline like a capital.
  float SpriteWidth(const Char& c, float scale) const { return metrics.ascender * c.size * scale; }

  // Logical advances of each character of a paragraph, in pixels.
  std::vector<float> Advances(size_t begin, size_t end, Direction direction, float scale) const {
    std::vector<float> advances(end - begin, 0.0f);
    for (const ShapedGlyph& g : ShapeChars(chars, begin, end, direction, style.language)) {
      // Several glyphs can belong to one character and are summed. A ligature puts its whole
      // advance on the character its cluster names, and the others in it stay at 0.
      advances[static_cast<size_t>(g.cluster)] += g.advance;
    }
    for (size_t i = begin; i < end; ++i) {
      float& a = advances[i - begin];
      const Char& c = chars[i];
      a = c.sprite >= 0 ? SpriteWidth(c, scale) : a * c.size * scale;
      // Characters with no advance of their own, such as combining marks, get no letter spacing.
      // ShapeLine follows the same rule, so measured and placed widths agree.
      if (a > 0) a += style.letterSpacing;
    }
    return advances;
  }

  // The first strongly directional character decides for the whole paragraph. Text without one,
  // such as "123", follows the language.
  Direction ParagraphDirection(size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i) {
      if (StrongRightToLeft(chars[i].cp)) return Direction::RightToLeft;
      if (StrongLeftToRight(chars[i].cp)) return Direction::LeftToRight;
    }
    return IsRightToLeftLanguage(style.language) ? Direction::RightToLeft : Direction::LeftToRight;
  }

  // Needs i >= 1. In a run of spaces the break comes after the last one, so the spaces stay at the
  // end of the upper line, where they are trimmed.
  bool CanBreakBefore(size_t i) const {
    const char32_t before = chars[i - 1].cp, at = chars[i].cp;
    if (IsSpace(at)) return false;
    if (IsSpace(before)) return true;
    if (before == '-' || before == 0x2014 || before == 0x2013) return true;
    return (IsCjk(before) || IsCjk(at)) && !NoBreakBefore(at) && !NoBreakAfter(before);
  }

  // `end` is the index of the closing newline, or the number of characters for the last paragraph;
  // LineSize relies on this.
  struct Paragraph {
    size_t begin = 0, end = 0;
    Direction direction = Direction::LeftToRight;
  };

  struct Broken {
    std::vector<std::pair<Paragraph, std::pair<size_t, size_t>>> lines;  // paragraph, [begin, end)
    std::vector<float> widths;
    bool splitWord = false;  // a word was wider than the box
  };

  // Fills each line greedily and goes back to the last allowed break when a character does not
  // fit. There is always at least one line: empty text gives one empty line, and a trailing
  // newline adds another. With wrapping off or no box width, only newlines break.
  Broken BreakLines(float scale) const {
    Broken out;
    const float wrapWidth = style.wrap && box.x > 0 ? box.x : 0;
    size_t start = 0;
    while (true) {
      size_t stop = start;
      while (stop < chars.size() && chars[stop].cp != '\n') ++stop;
      Paragraph paragraph{start, stop, ParagraphDirection(start, stop)};
      const std::vector<float> advances = Advances(start, stop, paragraph.direction, scale);
      size_t lineStart = start;
      size_t lastBreak = 0;
      float width = 0;
      // Trailing spaces count neither in the range nor in the width, so they do not disturb
      // alignment or the fit tests.
      auto emit = [&](size_t end) {
        size_t visibleEnd = end;
        while (visibleEnd > lineStart && IsSpace(chars[visibleEnd - 1].cp)) --visibleEnd;
        float visible = 0;
        for (size_t k = lineStart; k < visibleEnd; ++k) visible += advances[k - start];
        out.lines.push_back({paragraph, {lineStart, visibleEnd}});
        out.widths.push_back(visible);
      };
      for (size_t i = start; i < stop; ++i) {
        const float advance = advances[i - start];
        if (i > lineStart && CanBreakBefore(i)) lastBreak = i;
        // A space never starts a wrap; it hangs over the edge and is trimmed. The test i >
        // lineStart keeps one character on each line even if it is wider than the box, so the loop
        // moves on.
        if (wrapWidth > 0 && i > lineStart && !IsSpace(chars[i].cp) && width + advance > wrapWidth + EPSILON) {
          const size_t at = lastBreak > lineStart ? lastBreak : i;
          if (at == i && lastBreak <= lineStart) out.splitWord = true;
          emit(at);
          lineStart = at;
          lastBreak = 0;
          width = 0;
          // The characters between the break and i move down to the new line, so their width is
          // added again. With 10-pixel characters and a 50-pixel box, "aaa bbb" overflows at the
          // second b: the line ends before the first b with a visible width of 30, and the new one
          // starts with width 10.
          for (size_t k = lineStart; k < i; ++k) width += advances[k - start];
        }
        width += advance;
      }
      emit(stop);
      if (stop >= chars.size()) break;
      start = stop + 1;
    }
    return out;
  }

  float LineSize(size_t begin, size_t end, size_t paragraphEnd) const {
    float size = 0;
    for (size_t i = begin; i < end; ++i) size = std::max(size, chars[i].size);
    // An empty line takes the size of the newline that ends it, so a blank line inside a size tag
    // has that tag's height. The last paragraph has no newline and falls back to the style.
    if (size <= 0) size = paragraphEnd < chars.size() ? chars[paragraphEnd].size : style.size;
    return size > 0 ? size : style.size;
  }

  float LineHeight(float size, float scale) const { return metrics.lineHeight * size * scale * style.lineSpacing; }
  float NaturalHeight(float size, float scale) const { return metrics.lineHeight * size * scale; }

  // Line spacing applies between lines, so the last counted line adds its natural height. Three
  // lines of natural height 24 with spacing 1.5 take 36 + 36 + 24 = 96.
  float TextHeight(const Broken& broken, float scale, size_t count) const {
    float height = 0;
    for (size_t i = 0; i < count; ++i) {
      const auto& [paragraph, range] = broken.lines[i];
      const float size = LineSize(range.first, range.second, paragraph.end);
      height += i + 1 == count ? NaturalHeight(size, scale) : LineHeight(size, scale);
    }
    return height;
  }

  // A split word counts as not fitting, so auto-sizing shrinks the text before it cuts a word in
  // two. A box side of 0 sets no limit.
  bool Fits(float scale) const {
    const Broken broken = BreakLines(scale);
    if (broken.splitWord) return false;
    if (box.y > 0 && TextHeight(broken, scale, broken.lines.size()) > box.y + EPSILON) return false;
    if (box.x > 0) {
      for (float w : broken.widths) {
        if (w > box.x + EPSILON) return false;
      }
    }
    return true;
  }

  // Lines are first shaped and given baselines, then turned into quads, because without a box
  // width the alignment needs the widest of them.
  TextLayout Place(float scale) {
    TextLayout layout;
    layout.usedSize = style.size * scale;
    Broken broken = BreakLines(scale);
    size_t count = broken.lines.size();
    // Lines past the bottom of the box are dropped only when the cut is marked with an ellipsis.
    if (box.y > 0 && TextHeight(broken, scale, count) > box.y + EPSILON) {
      layout.truncated = true;
      if (style.ellipsis) {
        while (count > 1 && TextHeight(broken, scale, count) > box.y + EPSILON) --count;
      }
    }
    const float height = TextHeight(broken, scale, count);
    const float boxHeight = box.y > 0 ? box.y : height;
    // The y of the top edge of the first line. With a box of 100 and text 40 high, middle
    // alignment gives 70, so the text covers 70 down to 30.
    float top = style.verticalAlign == VAlign::Top      ? boxHeight
                : style.verticalAlign == VAlign::Middle ? (boxHeight + height) / 2
                                                        : height;
    std::vector<PlacedLine> placed;
    float widest = 0;
    for (size_t i = 0; i < count; ++i) {
      const auto& [paragraph, range] = broken.lines[i];
      Line line;
      line.size = LineSize(range.first, range.second, paragraph.end);
      // Paragraphs have distinct start indices, so a following line with a different start means
      // this one is the last of its paragraph. Such a line is not justified.
      line.endsParagraph = i + 1 >= broken.lines.size() || broken.lines[i + 1].first.begin != paragraph.begin;
      line.chars.assign(chars.begin() + static_cast<ptrdiff_t>(range.first),
                        chars.begin() + static_cast<ptrdiff_t>(range.second));
      const bool cutBelow = i + 1 == count && count < broken.lines.size();
      const bool tooWide = box.x > 0 && broken.widths[i] > box.x + EPSILON;
      if (tooWide) layout.truncated = true;
      if (style.ellipsis && (cutBelow || tooWide)) AddEllipsis(line, paragraph.direction, scale);
      // The tallest character sets the ascent for the whole line, so mixed sizes share one
      // baseline.
      const float ascent = metrics.ascender * line.size * scale;
      PlacedLine p = ShapeLine(line, paragraph.direction, scale);
      p.baseline = top - ascent;
      p.ascent = ascent;
      p.descent = metrics.descender * line.size * scale;
      p.justify = style.align == HAlign::Justified && !line.endsParagraph;
      widest = std::max(widest, p.width);
      placed.push_back(std::move(p));
      top -= LineHeight(line.size, scale);
    }
    const float boxWidth = box.x > 0 ? box.x : widest;
    std::vector<GlyphQuad> fills;
    for (PlacedLine& p : placed) Emit(p, boxWidth, scale, layout, fills);
    outlineCount = layout.quads.size();
    // Outlines were emitted straight into the layout and fills held back, so every fill is drawn
    // over every outline, including a neighbour's. The character list is joined in the same order
    // to stay parallel to the quads.
    layout.quads.insert(layout.quads.end(), fills.begin(), fills.end());
    quadChars.insert(quadChars.end(), fillChars.begin(), fillChars.end());
    layout.size = Vec2(widest, height);
    layout.lineCount = static_cast<int>(count);
    return layout;
  }

  // Cuts a line so that it and "…" fit the box, and adds the "…".
  void AddEllipsis(Line& line, Direction direction, float scale) {
    Char mark = line.chars.empty() ? Char{} : line.chars.back();
    if (line.chars.empty()) {
      mark.chain = chains[0];
      mark.size = style.size;
    }
    mark.cp = ELLIPSIS;
    mark.sprite = -1;
    mark.link = -1;
    // The mark copies the last character's style but needs its own face, as the copied one may
    // have no ellipsis.
    mark.face = text::FaceFor(mark.chain, ELLIPSIS, -1);
    if (box.x > 0) {
      std::vector<Char> probe = {mark};
      float markWidth = 0;
      for (const ShapedGlyph& g : ShapeChars(probe, 0, 1, direction, style.language)) markWidth += g.advance;
      markWidth = markWidth * mark.size * scale + style.letterSpacing;
      std::vector<Char> saved = std::move(line.chars);
      line.chars.clear();
      // Advances of the whole line are shaped once; keep characters while they fit.
      std::vector<float> advances(saved.size(), 0.0f);
      for (const ShapedGlyph& g : ShapeChars(saved, 0, saved.size(), direction, style.language)) {
        advances[static_cast<size_t>(g.cluster)] += g.advance;
      }
      // Starts with the mark's width so that its room is reserved. If not even the first character
      // fits beside it, the line is the mark alone.
      float width = markWidth;
      for (size_t k = 0; k < saved.size(); ++k) {
        float a = saved[k].sprite >= 0 ? SpriteWidth(saved[k], scale) : advances[k] * saved[k].size * scale;
        if (a > 0) a += style.letterSpacing;
        if (width + a > box.x + EPSILON) break;
        width += a;
        line.chars.push_back(saved[k]);
      }
      while (!line.chars.empty() && IsSpace(line.chars.back().cp)) line.chars.pop_back();
    }
    if (!line.chars.empty()) {
      // Taken after the cut, so the mark gets the colour and source index of the last character
      // kept, not of one that was dropped.
      mark.source = line.chars.back().source;
      mark.rich = line.chars.back().rich;
    }
    line.chars.push_back(mark);
  }

  struct PlacedGlyph {
    ShapedGlyph glyph;
    float advance = 0;  // pixels, letter spacing included
    int index = 0;      // in the line's characters
  };
  struct PlacedLine {
    std::vector<PlacedGlyph> glyphs;
    std::vector<Char> chars;
    float width = 0, baseline = 0, ascent = 0, descent = 0;
    bool justify = false;
    Direction direction = Direction::LeftToRight;
  };

  // Shapes the line on its own instead of reusing the paragraph's glyphs, because a break or an
  // ellipsis changes which characters are neighbours. The glyphs stay in the shaper's order, which
  // Emit walks from left to right.
  PlacedLine ShapeLine(const Line& line, Direction direction, float scale) const {
    PlacedLine out;
    out.chars = line.chars;
    out.direction = direction;
    const auto& shaped = ShapeChars(line.chars, 0, line.chars.size(), direction, style.language);
    std::vector<bool> spaced(line.chars.size(), false);
    for (const ShapedGlyph& g : shaped) {
      const auto index = static_cast<size_t>(g.cluster);
      const Char& c = line.chars[index];
      PlacedGlyph p{g, 0, g.cluster};
      if (c.sprite >= 0) {
        // A sprite's glyph is a stand-in: one square, however many glyphs the shaper made.
        p.advance = spaced[index] ? 0 : SpriteWidth(c, scale) + style.letterSpacing;
      } else {
        p.advance = g.advance * c.size * scale;
        // Spacing goes on the first glyph with an advance, once for each character, however many
        // glyphs it has.
        if (p.advance > 0 && !spaced[index]) p.advance += style.letterSpacing;
      }
      if (p.advance > 0) spaced[index] = true;
      out.width += p.advance;
      out.glyphs.push_back(p);
    }
    return out;
  }

  // Walks the glyphs with a pen at x, appending outline quads to the layout and fill and sprite
  // quads to `fills`. Each push is paired with one of the character's index, which later gives the
  // quad its colour.
  void Emit(const PlacedLine& line, float boxWidth, float scale, TextLayout& layout, std::vector<GlyphQuad>& fills) {
    float x = 0;
    float gap = 0;
    const float room = boxWidth - line.width;
    if (line.justify && room > 0) {
      int spaces = 0;
      for (const PlacedGlyph& g : line.glyphs) spaces += IsSpace(line.chars[static_cast<size_t>(g.index)].cp) ? 1 : 0;
      // A box of 200 and a line of 170 with three spaces widen each space by 10.
      if (spaces > 0) gap = room / static_cast<float>(spaces);
    } else if (style.align == HAlign::Center) {
      x = room / 2;
    } else if (style.align == HAlign::Right) {
      x = room;
    } else if (line.direction == Direction::RightToLeft) {
      // Left is the start side: a right-to-left paragraph's lines (and a justified one's last line)
      // start at the right edge.
      x = room;
    }
    std::vector<std::pair<int, std::pair<Vec2, Vec2>>> linkBoxes;
    for (const PlacedGlyph& g : line.glyphs) {
      const Char& c = line.chars[static_cast<size_t>(g.index)];
      const float size = c.size * scale;
      const bool space = IsSpace(c.cp);
      if (c.sprite >= 0 && g.advance > 0 && style.sprites && style.sprites->texture) {
        const SpriteSheet& sheet = *style.sprites;
        const int columns = std::max(1, sheet.columns), rows = std::max(1, sheet.rows);
        const int column = c.sprite % columns, row = c.sprite / columns;
        GlyphQuad q;
        const float side = SpriteWidth(c, scale);
        q.min = Vec2(x, line.baseline);
        q.max = q.min + Vec2(side);
        // Cells are numbered from the top left while v grows upward. In a sheet of 4 columns and 2
        // rows, index 5 is column 1, row 1: u from 0.25 to 0.5 and v from 0 to 0.5.
        q.uvMin = Vec2(static_cast<float>(column) / columns, 1.0f - static_cast<float>(row + 1) / rows);
        q.uvMax = Vec2(static_cast<float>(column + 1) / columns, 1.0f - static_cast<float>(row) / rows);
        q.texture = sheet.texture;
        q.isSprite = true;
        q.sourceIndex = c.source;
        fills.push_back(q);
        fillChars.push_back(c.rich);
      } else if (c.sprite < 0 && !space) {
        const int bucket = SizeBucket(size);
        // Brings the bitmap from its bucket size to the wanted one: size 70 is drawn from bucket
        // 72 at about 0.97.
        const float k = size / static_cast<float>(bucket);
        const Vec2 pen(x + g.glyph.offsetX * size, line.baseline + g.glyph.offsetY * size);
        auto quad = [&](const text::AtlasGlyph& a) {
          GlyphQuad q;
          q.min = pen + a.offset * k;
          q.max = q.min + a.size * k;
          q.uvMin = a.uvMin;
          q.uvMax = a.uvMax;
          q.texture = a.page;
          q.sourceIndex = c.source;
          return q;
        };
        const text::AtlasGlyph& fill = text::GetAtlasGlyph(g.glyph.face, g.glyph.glyph, bucket, 0);
        if (fill.page) {
          fills.push_back(quad(fill));
          fillChars.push_back(c.rich);
        }
        if (style.outlineWidth > 0) {
          const text::AtlasGlyph& ring =
              text::GetAtlasGlyph(g.glyph.face, g.glyph.glyph, bucket, style.outlineWidth / k);
          if (ring.page) {
            layout.quads.push_back(quad(ring));
            quadChars.push_back(c.rich);
          }
        }
      }
      float advance = g.advance + (space ? gap : 0);
      if (c.link >= 0 && advance > 0) {
        // The box has the full height of the line and includes justified gaps, so a link has no
        // holes between its words. Each link gets one box on a line, grown to cover all its glyphs
        // there.
        const Vec2 lo(x, line.baseline - line.descent), hi(x + advance, line.baseline + line.ascent);
        auto it = std::find_if(linkBoxes.begin(), linkBoxes.end(), [&](auto& b) { return b.first == c.link; });
        if (it == linkBoxes.end()) {
          linkBoxes.push_back({c.link, {lo, hi}});
        } else {
          it->second.first = glm::min(it->second.first, lo);
          it->second.second = glm::max(it->second.second, hi);
        }
      }
      x += advance;
    }
    for (auto& [link, b] : linkBoxes) linkPieces.push_back({link, b});
  }

 public:
  std::vector<std::pair<int, std::pair<Vec2, Vec2>>> linkPieces;
  size_t outlineCount = 0;
  std::vector<int> quadChars;  // the parsed character of each quad

 private:
  std::vector<int> fillChars;

 private:
  const TextStyle& style;
  Vec2 box;
  int chains[4] = {-1, -1, -1, -1};
  text::FaceMetrics metrics;
  std::vector<Char> chars;
};

// Everything that moves glyphs, so that a change of colour alone (the typewriter) reuses a layout.
std::string LayoutKey(const text::RichText& rich, const TextStyle& style, Vec2 box) {
  std::string key;
  key.reserve(rich.chars.size() * 12 + style.font.size() + style.language.size() + 96);
  key += style.font;
  key.push_back('|');
  key += style.language;
  key.push_back('|');
  // Floats go in as raw bytes, so sizes that differ in the last bit are different entries.
  const float numbers[] = {
      style.size, style.lineSpacing, style.letterSpacing, style.minSize, style.maxSize, style.outlineWidth, box.x,
      box.y};
  key.append(reinterpret_cast<const char*>(numbers), sizeof(numbers));
  const char flags[] = {static_cast<char>(style.weight),  static_cast<char>(style.italic),
                        static_cast<char>(style.align),   static_cast<char>(style.verticalAlign),
                        static_cast<char>(style.wrap),    static_cast<char>(style.autoSize),
                        static_cast<char>(style.ellipsis)};
  key.append(flags, sizeof(flags));
  // Cached sprite quads hold the sheet's texture, so its address stays unique while cached.
  AppendBytes(key, style.sprites ? style.sprites->texture.get() : nullptr);
  AppendBytes(key, style.sprites ? style.sprites->columns : 0);
  AppendBytes(key, style.sprites ? style.sprites->rows : 0);
  for (const RichChar& c : rich.chars) {
    AppendBytes(key, c.cp);
    AppendBytes(key, c.size);
    const int16_t extras[] = {static_cast<int16_t>((c.bold ? 1 : 0) | (c.italic ? 2 : 0)),
                              static_cast<int16_t>(c.sprite), static_cast<int16_t>(c.link)};
    key.append(reinterpret_cast<const char*>(extras), sizeof(extras));
  }
  return key;
}

// `isOutline` and `chars` run parallel to the layout's quads, and LayoutText reads all three with
// one index.
struct CachedLayout {
  TextLayout layout;  // colours unset
  std::vector<uint8_t> isOutline;
  std::vector<int> chars;  // the parsed character of each quad
};

// Counts cache misses, whether they come from drawing or measuring.
uint64_t layoutsMade = 0;

RecentCache<CachedLayout>& LayoutCache() {
  static RecentCache<CachedLayout> cache(LAYOUT_CACHE_LIMIT);
  return cache;
}

text::RichText Parse(std::string_view utf8, const TextStyle& style) {
  text::RichDefaults defaults;
  defaults.color = style.color;
  defaults.bold = style.weight == FontWeight::Bold;
  defaults.italic = style.italic;
  // Keeps a zero or negative style size from giving characters no height.
  defaults.size = std::max(style.size, 1.0f);
  // Without a sheet texture the count stays 0, so the parser drops sprite tags and they take no
  // space.
  if (style.sprites && style.sprites->texture) {
    defaults.spriteCount = std::max(1, style.sprites->columns) * std::max(1, style.sprites->rows);
  }
  return text::ParseRichText(utf8, defaults, style.richText);
}

const CachedLayout& CachedLayoutOf(const text::RichText& rich, const TextStyle& style, Vec2 box) {
  std::string key = LayoutKey(rich, style, box);
  auto& cache = LayoutCache();
  if (auto* found = cache.Find(key)) return *found;
  {
    ++layoutsMade;
    Layouter layouter(rich, style, box);
    CachedLayout entry;
    entry.layout = layouter.Run();
    // Outline quads come first, beneath the fills.
    entry.isOutline.assign(entry.layout.quads.size(), 0);
    std::fill_n(entry.isOutline.begin(), layouter.outlineCount, 1);
    entry.chars = std::move(layouter.quadChars);
    for (auto& [link, b] : layouter.linkPieces) {
      const auto& id = rich.links[static_cast<size_t>(link)];
      // Tags with the same id share one TextLink, and a link wrapped over two lines has a box for
      // each.
      auto found = std::find_if(entry.layout.links.begin(), entry.layout.links.end(),
                                [&](const TextLink& l) { return l.id == id; });
      if (found == entry.layout.links.end()) {
        entry.layout.links.push_back(TextLink{id, {}});
        found = entry.layout.links.end() - 1;
      }
      found->boxes.push_back(b);
    }
    return cache.Insert(std::move(key), std::move(entry));
  }
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, Vec2 box) {
  const text::RichText rich = Parse(utf8, style);
  const CachedLayout& cached = CachedLayoutOf(rich, style, box);
  // A copy, because the cached quads must stay uncoloured for the next caller with the same
  // layout.
  TextLayout out = cached.layout;
  for (size_t i = 0; i < out.quads.size(); ++i) {
    GlyphQuad& q = out.quads[i];
    const auto index = static_cast<size_t>(cached.chars[i]);
    // The index is into this call's characters, not those the layout was made from, so text whose
    // colours alone have changed gets its new ones.
    const Color color = index < rich.chars.size() ? rich.chars[index].color : style.color;
    if (cached.isOutline[i]) {
      // Outlines and sprites fade with their character: an outline alpha of 0.5 on a character of
      // alpha 0.5 gives 0.25.
      q.color = style.outlineColor.WithAlpha(style.outlineColor.a * color.a);
    } else if (q.isSprite) {
      q.color = Color::White().WithAlpha(color.a);
    } else {
      q.color = color;
    }
  }
  return out;
}

// Measures at the style's own size, with no height limit and nothing cut. The width counts as a
// limit only with wrapping on and a positive value; otherwise only newlines break the text.
Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  TextStyle natural = style;
  natural.autoSize = false;
  natural.ellipsis = false;
  natural.outlineWidth = 0;
  // Only the size: the cached layout's quads are not copied out.
  return CachedLayoutOf(Parse(utf8, natural), natural, Vec2(style.wrap && maxWidth > 0 ? maxWidth : 0, 0)).layout.size;
}

uint64_t TextLayoutsMade() { return layoutsMade; }

// Edges count as inside, and where boxes touch the first link in the list wins. The pointer leads
// into `layout`, so it is valid no longer than that layout's links.
const TextLink* LinkAt(const TextLayout& layout, Vec2 point) {
  for (const TextLink& link : layout.links) {
    for (const auto& [lo, hi] : link.boxes) {
      if (point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y) return &link;
    }
  }
  return nullptr;
}

// Counts the raw text: tags are included and "\r\n" counts as two, unlike in StripTags.
size_t CountCodePoints(std::string_view utf8) {
  size_t count = 0;
  for (size_t pos = 0; pos < utf8.size(); ++count) text::NextCodePoint(utf8, pos);
  return count;
}

std::string StripTags(std::string_view utf8) {
  // The default sprite count is 0, so sprite tags leave nothing behind and the code points line up
  // with GlyphQuad::sourceIndex for rich text.
  const text::RichText rich = text::ParseRichText(utf8, text::RichDefaults{}, true);
  std::string out;
  out.reserve(utf8.size());
  for (const RichChar& c : rich.chars) text::AppendUtf8(out, c.cp);
  return out;
}

}  // namespace dravik
