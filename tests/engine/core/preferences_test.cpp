/*
 * Checks that a typed key-value store keeps its values and their kinds across a save and a reload
 * from its JSON file, and that a damaged file reads as empty and can be saved over.
 */
#include "engine/core/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"

namespace dravik {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // GoogleTest's seed is 0 unless shuffling is on, so the test's name is what keeps the folders of
  // two tests apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("dravik-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
  {
    // The first store is gone before the second opens, so the values below can only come from the
    // file. SetUp removed the folder, so the store has to create it.
    Preferences p(dir / "prefs.json");
    p.SetInt("LatestVersion", 42);
    p.SetFloat("Volume", 0.25);
    p.SetString("SelectedLanguage", "ja");
    ASSERT_TRUE(p.Save());
  }
  Preferences p(dir / "prefs.json");
  EXPECT_EQ(p.GetInt("LatestVersion"), 42);
  EXPECT_DOUBLE_EQ(p.GetFloat("Volume"), 0.25);
  EXPECT_EQ(p.GetString("SelectedLanguage"), "ja");
  EXPECT_EQ(p.GetString("LatestVersion", "none"), "none");  // wrong kind gives the fallback
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST_F(PreferencesTest, ADamagedFileReadsAsEmpty) {
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(files::WriteAtomic(dir / "prefs.json", std::string_view("{\"a\": 1, broken")));
  Preferences p(dir / "prefs.json");
  EXPECT_FALSE(p.Has("a"));
  p.SetInt("a", 2);
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(Preferences(dir / "prefs.json").GetInt("a"), 2);
}

}  // namespace
}  // namespace dravik
