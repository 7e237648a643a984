/*
 * Pins down how FillTextGaps completes a language's CSV table from the English one, and how
 * DescribeTextGaps reports what was filled. The filled table is parsed again, so the tests compare
 * texts and not the way they are quoted. Keys collected per language go on to DescribeTextGaps,
 * and tables that cannot be trusted to fit must end in a std::runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/io/csv.h"
#include "tools/generator/kit/texts.h"

namespace dravik::kit {
namespace {

TEST(TextGaps, OtherLanguagesTakeEnglishForMissingAndEmptyKeys) {
  std::string english = "PLAY,Play\nQUIT,Quit\nWINS_FORMAT,\"{0}, {1}\"\nGREETING,\"Say \"\"hi\"\"\"\n";
  std::string french = "QUIT,Quitter\nPLAY,\nGREETING,Salut\n";
  auto filled = FillTextGaps(english, french, "fr");
  auto rows = ParseCsv(filled);
  ASSERT_TRUE(rows) << rows.Error();
  std::vector<std::vector<std::string>> expected = {
      {"PLAY", "Play"}, {"QUIT", "Quitter"}, {"WINS_FORMAT", "{0}, {1}"}, {"GREETING", "Salut"}};
  EXPECT_EQ(*rows, expected);  // English order, the table's own texts win, quoting survives
  // With no table of its own a language gets the whole of English, written out just as English
  // filled with itself.
  EXPECT_EQ(FillTextGaps(english, "", "ja"), FillTextGaps(english, english, "ja"));
}

TEST(TextGaps, EveryTextEnglishFillsInIsListedWithItsLanguages) {
  std::string english = "PLAY,Play\nQUIT,Quit\nBACK,Back\n";
  std::map<std::string, std::vector<std::string>> gaps;
  FillTextGaps(english, "QUIT,Quitter\nPLAY,\n", "fr", &gaps["fr"]);
  FillTextGaps(english, "PLAY,Spielen\nQUIT,Beenden\nBACK,Zurück\n", "de", &gaps["de"]);
  FillTextGaps(english, "", "ja", &gaps["ja"]);
  // PLAY is there without a text and BACK is absent, so both count; QUIT has its own text and does
  // not.
  EXPECT_EQ(gaps["fr"], (std::vector<std::string>{"PLAY", "BACK"}));  // empty counts as missing
  EXPECT_TRUE(gaps["de"].empty());
  // Lines come in English key order, languages in the map's sorted order. PLAY is filled in fr and
  // ja but not in de, whose list is empty.
  EXPECT_EQ(DescribeTextGaps(english, gaps),
            (std::vector<std::string>{"text PLAY is shown in English in fr, ja", "text QUIT is shown in English in ja",
                                      "text BACK is shown in English in fr, ja"}));
}

TEST(TextGaps, RefusesKeysEnglishLacksAndBrokenTables) {
  // Gives back the error text, or a word that contains none of the fragments searched for below,
  // so a table that is wrongly taken fails its check.
  auto message = [](std::string_view table) {
    try {
      FillTextGaps("PLAY,Play\n", table, "de");
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_NE(message("PLAY,Spielen\nPLAAY,Spielen\n").find("PLAAY"), std::string::npos);
  EXPECT_NE(message("PLAY,a\nPLAY,b\n").find("twice"), std::string::npos);
  EXPECT_NE(message("PLAY,\"open\n").find("de"), std::string::npos);
  // An unquoted comma would cut the text short, in either table.
  EXPECT_NE(message("PLAY,Spielen, jetzt\n").find("PLAY has a comma"), std::string::npos);
  // The fault is in the English table here, and an empty second table must not hide it.
  EXPECT_THROW(FillTextGaps("PLAY,Play, now\n", "", "de"), std::runtime_error);
}

}  // namespace
}  // namespace dravik::kit
