/*
 * Uses the kit's own output to judge it: meshes are checked for normals that point away from their
 * middle, and a picture, a model and a sound are written to disk and read back by stb_image,
 * nlohmann::json and libsndfile. The second test needs the fixture's temporary folder, since its
 * writers take paths. Sizes, alpha, vertex counts and frame counts are compared with the values in
 * memory.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "tools/generator/kit/gltf_writer.h"
#include "tools/generator/kit/mesh.h"
#include "tools/generator/kit/picture.h"
#include "tools/generator/kit/sound.h"

namespace dravik::kit {
namespace {

namespace fs = std::filesystem;

class KitTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the folder is made and removed around every one.
  // The process id keeps test processes running side by side out of each other's files.
  KitTest() : folder(fs::temp_directory_path() / ("dravik-kit-" + std::to_string(getpid()))) {
    fs::create_directories(folder);
  }
  ~KitTest() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(KitTest, ConvexMeshesFaceOutward) {
  struct Case {
    const char* name;
    Mesh mesh;
  } cases[] = {{"box", Box({1, 2, 3}, Color::White())},
               {"rounded box", RoundedBox({1, 1, 2}, 0.2f, 3, Color::White())},
               {"cylinder", Cylinder(0.5f, 0.3f, 12, Color::White(), Color::White())},
               {"rock", Rock(1, 4, Color::White())}};
  for (const auto& c : cases) {
    ASSERT_FALSE(c.mesh.indices.empty()) << c.name;
    glm::vec3 centre = (c.mesh.Min() + c.mesh.Max()) * 0.5f;
    // Three indices make a face. In a convex shape the way from the centre to a face's middle runs
    // outward, so a normal with a positive dot product along it faces out; a hollow shape could
    // not be tested this way.
    for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      glm::vec3 mid = (c.mesh.positions[c.mesh.indices[i]] + c.mesh.positions[c.mesh.indices[i + 1]] +
                       c.mesh.positions[c.mesh.indices[i + 2]]) /
                      3.0f;
      ASSERT_GT(glm::dot(c.mesh.normals[c.mesh.indices[i]], mid - centre), 0) << c.name << " face " << i / 3;
    }
  }
  auto box = Box({1, 2, 3}, Color::White());
  // Box takes full sizes and centres them on the origin, so {1, 2, 3} reaches {0.5, 1, 1.5}.
  EXPECT_EQ(box.Max(), glm::vec3(0.5f, 1, 1.5f));
  auto terrain = Terrain(10, 4, 2, 1, Color::Black(), Color::White());
  for (auto n : terrain.normals) EXPECT_GT(n.y, 0);
}

TEST_F(KitTest, WritesReadableFilesDeterministically) {
  auto icon = CoinIcon(64);
  WritePng(folder / "coin.png", icon);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load((folder / "coin.png").c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 64);
  // Four bytes a pixel: row 32, column 32 is pixel 2080, and its alpha is byte 8323. Index 3 is
  // the alpha of the first pixel.
  EXPECT_EQ(pixels[(32 * 64 + 32) * 4 + 3], 255) << "opaque in the middle";
  EXPECT_EQ(pixels[3], 0) << "transparent in the corner";
  stbi_image_free(pixels);

  auto wheel = Wheel(0.4f, 0.3f, 12, 0.05f, Color::Black(), Color::White());
  WriteGltf(folder / "wheel.gltf", wheel, "wheel");
  auto doc = nlohmann::json::parse(files::Read(folder / "wheel.gltf").value());
  EXPECT_EQ(doc["asset"]["version"], "2.0");
  EXPECT_EQ(doc["accessors"][0]["count"], wheel.positions.size());
  // The vertex data goes to a .bin beside the .gltf, under the same stem.
  EXPECT_EQ(doc["buffers"][0]["byteLength"], fs::file_size(folder / "wheel.bin"));
  // glTF is right-handed: x mirrored.
  EXPECT_FLOAT_EQ(doc["accessors"][0]["min"][0].get<float>(), -wheel.Max().x);

  auto loop = EngineLoop(900, 1, 5);
  WriteOgg(folder / "a.ogg", loop);
  WriteOgg(folder / "b.ogg", loop);
  // Ogg streams carry a serial number, so one drawn at random would already make these two files
  // differ.
  EXPECT_EQ(files::Read(folder / "a.ogg"), files::Read(folder / "b.ogg"));
  SF_INFO info{};
  SNDFILE* sf = sf_open((folder / "a.ogg").c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_NEAR(static_cast<double>(info.frames), static_cast<double>(loop.samples.size()), 64);
  sf_close(sf);
  // Whole firing cycles (900 rpm, two firings a turn: 1470 samples each), so the loop has no seam.
  EXPECT_EQ(loop.samples.size() % 1470, 0u);
}

}  // namespace
}  // namespace dravik::kit
