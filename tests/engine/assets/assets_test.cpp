/*
 * Loads small files through Assets and checks when loads finish, how copies are shared, when they
 * are dropped and how failures are reported. The fixture writes the files to a temporary
 * directory, and Make builds a catalogue over them and an Assets tied to the world's scenes. A
 * valid load returns an unfinished handle that a later Poll completes, unless the asset is already
 * held; Poll also runs the callbacks. Tests either add Assets to the world, so that Step polls it,
 * or call Poll themselves. The last test needs only the catalogue and touches no files.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/object.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// The type the test loader produces; its width is the number after "PIC " in the file, so a test
// can tell that the bytes really went through the loader.
struct Picture {
  int width = 0;
};

class AssetsTest : public testing::WorldTest {
 protected:
  AssetsTest() {
    // The process id keeps test runs going on at the same time out of each other's directory,
    // which the destructor removes.
    root = fs::temp_directory_path() / ("dravik-assets-" + std::to_string(getpid()));
    fs::create_directories(root / "ui/icons");
    Write("ui/texts/hello.txt", "hello");
    Write("data/cars.json", R"({"buggy": 1})");
    Write("data/broken.json", R"({"buggy": )");
    Write("ui/icons/coin.pic", "PIC 64");
    Write("ui/icons/bad.pic", "\x89garbage");
    // An empty scene that gives tests something to switch to when they want scene lifetimes to
    // end.
    world.Scenes().Register("Other", [](Scene&) {});
  }
  ~AssetsTest() override { fs::remove_all(root); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }

  std::unique_ptr<Assets> Make() {
    // "data/cars" and "data/raw" name the same file under different kinds, so one is read as text
    // and the other as bytes. "ui/icons/gone" has no file on disk: parsing the catalogue does not
    // look for files, and only a load finds out.
    auto catalogue = AssetCatalogue::Parse(R"({"version": 1, "entries": {
      "ui/texts/hello": {"path": "ui/texts/hello.txt", "kind": "text", "labels": ["texts"]},
      "data/cars": {"path": "data/cars.json", "kind": "json"},
      "data/broken": {"path": "data/broken.json", "kind": "json"},
      "data/raw": {"path": "data/cars.json", "kind": "bytes"},
      "ui/icons/coin": {"path": "ui/icons/coin.pic", "kind": "picture", "labels": ["icons"]},
      "ui/icons/bad": {"path": "ui/icons/bad.pic", "kind": "picture"},
      "ui/icons/gone": {"path": "ui/icons/gone.pic", "kind": "picture"}}})",
                                           root);
    EXPECT_TRUE(catalogue) << catalogue.Error();
    // Assets is given the world's scenes so that it can learn of a scene change and let go of what
    // belonged to the old one.
    auto assets = std::make_unique<Assets>(std::move(catalogue).Value(), &world.Scenes());
    // A stand-in for the renderer's picture loader: it throws on bytes it cannot read.
    assets->RegisterLoader<Picture>(AssetKind::Picture, [](ByteView bytes) {
      auto text = ToText(bytes);
      if (!text.starts_with("PIC ")) throw std::runtime_error("not a picture");
      return std::make_shared<Picture>(Picture{std::stoi(text.substr(4))});
    });
    return assets;
  }

  fs::path root;
};

TEST_F(AssetsTest, LoadsCompleteOnALaterFrameAndCallBackThere) {
  auto owned = Make();
  auto& assets = *owned;
  // As a system of the world, Assets is polled by Step; the other tests call Poll directly.
  world.AddSystem(&assets);
  int calls = 0;
  auto text = assets.Load<std::string>("ui/texts/hello", AssetLifetime::Scene, [&](const AssetHandle<std::string>& h) {
    ++calls;
    EXPECT_EQ(h.Value(), "hello");
  });
  auto json = assets.Load<std::string>("data/cars");
  auto picture = assets.Load<Picture>("ui/icons/coin");
  auto raw = assets.Load<Bytes>("data/raw");
  EXPECT_FALSE(text.IsDone());
  EXPECT_EQ(calls, 0);
  // Value is only for finished loads and throws before that, so code that cannot wait has to check
  // IsDone or use the callback.
  EXPECT_THROW(text.Value(), EngineError);
  Step();
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(text.Ok()) << text.Error();
  EXPECT_EQ(json.Value(), R"({"buggy": 1})");
  EXPECT_EQ(picture.Value().width, 64);
  // The file {"buggy": 1} is 12 bytes long, and the bytes kind hands them over unchanged.
  EXPECT_EQ(raw.Value().size(), 12u);
  EXPECT_EQ(assets.Catalogue().WithLabel("icons").size(), 1u);

  // Already loaded: done at once, and the callback still waits for the poll.
  bool again = false;
  auto second = assets.Load<std::string>("ui/texts/hello", AssetLifetime::Scene,
                                         [&](const AssetHandle<std::string>&) { again = true; });
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(again);
  Step();
  EXPECT_TRUE(again);
  // A new load of the same address runs only its own callback; the first one is not called again.
  EXPECT_EQ(calls, 1);
  // The world belongs to the fixture and outlives this test's Assets, so it must drop its pointer
  // before the Assets is destroyed.
  world.RemoveSystem(&assets);
}

TEST_F(AssetsTest, LoadsShareOneCountedCopy) {
  auto owned = Make();
  auto& assets = *owned;
  // Both loads are asked for before the first poll, so the second has to join one that is still
  // pending. They are counted as two references to one picture.
  auto a = assets.Load<Picture>("ui/icons/coin", AssetLifetime::Global);
  auto b = assets.Load<Picture>("ui/icons/coin", AssetLifetime::Global);
  assets.Poll();
  EXPECT_EQ(a.Shared(), b.Shared());
  EXPECT_EQ(assets.References("ui/icons/coin"), 2);
  assets.Release(a);
  assets.Release(a);  // a second release of one handle counts once
  EXPECT_EQ(assets.References("ui/icons/coin"), 1);
  assets.Release(b);
  EXPECT_EQ(assets.References("ui/icons/coin"), 0);
  // The handle keeps its own share of the picture, so dropping the last counted reference takes
  // the copy out of Assets without freeing it under the handle.
  EXPECT_EQ(b.Value().width, 64) << "a released handle stays readable";

  auto fresh = assets.Load<Picture>("ui/icons/coin", AssetLifetime::Global);
  EXPECT_FALSE(fresh.IsDone()) << "a dropped copy is loaded anew";
  assets.Poll();
  // b still holds the old picture, so its memory cannot have been reused and different pointers do
  // mean a second load.
  EXPECT_NE(fresh.Shared(), b.Shared());
}

TEST_F(AssetsTest, LifetimesEndWithTheirSceneOrPlayer) {
  auto owned = Make();
  auto& assets = *owned;
  auto scene = assets.Load<std::string>("ui/texts/hello", AssetLifetime::Scene);
  auto global = assets.Load<std::string>("data/cars", AssetLifetime::Global);
  auto player = assets.Load<Bytes>("data/raw", AssetLifetime::Player);
  assets.Poll();
  // The scene change drops only the load tied to the scene. The other two stay until they are
  // released, or until ReleasePlayer for the player's.
  world.Scenes().LoadNow("Other");
  EXPECT_EQ(assets.References("ui/texts/hello"), 0);
  EXPECT_EQ(assets.References("data/cars"), 1);
  EXPECT_EQ(assets.References("data/raw"), 1);
  assets.ReleasePlayer();
  // "data/raw" and "data/cars" read the same file, but references are counted by address, so
  // dropping one leaves the other.
  EXPECT_EQ(assets.References("data/raw"), 0);
  EXPECT_EQ(assets.References("data/cars"), 1);

  // Loaded while the new scene is built: it belongs to that scene and survives its own load.
  world.Scenes().Register("Third", [&](Scene&) { assets.Load<std::string>("ui/texts/hello"); });
  world.Scenes().LoadNow("Third");
  EXPECT_EQ(assets.References("ui/texts/hello"), 1);
  // The load in the builder named no lifetime, and leaving Third drops it, so the default is the
  // scene's.
  world.Scenes().LoadNow("Other");
  EXPECT_EQ(assets.References("ui/texts/hello"), 0);
}

TEST_F(AssetsTest, BadAddressesMissingAndCorruptFilesAreErrorsNamingTheAddress) {
  auto owned = Make();
  auto& assets = *owned;
  // These break the address rules through parent steps, a leading or trailing slash, backslashes,
  // an empty part, a space, a colon or no text at all. They are refused within Load, so the handle
  // is done without a poll.
  for (const char* address : {"../secret", "/etc/passwd", "ui\\icons\\coin", "ui/../data/cars", "ui//icons",
                              "ui/icons/co in", "", "ui/icons/coin/", "c:/x"}) {
    auto h = assets.Load<Picture>(address);
    EXPECT_TRUE(h.IsDone()) << address;
    EXPECT_NE(h.Error().find("valid address"), std::string::npos) << address << ": " << h.Error();
  }
  // These addresses are well formed and fail for different reasons: no entry, no file, a loader
  // that throws, invalid JSON and a type that does not fit the kind.
  auto unknown = assets.Load<Picture>("ui/icons/none");
  auto missing = assets.Load<Picture>("ui/icons/gone");
  auto corrupt = assets.Load<Picture>("ui/icons/bad");
  auto badJson = assets.Load<std::string>("data/broken");
  auto wrongType = assets.Load<std::string>("ui/icons/coin");
  bool heard = false;
  // This address already has a load pending that will fail, and the callback must still be called,
  // so a caller waiting on it is not left hanging.
  assets.Load<Picture>("ui/icons/bad", AssetLifetime::Scene, [&](const AssetHandle<Picture>& h) {
    heard = true;
    EXPECT_FALSE(h.Ok());
  });
  assets.Poll();
  EXPECT_TRUE(heard);
  struct Case {
    std::string error;
    const char* address;
    const char* says;
  } cases[] = {{unknown.Error(), "ui/icons/none", "not in the catalogue"},
               {missing.Error(), "ui/icons/gone", "cannot read"},
               {corrupt.Error(), "ui/icons/bad", "not a picture"},
               {badJson.Error(), "data/broken", "JSON"},
               {wrongType.Error(), "ui/icons/coin", "picture"}};
  for (const auto& c : cases) {
    // The quotes are part of the search, so the message has to name the whole address and not
    // merely contain it in a longer path.
    EXPECT_NE(c.error.find(std::string("\"") + c.address + "\""), std::string::npos) << c.error;
    EXPECT_NE(c.error.find(c.says), std::string::npos) << c.error;
  }
  try {
    corrupt.Value();
    // Reached only if Value returns; the exception it should throw must carry the address as well.
    ADD_FAILURE() << "Value of a failed load must throw";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("ui/icons/bad"), std::string::npos);
  }
}

TEST(AssetCatalogueTest, RefusesUnsafeEntriesAndRoundTrips) {
  // Refused are paths that climb out of the root or start at the file system's, an address with a
  // parent step, an unknown kind, an entry without a path, a list at the top level and text that
  // is not JSON. One bad entry refuses the whole document.
  for (const char* doc : {R"({"entries": {"a": {"path": "../../etc/passwd", "kind": "text"}}})",
                          R"({"entries": {"a": {"path": "/etc/passwd", "kind": "text"}}})",
                          R"({"entries": {"../a": {"path": "a.txt", "kind": "text"}}})",
                          R"({"entries": {"a": {"path": "a.txt", "kind": "spell"}}})",
                          R"({"entries": {"a": {"kind": "text"}}})", R"([1, 2])", "not json"}) {
    EXPECT_FALSE(AssetCatalogue::Parse(doc, "/content")) << doc;
  }
  AssetCatalogue c;
  c.Add({"ui/icons/coin", "ui/icons/coin.png", AssetKind::Picture, {"icons"}});
  c.Add({"models/rock", "models/rock.gltf", AssetKind::Model, {}});
  auto back = AssetCatalogue::Parse(c.ToJson(), "/content");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back->Size(), 2u);
  EXPECT_EQ(back->Find("ui/icons/coin")->labels, std::vector<std::string>{"icons"});
  // The JSON carries only the relative path. The root comes from the second argument of Parse, and
  // FileOf joins the two.
  EXPECT_EQ(back->FileOf(*back->Find("models/rock")), fs::path("/content/models/rock.gltf"));
}

}  // namespace
}  // namespace dravik
