/*
 * Takes the process-wide string table through one life: empty, loaded, two refused reloads,
 * cleared. Lookups and formatting read that shared table, so the test clears it before the first
 * lookup and again at the end. The checks in between build on the one successful load.
 */
#include <gtest/gtest.h>

#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

TEST(Localization, FindFormatAndLanguages) {
  LocalizationHelper::Clear();
  EXPECT_EQ(LocalizationHelper::Find("GENERAL_CLOSE"), "");  // no table yet
  ASSERT_TRUE(LocalizationHelper::LoadTable(Language::English,
                                            "GENERAL_CLOSE,Close\nEMPTY,\nRARITY_RARE,Rare\n"
                                            "WIN_FORMAT,\"{0} won, {1}!\"\nBAD_FORMAT,{0} and {2}\n"));
  EXPECT_EQ(LocalizationHelper::Find("GENERAL_CLOSE"), "Close");
  // An empty value and an unknown key give different markers, each naming the key.
  EXPECT_EQ(LocalizationHelper::Find("EMPTY"), "NL: EMPTY");
  EXPECT_EQ(LocalizationHelper::Find("MISSING"), "NF: MISSING");
  // A value that is itself a key is translated first: RARITY_RARE goes in as "Rare", while "Dusty"
  // is no key and stays.
  EXPECT_EQ(LocalizationHelper::Format("WIN_FORMAT", {"Dusty", "RARITY_RARE"}), "Dusty won, Rare!");
  EXPECT_EQ(LocalizationHelper::Format("WIN_FORMAT", {std::nullopt, "x"}), " won, x!");
  EXPECT_EQ(LocalizationHelper::Format("BAD_FORMAT", {"a"}), "{0} and {2}");  // unformatted
  std::string error;
  EXPECT_FALSE(LocalizationHelper::LoadTable(Language::English, "KEY,\"open quote\n", &error));
  EXPECT_FALSE(error.empty());
  // The value alone fills the limit, so the key, comma and newline take the table 5 bytes over.
  std::string huge = "KEY," + std::string(LocalizationHelper::MAX_TABLE_BYTES, 'x') + "\n";
  EXPECT_FALSE(LocalizationHelper::LoadTable(Language::English, huge, &error));
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
  EXPECT_EQ(LocalizationHelper::Find("GENERAL_CLOSE"), "Close");  // the old table stays

  EXPECT_EQ(LocalizationHelper::SUPPORTED_LANGUAGES().size(), 12u);
  for (auto l :
       {Language::English, Language::Arabic, Language::Japanese, Language::Korean, Language::ChineseSimplified})
    EXPECT_GE(LocalizationHelper::GetLanguageIndex(l), 0);
  EXPECT_EQ(LocalizationHelper::GetShortLanguageCode(Language::Japanese), "ja");
  EXPECT_EQ(LocalizationHelper::GetLanguageCode(Language::English), "en-US");
  LocalizationHelper::Clear();
}

}  // namespace
}  // namespace dravik
