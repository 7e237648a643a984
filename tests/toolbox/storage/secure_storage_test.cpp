/*
 * Writes entries to an encrypted store on disk, then restarts it, damages it, kills a writer and
 * clears groups to see what can still be read. An entry is addressed by a group and a key, which
 * become a folder and a file inside the store. The store is static, so it has to be initialised
 * before use and shut down before its folder is removed. Reads that fail give an empty optional,
 * and the reason goes to the log, which the fixture captures.
 */
#include "toolbox/storage/secure_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

class SecureStorageTest : public ::testing::Test {
 protected:
  SecureStorageTest() {
    fs::remove_all(root);
    EXPECT_TRUE(SecureStorage::Initialize(root / "store"));
    // Keeps warnings and anything more severe, so a test can count the entries that were refused.
    // It is set after Initialize, so messages from opening the store are not counted.
    Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
      if (level >= LogLevel::Warning) warnings.emplace_back(message);
    });
  }
  ~SecureStorageTest() override {
    // The sink captures this fixture, so it is removed before the fixture's members are destroyed.
    Log::SetSink({});
    SecureStorage::Shutdown();
    fs::remove_all(root);
  }
  // Lists the entry files only: "secret" lies in the same store but is no entry.
  std::vector<fs::path> Files() {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(root / "store"))
      if (e.is_regular_file() && e.path().filename() != "secret") out.push_back(e.path());
    return out;
  }

  fs::path root = fs::temp_directory_path() / ("dravik_secure_" + std::to_string(::getpid()));
  std::vector<std::string> warnings;
};

