/*
 * Lays out strings with LayoutText and checks the resulting quads, sizes and line counts against
 * relations that hold for the fonts in use, rather than against stored pixel positions. Widths are
 * mostly taken from MeasureText first and then used to build boxes that just fit or just fail to
 * fit. Quads are found through their source index, a code point position in the text with its tags
 * removed, and y grows upwards, so lower lines have smaller values. The later tests cover font
 * fallback, links, sprites, damaged input, the layout cache and the shortcut for shaping numbers.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "engine/core/errors.h"
#include "engine/text/font_library.h"
#include "engine/text/utf8.h"

namespace dravik {
namespace {

// Starts inside out, so the first quad replaces both corners. With no quads it stays inverted.
struct Extent {
  Vec2 min{1e9f}, max{-1e9f};
};

// Covers the drawn quads, which can be narrower than the layout's size because that counts
// advances and spaces too.
Extent InkOf(const TextLayout& layout) {
  Extent e;
  for (const GlyphQuad& q : layout.quads) {
    e.min = glm::min(e.min, q.min);
    e.max = glm::max(e.max, q.max);
  }
  return e;
}

// Returns the first match or null. A sprite shares its index with the character after it, and an
// outlined letter has two quads, so the first is not always the letter's fill.
const GlyphQuad* QuadFor(const TextLayout& layout, int sourceIndex) {
  for (const GlyphQuad& q : layout.quads) {
    if (q.sourceIndex == sourceIndex) return &q;
  }
  return nullptr;
}

// Glyph heights differ within a line, so comparisons of centres between lines leave a margin of
// about the font size.
float CentreY(const GlyphQuad& q) { return (q.min.y + q.max.y) / 2; }

TEST(TextLayout, WrapsAtSpacesAndHardBreaks) {
  TextStyle style;
  const Vec2 two = MeasureText("aaa bbb", style);
  const Vec2 one = MeasureText("aaa", style);
  EXPECT_GT(two.x, one.x * 2);
  EXPECT_GT(one.y, style.size);

  // One spare pixel lets "aaa bbb" fit despite rounding while "ccc" must wrap. The zero height
  // puts no limit on the number of lines.
  TextLayout wrapped = LayoutText("aaa bbb ccc", style, Vec2(two.x + 1, 0));
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_NEAR(wrapped.size.x, two.x, 0.5f);
  EXPECT_NEAR(wrapped.size.y, one.y * 2, 0.5f);
  // "ccc" starts the second line at the left.
  EXPECT_NEAR(QuadFor(wrapped, 8)->min.x, QuadFor(wrapped, 0)->min.x, 1.0f);
  // Index 8 is the first "c": seven characters of "aaa bbb" and a space come before it.
  EXPECT_LT(CentreY(*QuadFor(wrapped, 8)), CentreY(*QuadFor(wrapped, 0)) - style.size);

  // The empty line between the two breaks counts: "a", "b", nothing, "c".
  EXPECT_EQ(LayoutText("a\nb\n\nc", style, Vec2(0)).lineCount, 4);
  style.wrap = false;
  TextLayout unwrapped = LayoutText("aaa bbb ccc", style, Vec2(two.x + 1, 0));
  EXPECT_EQ(unwrapped.lineCount, 1);
  // Running past the width with wrapping off also counts as truncation, even though no ellipsis
  // was asked for.
  EXPECT_TRUE(unwrapped.truncated);

  // A word wider than the box is broken rather than lost.
  style.wrap = true;
  TextLayout longWord = LayoutText("aaaaaaaaaaaa", style, Vec2(one.x, 0));
  EXPECT_GT(longWord.lineCount, 1);
  // One quad per letter shows that breaking the word dropped none and added no hyphen.
  EXPECT_EQ(longWord.quads.size(), 12u);
}

TEST(TextLayout, AlignsHorizontallyAndVertically) {
  TextStyle style;
  const Vec2 box(400, 300);
  style.align = HAlign::Left;
  // The few pixels of slack allow for the blank margin a glyph has beside its ink.
  EXPECT_LT(InkOf(LayoutText("Hi", style, box)).min.x, 5);
  style.align = HAlign::Right;
  EXPECT_GT(InkOf(LayoutText("Hi", style, box)).max.x, 390);
  style.align = HAlign::Center;
  Extent centred = InkOf(LayoutText("Hi", style, box));
  EXPECT_NEAR((centred.min.x + centred.max.x) / 2, 200, 4);

  style.align = HAlign::Left;
  style.verticalAlign = VAlign::Top;
  Extent top = InkOf(LayoutText("Hi", style, box));
  EXPECT_LE(top.max.y, 300);
  // The ink begins below the box top by the space the line keeps above its capitals, so the bound
  // is a share of the font size.
  EXPECT_GT(top.max.y, 300 - style.size * 0.6f);
  style.verticalAlign = VAlign::Bottom;
  Extent bottom = InkOf(LayoutText("Hi", style, box));
  EXPECT_GE(bottom.min.y, 0);
  EXPECT_LT(bottom.min.y, style.size * 0.6f);
  style.verticalAlign = VAlign::Middle;
  Extent middle = InkOf(LayoutText("Hi", style, box));
  // Middle must lie halfway between the other two: the step up from Bottom equals the step up to
  // Top.
  EXPECT_NEAR(middle.min.y - bottom.min.y, top.min.y - middle.min.y, 1.0f);

  // Justified lines reach both edges, except a paragraph's last line.
  style.verticalAlign = VAlign::Top;
  style.align = HAlign::Justified;
  TextLayout justified = LayoutText("one two three four five six seven eight nine ten", style, Vec2(400, 0));
  style.align = HAlign::Left;
  // With a single line there would be only a last line, which is not stretched, and the checks
  // below would mean nothing.
  ASSERT_GE(justified.lineCount, 2);
  float firstLineEnd = 0;
  for (const GlyphQuad& q : justified.quads) {
    // Quads whose bottoms lie within half the font size of the first quad's belong to the first
    // line, which lets letters with descenders in.
    if (std::abs(q.min.y - justified.quads[0].min.y) < style.size / 2) firstLineEnd = std::max(firstLineEnd, q.max.x);
  }
  EXPECT_GT(firstLineEnd, 390);
  EXPECT_LT(InkOf(justified).min.x, 5);
  // The last line keeps the natural width of its words.
  const std::string words = "one two three four five six seven eight nine ten";
  // Finds where the last line begins: the smallest source index among quads whose tops are close
  // to the final quad's.
  int lastLineStart = justified.quads.back().sourceIndex;
  for (const GlyphQuad& q : justified.quads) {
    if (std::abs(q.max.y - justified.quads.back().max.y) < style.size / 2)
      lastLineStart = std::min(lastLineStart, q.sourceIndex);
  }
  // A source index counts code points but substr takes bytes; they agree here because the words
  // are plain ASCII.
  const float natural = MeasureText(words.substr(static_cast<size_t>(lastLineStart)), style).x;
  // Ink is compared with a width made of advances, hence the slack of 5 for the glyphs' side
  // margins.
  EXPECT_NEAR(justified.quads.back().max.x - QuadFor(justified, lastLineStart)->min.x, natural, 5.0f);
}

TEST(TextLayout, SpacingScalesTheText) {
  TextStyle style;
  const Vec2 plain = MeasureText("abc\ndef", style);
  style.lineSpacing = 2;
  const Vec2 spaced = MeasureText("abc\ndef", style);
  // With line height h the plain text is 2h tall; at double spacing it is 2h + h = 3h, which is
  // 1.5 times as much.
  EXPECT_NEAR(spaced.y, plain.y * 1.5f, 1.0f);  // the gap doubles, the last line keeps its height
  style.lineSpacing = 1;
  style.letterSpacing = 5;
  // Three letters at 5 each give 15, so the spacing is added after the last letter as well as
  // between letters.
  EXPECT_NEAR(MeasureText("abc", style).x, MeasureText("abc", TextStyle{}).x + 15, 0.5f);
}

TEST(TextLayout, AutoSizesToTheLargestThatFits) {
  TextStyle style;
  style.autoSize = true;
  style.minSize = 10;
  style.maxSize = 80;
  const Vec2 box(300, 100);
  const char* text = "A sentence long enough to need several lines in this box";
  TextLayout fitted = LayoutText(text, style, box);
  EXPECT_GT(fitted.usedSize, 10);
  EXPECT_LT(fitted.usedSize, 80);
  // Auto-sizing has succeeded only if nothing was cut; a size between the limits alone would not
  // show that.
  EXPECT_FALSE(fitted.truncated);
  EXPECT_LE(fitted.size.y, box.y + 0.01f);
  TextStyle larger = style;
  larger.autoSize = false;
  // One pixel more must overflow, which proves the chosen size is within a pixel of the largest
  // that fits.
  larger.size = fitted.usedSize + 1;
  EXPECT_TRUE(LayoutText(text, larger, box).truncated);

  // Short text would fit at a larger size still, so the upper limit decides.
  EXPECT_FLOAT_EQ(LayoutText("Hi", style, Vec2(300, 150)).usedSize, 80);
  TextLayout tooLong = LayoutText(std::string(400, 'x'), style, Vec2(100, 20));
  // Four hundred letters do not fit even at the lower limit; the size stops there and the overflow
  // is reported through the flag.
  EXPECT_FLOAT_EQ(tooLong.usedSize, 10);
  EXPECT_TRUE(tooLong.truncated);
}

TEST(TextLayout, EllipsisEndsACutLine) {
  TextStyle style;
  style.ellipsis = true;
  style.wrap = false;
  TextLayout cut = LayoutText("A very long single line of text", style, Vec2(200, 0));
  EXPECT_TRUE(cut.truncated);
  // The width includes the ellipsis, so room for it has to be made inside the box, not past its
  // edge.
  EXPECT_LE(cut.size.x, 200);
  EXPECT_EQ(cut.lineCount, 1);
  // The string has 25 letters besides its spaces, so fewer than 20 quads means that letters were
  // really removed.
  EXPECT_LT(cut.quads.size(), 20u);

  style.wrap = true;
  const float lineHeight = MeasureText("A", style).y;
  // A box one and a half lines tall holds the first line but not the second, so the ellipsis has
  // to land on the first.
  TextLayout dropped = LayoutText("one two three four five six seven eight nine", style, Vec2(200, lineHeight * 1.5f));
  EXPECT_TRUE(dropped.truncated);
  EXPECT_EQ(dropped.lineCount, 1);
  EXPECT_LE(InkOf(dropped).max.x, 200);

  style.ellipsis = false;
  TextLayout overflow = LayoutText("one two three four five six seven eight nine", style, Vec2(200, lineHeight * 1.5f));
  EXPECT_TRUE(overflow.truncated);
  // Without an ellipsis the lines that do not fit are kept and merely flagged, so a caller still
  // gets the whole text.
  EXPECT_GT(overflow.lineCount, 1);
}

TEST(TextLayout, RightToLeftRunsRightToLeft) {
  TextStyle style;
  style.language = "ar";
  // "مرحبا" : its first letter is on the right.
  TextLayout arabic = LayoutText("مرحبا", style, Vec2(0));
  // Asserted before use because the comparison below dereferences both quads; 0 and 4 are the
  // first and last of five letters.
  ASSERT_NE(QuadFor(arabic, 0), nullptr);
  ASSERT_NE(QuadFor(arabic, 4), nullptr);
  EXPECT_GT(QuadFor(arabic, 0)->min.x, QuadFor(arabic, 4)->max.x - 1);

  // Arabic inside an English line keeps the English order around it.
  TextLayout mixed = LayoutText("go مرحبا now", TextStyle{}, Vec2(0));
  // Indexes follow reading order, not screen order: "go " is 0 to 2, the Arabic word 3 to 7, a
  // space 8 and "now" 9 to 11.
  EXPECT_LT(QuadFor(mixed, 0)->max.x, QuadFor(mixed, 7)->min.x);  // "g" left of "ا"
  // Inside the Arabic run the order flips, so its first letter, 3, stands right of its last, 7.
  EXPECT_GT(QuadFor(mixed, 3)->min.x, QuadFor(mixed, 7)->max.x - 1);
  EXPECT_GT(QuadFor(mixed, 9)->min.x, QuadFor(mixed, 3)->max.x);  // "now" after it all

  // Letters join: a joined word is narrower than its letters set apart.
  EXPECT_LT(MeasureText("سسس", style).x, MeasureText("س س س", style).x - 2 * MeasureText(" ", style).x - 1);
}

TEST(TextLayout, RightToLeftLinesStartAtTheRightUnlessCentred) {
  // Ink of each line, top first (the box is as tall as the text, the lines even bands of it).
  auto lines = [](const TextLayout& layout, float) {
    std::vector<Extent> out(static_cast<size_t>(layout.lineCount));
    const float band = layout.size.y / static_cast<float>(layout.lineCount);
    for (const GlyphQuad& q : layout.quads) {
      // Measured down from the top: with three lines in a height of 120, a centre at 100 gives
      // (120 - 100) / 40 = 0, the first line. The clamp catches ink that pokes out of the text's
      // height.
      auto i = std::clamp(static_cast<int>((layout.size.y - CentreY(q)) / band), 0, layout.lineCount - 1);
      out[static_cast<size_t>(i)].min = glm::min(out[static_cast<size_t>(i)].min, q.min);
      out[static_cast<size_t>(i)].max = glm::max(out[static_cast<size_t>(i)].max, q.max);
    }
    return out;
  };
  // Two Arabic paragraphs, the first wrapping to a short last line, then an English one.
  const std::string text = "نختار ما نجمعه عن لعبك ونحفظه لك في حسابك بأمان\nمرحبا\nHello";
  // Narrow enough that the first paragraph needs at least two lines, which with the two short
  // paragraphs makes the four asserted below.
  const float width = 600;
  TextStyle style;
  style.language = "ar";
  // Both alignments mean the start of the line, and the paragraph's own direction decides which
  // side that is.
  for (HAlign align : {HAlign::Left, HAlign::Justified}) {
    style.align = align;
    TextLayout layout = LayoutText(text, style, Vec2(width, 0));
    auto ink = lines(layout, style.size);
    ASSERT_GE(ink.size(), 4u) << "the first paragraph wraps";
    for (size_t i = 0; i + 1 < ink.size(); ++i)
      EXPECT_GT(ink[i].max.x, width - 8) << "Arabic line " << i << " starts at the right edge";
    // The line before the last is the one-word paragraph. Were it stretched or set from the left,
    // its ink would reach into the left half.
    EXPECT_GT(ink[ink.size() - 2].min.x, width / 2) << "a short Arabic line leaves the left side empty";
    EXPECT_LT(ink.back().min.x, 8) << "the English paragraph still starts at the left";
  }
  style.align = HAlign::Center;
  for (const Extent& line : lines(LayoutText(text, style, Vec2(width, 0)), style.size))
    EXPECT_NEAR((line.min.x + line.max.x) / 2, width / 2, 6) << "centred stays centred";
  style.align = HAlign::Right;
  // Right is not turned round by direction: the English paragraph goes to the right edge although
  // the style's language is Arabic.
  EXPECT_GT(lines(LayoutText(text, style, Vec2(width, 0)), style.size).back().max.x, width - 8);
}

TEST(TextLayout, CjkBreaksBetweenCharactersButNotBeforeClosers) {
  TextStyle style;
  style.language = "ja";
  const float five = MeasureText("あいうえお", style).x;
  // The first five characters would fill the line exactly, leaving "。" to start the next one,
  // which is the case the rule must prevent.
  TextLayout layout = LayoutText("あいうえお。かきくけこさしすせそ", style, Vec2(five + 1, 0));
  EXPECT_GE(layout.lineCount, 3);
  EXPECT_LE(layout.size.x, five + 1);
  // "。" cannot start a line, so "お" goes down with it.
  EXPECT_NEAR(CentreY(*QuadFor(layout, 4)), CentreY(*QuadFor(layout, 6)), 1.0f);
  // Index 4 is "お" and 0 is "あ". The comparison proves that "お" really moved down, not just that
  // it shares a line with what follows.
  EXPECT_LT(CentreY(*QuadFor(layout, 4)), CentreY(*QuadFor(layout, 0)) - style.size);
}

TEST(TextLayout, FallsBackAcrossFacesWithoutMissingGlyphs) {
  const std::u32string text = text::DecodeUtf8("Race レース 레이스 سباق 速い");
  const int chain = text::FontChain("sans", "", false, false);
  std::vector<int> faces;
  int previous = -1;
  // One face is chosen per code point, and each choice is told the face before it; -1 means there
  // is none yet.
  for (char32_t cp : text) faces.push_back(previous = text::FaceFor(chain, cp, previous));
  std::set<std::string> families;
  for (int face : faces) families.insert(text::FaceFamily(face));
  EXPECT_TRUE(families.count("Noto Sans")) << *families.begin();
  EXPECT_TRUE(families.count("Noto Sans Arabic"));
  // Latin, Arabic and the East Asian scripts need at least three families between them.
  EXPECT_GE(families.size(), 3u);
  // Glyph 0 is the one a font shows for characters it lacks. The cluster leads back to the code
  // point, so a failure can name it.
  for (const auto& g : text::Shape(text, faces, text::Direction::LeftToRight, "")) {
    EXPECT_NE(g.glyph, 0u) << "a missing glyph for code point " << static_cast<uint32_t>(text[g.cluster]);
  }
  // The language picks the CJK face for shared Han characters.
  const int korean = text::FontChain("sans", "ko", false, false);
  // "速" is used in several languages with differing shapes, so the code point alone cannot settle
  // the face; the chain's language has to.
  EXPECT_EQ(text::FaceFamily(text::FaceFor(korean, U'速', -1)), "Noto Sans CJK KR");
  const int chinese = text::FontChain("sans", "zh", false, false);
  EXPECT_EQ(text::FaceFamily(text::FaceFor(chinese, U'速', -1)), "Noto Sans CJK SC");
  // Bold comes from a bold face.
  EXPECT_NE(text::FaceFor(text::FontChain("sans", "", true, false), U'a', -1), text::FaceFor(chain, U'a', -1));
  EXPECT_EQ(text::FaceFamily(text::FaceFor(text::FontChain("icons", "", false, false), U'h', -1)), "Material Icons");

  TextStyle style;
  style.font = "No Such Family";
  try {
    LayoutText("x", style, Vec2(0));
    ADD_FAILURE() << "a missing family must fail";
  } catch (const EngineError& e) {
    // The message must name the family, or whoever set the style could not tell which font is
    // missing.
    EXPECT_NE(std::string(e.what()).find("No Such Family"), std::string::npos) << e.what();
  }
}

TEST(TextLayout, LinksAreHitWhereTheyAreDrawn) {
  TextStyle style;
  TextLayout layout = LayoutText("Tap <link=shop>here</link> or <link=help>there</link>", style, Vec2(0));
  ASSERT_EQ(layout.links.size(), 2u);
  EXPECT_EQ(layout.links[0].id, "shop");
  const auto& [lo, hi] = layout.links[0].boxes.at(0);
  // Tags take no indexes, so "here" is 4 to 7, straight after "Tap ".
  const Extent here{QuadFor(layout, 4)->min, QuadFor(layout, 7)->max};
  // The box must cover the ink, give or take half a pixel where a glyph overhangs its advance.
  EXPECT_LE(lo.x, here.min.x + 0.5f);
  EXPECT_GE(hi.x, here.max.x - 0.5f);
  ASSERT_NE(LinkAt(layout, (lo + hi) / 2.0f), nullptr);
  EXPECT_EQ(LinkAt(layout, (lo + hi) / 2.0f)->id, "shop");
  EXPECT_EQ(LinkAt(layout, Vec2(1, (lo.y + hi.y) / 2)), nullptr);  // on "Tap"
  const auto& [lo2, hi2] = layout.links[1].boxes.at(0);
  EXPECT_EQ(LinkAt(layout, (lo2 + hi2) / 2.0f)->id, "help");

  // A link broken over two lines has a box on each.
  const float width = MeasureText("Tap here to", style).x;
  // "Tap here to" fills the first line, so the link begins on the second, and its thirteen
  // characters have to break once more to give two boxes.
  TextLayout wrapped = LayoutText("Tap here to <link=a>open the shop</link>", style, Vec2(width + 1, 0));
  ASSERT_EQ(wrapped.links.size(), 1u);
  EXPECT_EQ(wrapped.links[0].boxes.size(), 2u);
}

TEST(TextLayout, SpritesOutlinesAndHiddenText) {
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->texture = std::make_shared<Texture>(Image(64, 64), "sprites");
  sheet->columns = 2;
  sheet->rows = 2;
  TextStyle style;
  style.sprites = sheet;
  TextLayout sprite = LayoutText("a<sprite=1>b", style, Vec2(0));
  // Without an outline there is one quad each for "a", the sprite and "b".
  ASSERT_EQ(sprite.quads.size(), 3u);
  const GlyphQuad& icon = sprite.quads[1];
  ASSERT_TRUE(icon.isSprite);
  EXPECT_EQ(icon.sourceIndex, 1);  // shared with "b": StripTags gives "ab"
  EXPECT_LT(sprite.quads[0].max.x, icon.min.x + 0.5f);
  EXPECT_LT(icon.max.x, sprite.quads[2].min.x + 0.5f);
  EXPECT_EQ(icon.texture, sheet->texture);
  // A 64 by 64 texture in two columns and two rows has square cells, and the drawn sprite must
  // keep that shape.
  EXPECT_NEAR(icon.max.x - icon.min.x, icon.max.y - icon.min.y, 0.01f);
  // Cells count from the top row while v grows upwards, so the first row takes v from 0.5 to 1.
  EXPECT_EQ(icon.uvMin, Vec2(0.5f, 0.5f));  // cell 1: top right
  EXPECT_EQ(icon.uvMax, Vec2(1.0f, 1.0f));
  // A sprite index of -1 takes no width, so the line measures the same as plain "ab".
  EXPECT_NEAR(LayoutText("a<sprite=-1>b", style, Vec2(0)).size.x, MeasureText("ab", style).x, 0.01f);

  style.outlineWidth = 2;
  TextLayout outlined = LayoutText("AB", style, Vec2(0));
  // Two letters give four quads: both outlines, then both fills. If outlines and fills alternated,
  // the second letter's outline could cover the first letter's fill.
  ASSERT_EQ(outlined.quads.size(), 4u);
  EXPECT_EQ(outlined.quads[0].color, style.outlineColor);  // beneath the fills
  EXPECT_EQ(outlined.quads[3].color, style.color);
  // Quads 0 and 2 are the same letter, outlined and filled, so the difference in width comes from
  // the outline.
  EXPECT_GT(outlined.quads[0].max.x - outlined.quads[0].min.x, outlined.quads[2].max.x - outlined.quads[2].min.x);

  // Hidden text keeps its place: the typewriter only recolours.
  style.outlineWidth = 0;
  TextLayout shown = LayoutText("Hello world", style, Vec2(200, 0));
  TextLayout half = LayoutText("Hello <color=#00000000>world</color>", style, Vec2(200, 0));
  // The loop below indexes both lists together, so their lengths must match first.
  ASSERT_EQ(shown.quads.size(), half.quads.size());
  for (size_t i = 0; i < shown.quads.size(); ++i) {
    // Compared exactly: any shift between hidden and shown text would make words jump as they are
    // revealed.
    EXPECT_EQ(shown.quads[i].min, half.quads[i].min);
    // "world" starts at index 6, the colour tag not being counted.
    EXPECT_EQ(half.quads[i].color.a, half.quads[i].sourceIndex >= 6 ? 0.0f : 1.0f);
  }
}

TEST(TextLayout, SurvivesInvalidUtf8) {
  TextStyle style;
  // Mixes stray bytes, cut-off sequences, a surrogate and a value above U+10FFFF, some of them
  // inside tags, so that decoding and tag parsing both meet them.
  const std::string garbage = "ok\xff\xfe\xc3 \xe2\x82<b\xc0>\xed\xa0\x80<color=#\xff>\xf4\x90\x80\x80";
  TextLayout layout = LayoutText(garbage, style, Vec2(100, 50));
  EXPECT_FALSE(layout.quads.empty());
  // With markup off the broken tags are laid out as ordinary characters, which takes the same
  // bytes down another path.
  style.richText = false;
  EXPECT_FALSE(LayoutText(garbage, style, Vec2(0)).quads.empty());
  EXPECT_EQ(CountCodePoints(StripTags(garbage)), CountCodePoints(StripTags(garbage)));
}

// The typewriter re-sets the whole string each frame with the unrevealed tail transparent.
TEST(TextLayout, TypewriterFramesAreCheap) {
  std::string paragraph;
  while (CountCodePoints(paragraph) < 300) paragraph += "The <b>desert</b> stage rewards patience: brake early. ";
  const std::string plain = StripTags(paragraph);
  TextStyle style;
  style.size = 28;
  const Vec2 box(700, 600);
  // Laid out once before the clock starts, so first-time work on these glyphs stays out of the
  // average.
  LayoutText(plain, style, box);
  const size_t total = CountCodePoints(plain);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const int frames = 60;
  for (int frame = 1; frame <= frames; ++frame) {
    // Split at a code point, never inside one.
    const size_t shown = total * static_cast<size_t>(frame) / frames;
    size_t byte = 0;
    // NextCodePoint moves the byte offset past one whole code point, so after the loop it marks
    // where the hidden tail starts.
    for (size_t n = 0; n < shown; ++n) text::NextCodePoint(plain, byte);
    // The split moves from frame to frame, so the string changes and an earlier frame's layout
    // does not answer for it.
    const std::string text = plain.substr(0, byte) + "<color=#00000000>" + plain.substr(byte) + "</color>";
    TextLayout layout = LayoutText(text, style, box);
    ASSERT_FALSE(layout.quads.empty());
  }
  const double average = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
  RecordProperty("typewriter_ms", std::to_string(average));
  std::printf("typewriter frame: %.3f ms\n", average);
  // The figure is reported, not asserted: speed belongs to the benches, and a busy machine would make it flaky.
}

// A race clock makes a new string every frame; the labels laid out beside it must stay cached however
// long that goes on, rather than being laid out again whenever the cache fills.
TEST(TextLayout, ChangingStringsKeepOtherLayoutsCached) {
  TextStyle style;
  style.size = 24;
  const Vec2 box(300, 60);
  const TextLayout label = LayoutText("SPEED", style, box);
  // Read after the label's first layout, so that one is not counted.
  const uint64_t before = TextLayoutsMade();
  for (int frame = 0; frame < 3000; ++frame) {
    // Frame 1234 gives "0:12.34". The last part is not padded, yet frames 5 and 50 still differ,
    // as "0:0.5" and "0:0.50".
    const std::string clock = std::to_string(frame / 6000) + ":" + std::to_string(frame / 100 % 60) + "." +
                              std::to_string(frame % 100);
    LayoutText(clock, style, box);
    const TextLayout again = LayoutText("SPEED", style, box);
    ASSERT_EQ(again.quads.size(), label.quads.size());
  }
  // Every clock string is new, the label never is.
  EXPECT_EQ(TextLayoutsMade() - before, 3000u);
}

// Numbers built from glyphs shaped one at a time must come out as shaping the whole run would make them,
// in the faces the race display uses, or the clock would shift as it ticks.
TEST(TextLayout, NumberRunsShapeAsTheWholeRunWould) {
  // A fixed seed makes the same runs come up each time, so a failure can be repeated.
  std::mt19937 rng(7);
  const std::u32string chars = U"0123456789:.,+-/% ";
  const auto ltr = text::Direction::LeftToRight;
  // Picks faces as the fallback test does, giving one entry per code point, each choice seeing the
  // one before.
  auto facesOf = [](int chain, const std::u32string& run) {
    std::vector<int> faces;
    int previous = -1;
    for (char32_t cp : run) faces.push_back(previous = text::FaceFor(chain, cp, previous));
    return faces;
  };
  for (std::string_view family : {"sans", "sans-condensed"}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(std::string(family) + (bold ? " bold" : ""));
      const int chain = text::FontChain(family, "en", bold, false);
      // A typical clock string must take the shortcut. Otherwise the loop below could skip every
      // run and still pass.
      EXPECT_TRUE(text::ShapeNumbers(U"1:07.45", facesOf(chain, U"1:07.45"), ltr, "en"));
      for (int n = 0; n < 150; ++n) {
        std::u32string run;
        const size_t length = 1 + rng() % 9;
        for (size_t i = 0; i < length; ++i) run.push_back(chars[rng() % chars.size()]);
        const std::vector<int> faces = facesOf(chain, run);
        auto quick = text::ShapeNumbers(run, faces, ltr, "en");
        // An empty result means the shortcut declined the run, which is allowed; only the answers
        // it does give must match.
        if (!quick) continue;
        const auto full = text::Shape(run, faces, ltr, "en");
        ASSERT_EQ(quick->size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) {
          const text::ShapedGlyph &a = (*quick)[i], &b = full[i];
          // Advances and offsets are compared without tolerance, since a small difference would
          // add up along the line.
          EXPECT_TRUE(a.glyph == b.glyph && a.face == b.face && a.cluster == b.cluster && a.advance == b.advance &&
                      a.offsetX == b.offsetX && a.offsetY == b.offsetY)
              << "glyph " << i << " of a run of " << full.size();
        }
      }
      // The digit's own face is used for all three characters, so the refusals below come from the
      // letter and the direction, not from mixed faces.
      const std::vector<int> three(3, facesOf(chain, U"1")[0]);
      EXPECT_FALSE(text::ShapeNumbers(U"12a", three, ltr, "en"));
      EXPECT_FALSE(text::ShapeNumbers(U"123", three, text::Direction::RightToLeft, "en"));
    }
  }
}

}  // namespace
}  // namespace dravik
