/*
 * Checks the text and time helpers as plain functions: a value goes in and the exact string is
 * compared, with no world or canvas. The first test loads a small German table for the unit words,
 * then runs through time, colour, Roman numeral, abbreviation and placement formatting. The second
 * splits marked-up text into plain and link items and then colours them again as rich text.
 */
#include <gtest/gtest.h>

#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"
#include "toolbox/text/text_util.h"
#include "toolbox/time/time_utils.h"

namespace dravik {
namespace {

TEST(TextHelpers, FormattedTimesAndNumbers) {
  using TimeUtils::TimeFormat;
  // Only the day and hour words are loaded, since among the cases below only the one of two days
  // or more prints units. {0} is where the number goes.
  LocalizationHelper::LoadTable(Language::German, "TIME_DAYS_SHORT,{0} T\nTIME_HOURS_SHORT,{0} Std\n");
  struct Case {
    std::optional<double> seconds;
    TimeFormat format;
    std::string text;
  };
  // 90061 is 86400 + 3600 + 60 + 1, so it reads 1:01:01:01 with a day field and 25:01:01 where
  // hours may run past 24. The D-or-H format changes at a full day: 86399 is still a clock, while
  // two days and five hours drop the spare 59 seconds.
  for (auto& c : std::vector<Case>{{std::nullopt, TimeFormat::DHOrHHMMSS_Zeroed, "??:??:??"},
                                   {-5, TimeFormat::DDOpt_HHMMSS_Zeroed, "00:00:00"},
                                   {3723, TimeFormat::DDOpt_HHMMSS_Zeroed, "01:02:03"},
                                   {90061, TimeFormat::DDOpt_HHMMSS_Zeroed, "1:01:01:01"},
                                   {2 * 86400 + 5 * 3600 + 59, TimeFormat::DHOrHHMMSS_Zeroed, "2 T 5 Std"},
                                   {86399, TimeFormat::DHOrHHMMSS_Zeroed, "23:59:59"},
                                   {125, TimeFormat::OptHH_MMSS_Zeroed, "02:05"},
                                   {90061, TimeFormat::OptHH_MMSS_Zeroed, "25:01:01"}})
    EXPECT_EQ(TimeUtils::GetFormattedTime(c.seconds, c.format), c.text);
  // The table is reached through static calls, so without this it would outlast the test.
  LocalizationHelper::Clear();

  EXPECT_EQ(TextUtil::ColorToRichTextTag(Color::Rgb(0xff7000)), "<color=#FF7000FF>");
  // The second accent is never closed in the input; the result must still close its colour.
  EXPECT_EQ(TextUtil::ColorAccentTags("a <a>b</a> <a>c", Color::Rgb(0x00ff00)),
            "a <color=#00FF00FF>b</color> <color=#00FF00FF>c</color>");
  EXPECT_EQ(TextUtil::NumberToRomanNumber(14), "XIV");
  // 20 or less is not probed here; 21 gives a dash instead of a numeral.
  EXPECT_EQ(TextUtil::NumberToRomanNumber(21), "-");
  EXPECT_EQ(TextUtil::AbbreviateNumber(999), "999");
  EXPECT_EQ(TextUtil::AbbreviateNumber(12500), "12.5K");
  EXPECT_EQ(TextUtil::AbbreviateNumber(3000000), "3M");
  EXPECT_EQ(TextUtil::AbbreviateNumber(1990), "1.9K");  // never rounds up to the next whole
  // 22 takes the suffix of 2 but 12 does not take it, so the last digit alone can't decide.
  for (const auto& [place, key] : std::vector<std::pair<int, std::string>>{
           {1, "PLACEMENT_SUFFIX_1"}, {3, "PLACEMENT_SUFFIX_3"}, {7, "PLACEMENT_SUFFIX_4"},
           {10, "PLACEMENT_SUFFIX_4"}, {12, "PLACEMENT_SUFFIX_4"}, {22, "PLACEMENT_SUFFIX_2"}})
    EXPECT_EQ(TextUtil::PlacementSuffixKey(place), key) << place;
}

TEST(TextHelpers, BBCodeLinks) {
  // Two links give five items, because the plain text before, between and after them counts too.
  auto items = TextUtil::FindBBCodeLinks(R"(Read <a href="https://x.test/terms">the terms</a> and <a href="p">this</a>.)");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 5u);
  EXPECT_EQ((*items)[0].text, "Read ");
  EXPECT_FALSE((*items)[0].IsLink());
  EXPECT_EQ((*items)[1].text, "the terms");
  EXPECT_EQ((*items)[1].url, "https://x.test/terms");
  EXPECT_EQ((*items)[4].text, ".");
  // One mistake rejects the whole text: an open link, an open quote, a stray end tag, a nested
  // link.
  for (const char* bad : {R"(<a href="x">open)", R"(<a href="x>no</a>)", R"(a</a>)",
                          R"(<a href="x"><a href="y">in</a></a>)"})
    EXPECT_FALSE(TextUtil::FindBBCodeLinks(bad)) << bad;

  // The id holds a quote and a bracket that would end the link tag early; the output must carry it
  // as id0.
  auto colored = TextUtil::ColorBBCodeLinks(R"(See <a href="u">here</a>)", Color::White(), Colors::orange,
                                            [](const TextUtil::BBCodeItem&) { return std::string("id\"0>"); });
  ASSERT_TRUE(colored);
  EXPECT_EQ(*colored, "<color=#FFFFFFFF>See </color><link=\"id0\"><color=#FF7000FF>here</color></link>");
}

}  // namespace
}  // namespace dravik
