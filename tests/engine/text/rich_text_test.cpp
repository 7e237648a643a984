/*
 * Feeds markup strings to ParseRichText and its helpers and compares what comes back. The parser
 * turns a string into one styled character per visible code point, and links are kept in a
 * separate list that characters refer to by index. The first test looks only at which characters
 * survive, the second at their styles, and the last at counting and stripping, where malformed
 * bytes must still give fixed results.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace dravik::text {
namespace {

// Sprites arrive as a replacement character, which is swapped for '@' so that expected strings can
// show where one stands.
std::string Shown(const RichText& rich) {
  std::string out;
  for (const RichChar& c : rich.chars) AppendUtf8(out, c.cp == OBJECT_REPLACEMENT ? U'@' : c.cp);
  return out;
}

TEST(RichText, ParsesTagsTolerantly) {
  struct Case {
    const char* input;
    bool markup;
    const char* shown;
  };
  const Case cases[] = {
      {"a<b>b</b>c", true, "abc"},
      {"<color=red>r<color=#00ff00>g</color>r</color>w", true, "rgrw"},
      {"</color>x</b></i></size></link>", true, "x"},          // unbalanced closings vanish
      {"<foo>x</foo>", true, "<foo>x</foo>"},                  // unknown tags are text
      {"<color=nothing>x</color>", true, "<color=nothing>x"},  // unreadable value: literal
      {"<size=abc>x", true, "<size=abc>x"},
      {"<sprite=x>", true, "<sprite=x>"},
      {"a < b > c", true, "a < b > c"},
      {"<b", true, "<b"},
      {"<<b>x", true, "<x"},
      {"<B>x</B>", true, "x"},
      {"<b>x</b>", false, "<b>x</b>"},  // player text is literal
      {"<sprite=1>!", true, "@!"},
      {"<sprite=-1>!", true, "!"},  // none: nothing, no space
      {"<sprite=9>!", true, "!"},   // outside the sheet
      {"line\r\nnext\rlast", true, "line\nnext\nlast"},
      {"<link=\"shop\">go</link>", true, "go"},
  };
  RichDefaults defaults;
  // Four sprites make 0 to 3 the valid indexes, so 9 lies outside the sheet.
  defaults.spriteCount = 4;
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(ParseRichText(c.input, defaults, c.markup)), c.shown) << c.input;
  }
}

TEST(RichText, TagsSetStylesAndNest) {
  RichDefaults defaults;
  defaults.size = 30;
  defaults.spriteCount = 4;
  RichText rich = ParseRichText(
      "<color=red>r<color=#00ff0080>g</color>r</color>w<b>b<i>bi</b>i</i><size=20>s<size=50%>h</size></size>"
      "<link=shop>L</link><sprite=2>",
      defaults, true);
  ASSERT_EQ(Shown(rich), "rgrwbbiishL@");
  const auto& c = rich.chars;
  EXPECT_EQ(c[0].color, Color::Rgb(0xff0000));
  EXPECT_EQ(c[1].color, Color::Rgb(0x00ff00, 128 / 255.0f));
  EXPECT_EQ(c[2].color, Color::Rgb(0xff0000));
  EXPECT_EQ(c[3].color, Color::White());
  EXPECT_TRUE(c[4].bold && !c[4].italic);
  EXPECT_TRUE(c[5].bold && c[5].italic);
  // The bold tag closed while the italic one opened inside it was still open, so closing tags need
  // not match the nesting order.
  EXPECT_TRUE(!c[7].bold && c[7].italic);
  EXPECT_FLOAT_EQ(c[8].size, 20);
  // A percentage applies to the enclosing size: 50% of 20 is 10, not 15 from the default 30.
  EXPECT_FLOAT_EQ(c[9].size, 10);
  EXPECT_FLOAT_EQ(c[10].size, 30);
  // An index into rich.links; -1 means no link.
  EXPECT_EQ(c[10].link, 0);
  ASSERT_EQ(rich.links.size(), 1u);
  EXPECT_EQ(rich.links[0], "shop");
  EXPECT_EQ(c[11].sprite, 2);
  EXPECT_EQ(c[11].link, -1);
}

TEST(RichText, CountsCodePointsAndStripsTags) {
  EXPECT_EQ(CountCodePoints(""), 0u);
  EXPECT_EQ(CountCodePoints("abc"), 3u);
  EXPECT_EQ(CountCodePoints("é日本🏁"), 4u);
  EXPECT_EQ(CountCodePoints("a\xff\xc3"), 3u);  // stray and cut-off bytes count one each
  EXPECT_EQ(CountCodePoints("\xe2\x82"), 2u);
  EXPECT_EQ(CountCodePoints("\xc0\xaf"), 2u);      // overlong
  EXPECT_EQ(CountCodePoints("\xed\xa0\x80"), 3u);  // a surrogate
  EXPECT_EQ(StripTags("<b>Hi</b> <color=red>there</color><sprite=0><foo>"), "Hi there<foo>");
  // A byte that cannot be decoded comes out as U+FFFD, written here as its three UTF-8 bytes.
  EXPECT_EQ(StripTags("a\xff"), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace dravik::text
