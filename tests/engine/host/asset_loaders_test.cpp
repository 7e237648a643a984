// The engine's loaders through the asset system: each kind loads from its address, and a missing or
// corrupt file of each kind fails with an error that names the address.
#include "engine/host/asset_loaders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/image_io.h"
#include "engine/render/model.h"
#include "engine/sound/audio_clip.h"
#include "engine/video/video_player.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// The 44 bytes of tri.bin are split into two views: 36 bytes of positions (3 vertices of 3 floats
// of 4 bytes), then 6 bytes of indices from offset 36. The uri is relative, so the buffer must be
// written into the same folder as the model.
std::string TriangleGltf() {
  return R"({"asset":{"version":"2.0"},"buffers":[{"uri":"tri.bin","byteLength":44}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "nodes":[{"mesh":0,"name":"Tri"}],"scenes":[{"nodes":[0]}],"scene":0})";
}

// Must match the layout in TriangleGltf: positions in bytes 0 to 35, indices from 36. The fourth
// index is padding that brings the size to 44 and lies outside the 6-byte index view.
std::string TriangleBin() {
  float p[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
  uint16_t i[4] = {0, 1, 2, 0};
  std::string bin(44, '\0');
  std::memcpy(bin.data(), p, 36);
  std::memcpy(bin.data() + 36, i, 8);
  return bin;
}

std::string Wav() {
  // The four dots hold the place of the RIFF size, which is patched in at offset 4 once the length
  // is known: 244 bytes in all, less the 8 of the first two fields, gives 236.
  std::string w = "RIFF....WAVEfmt ";
  auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
  // One channel at 8000 Hz with 2 bytes a sample gives 16000 bytes a second. The comma operators
  // run the calls left to right, which fixes the field order.
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  w += "data";
  u32(200);
  w.append(200, '\0');
  uint32_t size = static_cast<uint32_t>(w.size() - 8);
  std::memcpy(w.data() + 4, &size, 4);
  return w;
}

// Each test gets its own folder of small files, a catalogue that describes them and an asset
// system built from that catalogue.
class EngineAssetLoaders : public testing::WorldTest {
 protected:
  EngineAssetLoaders() {
    // The process id keeps test processes that run at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("dravik-loaders-" + std::to_string(getpid()));
    Image icon(4, 4);
    icon.Fill(Color::Rgb(0xff8000));
    auto png = EncodePng(icon);
    Add("ui/icons/coin", "ui/icons/coin.png", AssetKind::Picture, {png.begin(), png.end()});
    // The corrupt picture, sound and film start with their format's usual marker, so a check of
    // the first four bytes alone would let them through.
    Add("ui/icons/bad", "ui/icons/bad.png", AssetKind::Picture, "\x89PNG broken");
    Add("models/tri", "models/tri.gltf", AssetKind::Model, TriangleGltf());
    Write("models/tri.bin", TriangleBin());
    Add("models/bad", "models/bad.gltf", AssetKind::Model, "{\"asset\": ");
    Add("sounds/blip", "sounds/blip.wav", AssetKind::Sound, Wav());
    Add("sounds/bad", "sounds/bad.wav", AssetKind::Sound, "RIFF nonsense");
    Add("fonts/bad", "fonts/bad.ttf", AssetKind::Font, "not a font at all");
    Add("films/bad", "films/bad.ogv", AssetKind::Video, "OggS but nothing more");
    // These entries are in the catalogue but their path has no file, so the load fails on the file
    // and not on an unknown address. The addresses end in AssetKindName's words, which the last
    // test spells out.
    for (auto kind : {AssetKind::Picture, AssetKind::Model, AssetKind::Sound, AssetKind::Font, AssetKind::Video})
      catalogue.Add({"missing/" + std::string(AssetKindName(kind)), "missing/none", kind, {}});
    // The catalogue goes through its JSON form here, so entries added afterwards are not seen
    // until the assets are built again.
    assets = std::make_unique<Assets>(AssetCatalogue::Parse(catalogue.ToJson(), root).Value());
    RegisterEngineAssetLoaders(*assets);
  }
  ~EngineAssetLoaders() override { fs::remove_all(root); }

  void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories((root / path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // load can ask for them.
    std::ofstream(root / path, std::ios::binary) << bytes;
  }
  void Add(const std::string& address, const std::string& path, AssetKind kind, const std::string& bytes) {
    Write(path, bytes);
    catalogue.Add({address, path, kind, {}});
  }
  // Expects a single Poll to finish the load. The check does not stop the test, so callers still
  // look at Ok() themselves.
  template <class T>
  AssetHandle<T> LoadNow(const std::string& address) {
    auto h = assets->Load<T>(address);
    assets->Poll();
    EXPECT_TRUE(h.IsDone());
    return h;
  }
  template <class T>
  void ExpectNamedFailure(const std::string& address) {
    auto h = LoadNow<T>(address);
    EXPECT_FALSE(h.Ok()) << address;
    EXPECT_NE(h.Error().find(address), std::string::npos) << h.Error();
  }

  fs::path root;
  AssetCatalogue catalogue;
  std::unique_ptr<Assets> assets;
};

TEST_F(EngineAssetLoaders, LoadEachKind) {
  auto icon = LoadNow<Texture>("ui/icons/coin");
  ASSERT_TRUE(icon.Ok()) << icon.Error();
  EXPECT_EQ(icon.Value().Width(), 4);
  // Green is 0x80, and 128 / 255 is about 0.502, hence the tolerance of 0.01.
  EXPECT_NEAR(icon.Value().Picture().GetPixel(1, 1).g, 0.5f, 0.01f);
  auto model = LoadNow<Model>("models/tri");  // its buffer lies beside it
  ASSERT_TRUE(model.Ok()) << model.Error();
  ASSERT_EQ(model.Value().meshes.size(), 1u);
  EXPECT_EQ(model.Value().meshes[0].mesh->positions.size(), 3u);
  auto sound = LoadNow<AudioClip>("sounds/blip");
  ASSERT_TRUE(sound.Ok()) << sound.Error();

  std::string fontPath;
  // The broad folder comes last, as a fallback that also contains the first two.
  for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts"}) {
    if (!fs::is_directory(dir)) continue;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".ttf") {
        fontPath = e.path();
        break;
      }
    if (!fontPath.empty()) break;
  }
  // Skipping leaves the test here, after the picture, model and sound have been checked.
  if (fontPath.empty()) GTEST_SKIP() << "no font file installed";
  std::ifstream in(fontPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Add("fonts/good", "fonts/good.ttf", AssetKind::Font, bytes);
  // The font was added after the fixture parsed its catalogue, so a new asset system is needed,
  // and it starts without loaders until they are registered.
  assets = std::make_unique<Assets>(AssetCatalogue::Parse(catalogue.ToJson(), root).Value());
  RegisterEngineAssetLoaders(*assets);
  auto font = LoadNow<FontFile>("fonts/good");
  ASSERT_TRUE(font.Ok()) << font.Error();
  EXPECT_FALSE(font.Value().family.empty());
}

TEST_F(EngineAssetLoaders, MissingAndCorruptFilesNameTheirAddress) {
  ExpectNamedFailure<Texture>("ui/icons/bad");
  ExpectNamedFailure<Model>("models/bad");
  ExpectNamedFailure<AudioClip>("sounds/bad");
  ExpectNamedFailure<FontFile>("fonts/bad");
  ExpectNamedFailure<VideoClip>("films/bad");
  ExpectNamedFailure<Texture>("missing/picture");
  ExpectNamedFailure<Model>("missing/model");
  ExpectNamedFailure<AudioClip>("missing/sound");
  ExpectNamedFailure<FontFile>("missing/font");
  ExpectNamedFailure<VideoClip>("missing/video");
}

}  // namespace
}  // namespace dravik
