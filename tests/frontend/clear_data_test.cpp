// Forgetting the player's local data in its three parts: what each part deletes from the encrypted
// store and what it must leave for the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frontend/startup/session_helpers.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "online/identity/user_cookie.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {
namespace {
namespace fs = std::filesystem;

constexpr const char* OTHER_GROUP = "static_data";

class ClearDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder);
    ASSERT_TRUE(SecureStorage::Initialize(folder));
    Settings::Load();
  }
  void TearDown() override {
    SecureStorage::Shutdown();
    Settings::Load();
    fs::remove_all(folder);
  }
  // One of everything the store holds for a player.
  void Fill() {
    Settings::SetLatestCareerDialog("E1_M3");
    ASSERT_TRUE(SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, UserCookie::STORAGE_KEY, "{}"));
    ASSERT_TRUE(SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, AttentionMarkerManager::STORAGE_KEY, "{}"));
    ASSERT_TRUE(SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, "Other", "kept?"));
    ASSERT_TRUE(SecureStorage::StoreValue(SecureStorage::GROUP_APPLE_LOGIN, "User", "apple"));
    ASSERT_TRUE(SecureStorage::StoreValue(OTHER_GROUP, "Blob", "data"));
  }
  static bool Has(std::string_view group, std::string_view key) {
    return SecureStorage::ReadValue(group, key).has_value();
  }
  fs::path folder = fs::temp_directory_path() / ("dravik_clear_data_" + std::to_string(::getpid()));
};

TEST_F(ClearDataTest, EachPartDeletesItsOwnAndKeepsTheRest) {
  struct Case {
    bool identity, userData, staticData;
    bool cookie, settings, markers, otherUserData, apple, other;
  };
  const Case cases[] = {
      // Local data only: the login stays, so the player comes back as themselves.
      {false, true, false, true, false, false, true, true, true},
      // Login and local data: the whole user group goes; the sign-in group and the game data stay.
      {true, true, false, false, false, false, false, true, true},
      // Game data only: the player's groups stay.
      {false, false, true, true, true, true, true, true, false},
      // Login only.
      {true, false, false, false, true, true, true, true, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.identity << c.userData << c.staticData);
    Fill();
    SessionHelpers::ClearData(c.identity, c.userData, c.staticData);
    EXPECT_EQ(Has(SecureStorage::GROUP_USER_DATA, UserCookie::STORAGE_KEY), c.cookie);
    EXPECT_EQ(Has(SecureStorage::GROUP_USER_DATA, AttentionMarkerManager::STORAGE_KEY), c.markers);
    EXPECT_EQ(Has(SecureStorage::GROUP_USER_DATA, "Other"), c.otherUserData);
    EXPECT_EQ(Has(SecureStorage::GROUP_APPLE_LOGIN, "User"), c.apple);
    EXPECT_EQ(Has(OTHER_GROUP, "Blob"), c.other);
    // What the settings hold now, and what a restart reads back.
    EXPECT_EQ(Settings::LatestCareerDialog() == "E1_M3", c.settings);
    Settings::Load();
    EXPECT_EQ(Settings::LatestCareerDialog() == "E1_M3", c.settings);
  }
}

}  // namespace
}  // namespace dravik
