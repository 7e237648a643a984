/*
 * These tests drive the addressables manager and the pack loader over a small catalogue of text
 * files in a temporary folder. A load ends only as frames are stepped, so the tests check handles
 * before and after Step, and count references in the asset manager to see who still holds an
 * asset. The fixture has already checked the packs when a test begins; tests about the unchecked
 * state call Reset first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/assets_fixture.h"
#include "support/world_fixture.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

class AddressablesTest : public testing::WorldTest {
 protected:
  AddressablesTest() {
    // The process id keeps test programs running side by side out of each other's folder.
    root = fs::temp_directory_path() / ("dravik-addressables-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "hello.txt") << "hello";
    // gone.txt is listed but never written, so its address is known and the load fails at the
    // file.
    auto catalogue = AssetCatalogue::Parse(R"({"entries": {
      "texts/hello": {"path": "hello.txt", "kind": "text"},
      "texts/gone": {"path": "gone.txt", "kind": "text"}}})",
                                           root);
    world.Scenes().Register("Next", [](Scene&) {});
    // Both entries are text, a built-in kind, so the engine's loaders aren't needed.
    assets.Open(world, std::move(catalogue).Value(), {.engineLoaders = false});
  }
  ~AddressablesTest() override { fs::remove_all(root); }

  fs::path root;
  // Destroyed before the base class's world, which its destructor still uses.
  testing::WorldAssets assets;
};

using Text = AssetInstance<std::string>;

TEST_F(AddressablesTest, CompletedDeliversOnceAndAtOnceWhenLoaded) {
  auto handle = AddressablesManager::LoadAsset<std::string>("texts/hello");
  std::vector<std::string> got;
  // Registered before the load ends, so it is kept and runs during the steps below.
  handle.Completed([&](const Text::Asset& a) { got.push_back(a ? *a : "none"); });
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.GetAsset(), nullptr);
  Step(2);
  EXPECT_EQ(got, std::vector<std::string>{"hello"});
  handle.Completed([&](const Text::Asset& a) { got.push_back(a ? *a : "none"); });  // already loaded: at once
  EXPECT_EQ(got, (std::vector<std::string>{"hello", "hello"}));
  EXPECT_EQ(*handle.GetAsset(), "hello");
  EXPECT_EQ(handle.Address(), "texts/hello");
  handle.Release();
  EXPECT_EQ(handle.GetAsset(), nullptr);
  EXPECT_EQ(assets->References("texts/hello"), 0);
  handle.Release();  // twice is harmless
}

// Three handles to one address count as three references, and each mode drops its own: 3, then 2
// after the scene change, 1 after the player release, 0 after the global handle's own release.
TEST_F(AddressablesTest, LifetimesFollowScenesAndPlayers) {
  auto scene = AddressablesManager::LoadAsset<std::string>("texts/hello", AssetLoadMode::Scene);
  auto global = AddressablesManager::LoadAsset<std::string>("texts/hello", AssetLoadMode::Global);
  auto player = AddressablesManager::LoadAsset<std::string>("texts/hello", AssetLoadMode::Player);
  Step(2);
  EXPECT_EQ(assets->References("texts/hello"), 3);
  world.Scenes().Load("Next");
  // The scene change takes effect in a frame, not in the Load call.
  Step();
  EXPECT_EQ(assets->References("texts/hello"), 2);  // the scene's handle went with its scene
  AddressablesManager::ReleasePlayerAssets();
  EXPECT_EQ(assets->References("texts/hello"), 1);
  scene.Release();
  player.Release();  // already let go by the cache: no second release
  EXPECT_EQ(assets->References("texts/hello"), 1);
  EXPECT_EQ(*global.GetAsset(), "hello");
  global.Release();
  EXPECT_EQ(assets->References("texts/hello"), 0);
}

TEST_F(AddressablesTest, FailuresAndInvalidHandlesCompleteWithNone) {
  int nones = 0;
  // Adds 1 for each callback that gets no asset, so the count also shows that each callback ran
  // just once.
  auto count = [&](const Text::Asset& a) { nones += a == nullptr; };

  auto missing = AddressablesManager::LoadAsset<std::string>("texts/gone");  // file absent
  missing.Completed(count);
  Step(2);
  EXPECT_TRUE(missing.IsDone());
  EXPECT_FALSE(missing.IsAssetValid());
  EXPECT_EQ(nones, 1);

  // An empty address is done without a frame, and its callback runs inside Completed.
  auto empty = AddressablesManager::LoadAsset<std::string>("");
  EXPECT_TRUE(empty.IsDone());
  EXPECT_FALSE(empty.IsValid());
  empty.Completed(count);
  EXPECT_EQ(nones, 2);

  // With the packs unchecked, a load is done at once with none and takes no reference, even for a
  // good address.
  AssetPackLoader::Reset();
  auto early = AddressablesManager::LoadAsset<std::string>("texts/hello");
  EXPECT_TRUE(early.IsDone());
  early.Completed(count);
  EXPECT_EQ(nones, 3);
  EXPECT_EQ(assets->References("texts/hello"), 0);

  // A handle released before its load ends never calls back.
  AssetPackLoader::CheckPacks({}, {});
  auto dropped = AddressablesManager::LoadAsset<std::string>("texts/hello");
  bool called = false;
  dropped.Completed([&](const Text::Asset&) { called = true; });
  // Let go before any frame has run, so the steps below would expose a late callback or a leaked
  // reference.
  dropped.Release();
  Step(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(assets->References("texts/hello"), 0);
}

TEST_F(AddressablesTest, DesktopPacksAreReadyAtOnceAndReportedComplete) {
  // Undoes the fixture's own check, so that the state before and after CheckPacks can be compared.
  AssetPackLoader::Reset();
  EXPECT_FALSE(AssetPackLoader::AssetPacksReady());
  EXPECT_TRUE(AssetPackLoader::AssetPackNames().empty());
  std::vector<AssetPackLoader::PackInfo> updates;
  AssetPackLoader::CheckPacks([&](const AssetPackLoader::PackInfo& p) { updates.push_back(p); }, {});
  EXPECT_TRUE(AssetPackLoader::AssetPacksReady());
  // One update per pack name, all reported inside CheckPacks, as no frame is stepped. The
  // assertion stops the test on a mismatch, before the last update is read.
  ASSERT_EQ(updates.size(), AssetPackLoader::AssetPackNames().size());
  EXPECT_EQ(updates.back().loadedPacks, updates.back().totalPacks);
  EXPECT_EQ(AssetPackLoader::StatusName(updates.back().status), "Completed");
  EXPECT_EQ(updates.back().Progress(), 0);  // nothing to download
}

}  // namespace
}  // namespace dravik