TEST_F(SecureStorageTest, StoresEncryptedAndSurvivesARestart) {
  EXPECT_FALSE(SecureStorage::ReadValue("user_data", "UserSettings"));
  ASSERT_TRUE(SecureStorage::StoreValue("user_data", "UserSettings", R"({"music":true})"));
  // The bytes include 0 and 255, so a store that treated values as text ending at a zero would
  // lose some of them.
  ASSERT_TRUE(SecureStorage::StoreValue("user_data", "token", std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(SecureStorage::ReadValue("user_data", "UserSettings"), R"({"music":true})");
  EXPECT_EQ(SecureStorage::ReadBytes("user_data", "token"), (std::vector<uint8_t>{0, 1, 2, 255}));
  for (auto& f : Files()) EXPECT_EQ(files::Read(f)->find("music"), std::string::npos) << "stored in the clear";

  // The same value twice gives different files: a fresh IV each write.
  auto before = files::Read(Files()[0]);
  SecureStorage::StoreValue("user_data", "UserSettings", R"({"music":true})");
  // Both entries are written again because directory order is unspecified: whichever file comes
  // first in the list has new content.
  SecureStorage::StoreValue("user_data", "token", std::vector<uint8_t>{0, 1, 2, 255});
  EXPECT_NE(files::Read(Files()[0]), before);

  SecureStorage::Shutdown();
  // A closed store gives no value and refuses writes; it does not throw.
  EXPECT_FALSE(SecureStorage::ReadValue("user_data", "UserSettings"));
  EXPECT_FALSE(SecureStorage::StoreValue("user_data", "x", "y"));
  ASSERT_TRUE(SecureStorage::Initialize(root / "store"));
  EXPECT_EQ(SecureStorage::ReadValue("user_data", "UserSettings"), R"({"music":true})");
}

TEST_F(SecureStorageTest, NamesChosenByServersStayInside) {
  // The names cover parent paths, separators, an empty name and one of 300 characters. The
  // explicit length of 8 keeps the zero byte inside its name.
  for (const std::string& name :
       std::vector<std::string>{"../x", "../../etc/passwd", "/abs", "a/b", ".", "..", "", "con", std::string(300, 'k'),
                                std::string("nul\0byte", 8), "ünï"}) {
    // The value contains the name, so two names that landed in the same file would show up as a
    // wrong value.
    ASSERT_TRUE(SecureStorage::StoreValue(name, name, "v:" + name)) << name;
    EXPECT_EQ(SecureStorage::ReadValue(name, name), "v:" + name) << name;
  }
  // Used unchanged as a folder name, "../x" would lead from the store to this path.
  EXPECT_FALSE(fs::exists(root / "x"));
  for (auto& f : Files()) {
    auto relative = fs::relative(f, root / "store").string();
    EXPECT_EQ(relative.find(".."), std::string::npos) << relative;
    EXPECT_EQ(std::count(relative.begin(), relative.end(), '/'), 1) << relative;  // group folder / key file
  }
  // The two parts never run together: ("ab", "c") and ("a", "bc") are different entries.
  SecureStorage::StoreValue("ab", "c", "1");
  SecureStorage::StoreValue("a", "bc", "2");
  EXPECT_EQ(SecureStorage::ReadValue("ab", "c"), "1");
}

TEST_F(SecureStorageTest, DamagedEntriesReadAsAbsentAndAreLogged) {
  SecureStorage::StoreValue("g", "flipped", std::string(100, 'a'));
  SecureStorage::StoreValue("g", "truncated", std::string(100, 'b'));
  SecureStorage::StoreValue("g", "moved", "c");
  SecureStorage::StoreValue("g", "intact", "d");
  // Rebuilds the store's file names: the key "moved" becomes g_67/k_6d6f766564. A change to the
  // naming scheme has to be made here too.
  auto path = [&](std::string_view key) {  // group "g" and the key, in hex
    std::string hex;
    for (unsigned char c : key) hex += fmt::format("{:02x}", c);
    return root / "store" / "g_67" / ("k_" + hex);
  };
  {
    auto text = *files::Read(path("flipped"));
    // Flips one bit and keeps the length, so only a check of the content can notice it.
    text[40] ^= 1;
    files::WriteAtomic(path("flipped"), text);
  }
  fs::resize_file(path("truncated"), 30);
  // The copied file is whole and was valid under its own key. It must still be refused, because an
  // entry is tied to the key it was written for.
  fs::copy_file(path("intact"), path("moved"), fs::copy_options::overwrite_existing);  // another key's file
  EXPECT_FALSE(SecureStorage::ReadValue("g", "flipped"));
  EXPECT_FALSE(SecureStorage::ReadValue("g", "truncated"));
  EXPECT_FALSE(SecureStorage::ReadValue("g", "moved"));
  EXPECT_EQ(SecureStorage::ReadValue("g", "intact"), "d");
  // One warning for each refused read; reading the intact entry adds none.
  EXPECT_EQ(warnings.size(), 3u);
  // A new write replaces a damaged entry.
  EXPECT_TRUE(SecureStorage::StoreValue("g", "flipped", "again"));
  EXPECT_EQ(SecureStorage::ReadValue("g", "flipped"), "again");
}

TEST_F(SecureStorageTest, KillingAWriterLeavesTheOldValueOrTheNew) {
  // The values differ in both letter and length, so a mixture or a partly written file equals
  // neither. Their size also gives the kill more chance to land in the middle of a write.
  const std::string oldValue(200000, 'o'), newValue(300000, 'n');
  ASSERT_TRUE(SecureStorage::StoreValue("g", "k", oldValue));
  for (int round = 0; round < 3; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test runner; only the
      // signal ends it.
      for (int i = 0;; ++i) SecureStorage::StoreValue("g", "k", i % 2 ? oldValue : newValue);
    }
    // Waits 15, 25 and 35 ms, so the rounds stop the writer at different moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 10 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so no other process is writing while this reads.
    auto value = SecureStorage::ReadValue("g", "k");
    ASSERT_TRUE(value) << "a killed write damaged the entry";
    EXPECT_TRUE(*value == oldValue || *value == newValue);
  }
}

TEST_F(SecureStorageTest, Clearing) {
  SecureStorage::StoreValue("user_data", "a", "1");
  SecureStorage::StoreValue("user_data", "b", "2");
  SecureStorage::StoreValue("apple_login", "c", "3");
  SecureStorage::StoreValue("static_data", "d", "4");
  // Clearing a key that does not exist does no harm to the other keys in the group.
  SecureStorage::ClearStorageValues("user_data", {"a", "missing"});
  EXPECT_FALSE(SecureStorage::ReadValue("user_data", "a"));
  EXPECT_EQ(SecureStorage::ReadValue("user_data", "b"), "2");
  // The list names the groups to keep, so only static_data goes here.
  SecureStorage::ClearStorageExcept({"user_data", "apple_login"});
  EXPECT_FALSE(SecureStorage::ReadValue("static_data", "d"));
  EXPECT_EQ(SecureStorage::ReadValue("apple_login", "c"), "3");
  SecureStorage::ClearStorageGroup("user_data");
  EXPECT_FALSE(SecureStorage::ReadValue("user_data", "b"));
  EXPECT_EQ(SecureStorage::ReadValue("apple_login", "c"), "3");
  // Without this file the entries that remain could not be decrypted after a restart.
  EXPECT_TRUE(fs::exists(root / "store" / "secret"));  // clearing groups keeps the secret
}

}  // namespace
}  // namespace dravik
