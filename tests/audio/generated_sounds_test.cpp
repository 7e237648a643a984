// Listens by numbers to the generated sound set of the content build: no clipping, levels matched,
// loops that meet themselves without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/audio_content.h"
#include "engine/assets/catalogue.h"
#include "engine/sound/audio_clip.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// The two dB values are relative to a full scale of 1.0; the other three are plain differences
// between sample values.
struct Levels {
  // seam: the jump from the last sample to the first; step: the typical jump; edge: the biggest one inside
  float peakDb, rmsDb, seam, step, edge;
};

// Walks the samples once. The clip must not be empty, since front and back are read and the sums
// are divided by the size.
Levels Measure(const AudioClip& clip) {
  const auto& s = clip.Samples();
  double sum = 0, steps = 0;
  float peak = 0, edge = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]));
    sum += static_cast<double>(s[i]) * s[i];
    if (i == 0) continue;
    steps += std::pow(s[i] - s[i - 1], 2);
    edge = std::max(edge, std::abs(s[i] - s[i - 1]));
  }
  // The floor of 1e-9 turns digital silence into -180 dB instead of minus infinity. An amplitude
  // of 0.5 gives about -6 dB.
  auto db = [](double v) { return static_cast<float>(20 * std::log10(std::max(v, 1e-9))); };
  return {db(peak), db(std::sqrt(sum / static_cast<double>(s.size()))), std::abs(s.back() - s.front()),
          static_cast<float>(std::sqrt(steps / static_cast<double>(s.size()))), edge};
}

// The address sounds/cars/boost_loop becomes sounds/cars/boost_loop.ogg under the content folder.
std::shared_ptr<AudioClip> Open(const std::string& address) {
  return AudioClip::FromFile(address, (fs::path(DRAVIK_CONTENT_DIR) / (address + ".ogg")).string());
}

TEST(GeneratedSounds, NoneClipsMusicSitsNearMinus16AndEffectsBelow) {
  ASSERT_TRUE(fs::exists(fs::path(DRAVIK_CONTENT_DIR) / "sounds"));
  int files = 0;
  // What the catalogue lists, not what lies in the folder: an earlier build may have left files behind.
  auto catalogue = AssetCatalogue::Open(DRAVIK_CONTENT_DIR);
  ASSERT_TRUE(catalogue.Ok()) << catalogue.Error();
  for (const auto* entry : catalogue.Value().WithLabel("sounds")) {
    if (entry->kind != AssetKind::Sound) continue;
    const std::string& address = entry->address;
    auto levels = Measure(*Open(address));
    ++files;
    // -1 dB is a peak of about 0.89 of full scale.
    EXPECT_LT(levels.peakDb, -1.0f) << address;
    if (address.starts_with("sounds/music/"))
      EXPECT_NEAR(levels.rmsDb, -16, 1.5f) << address;
    else
      EXPECT_LT(levels.rmsDb, -17) << address;
  }
  // Without this count an empty or mislabelled catalogue would skip the loop body and pass.
  EXPECT_GE(files, 100);
}

TEST(GeneratedSounds, LoopsMeetThemselvesWithoutAClickAndSongsEndInSilence) {
  std::vector<std::string> loops{"sounds/ui/lootbox_loop", "sounds/ui/car_unveil_loop", "sounds/cars/boost_loop",
                                 "sounds/cars/engine_low", "sounds/cars/engine_mid", "sounds/cars/engine_high"};
  for (const char* f : {"gravel", "dirt", "tarmac", "sand", "mud", "snow", "water", "wood", "metal"})
    for (const char* kind : {"_roll", "_scrub"}) loops.push_back(std::string("sounds/cars/surfaces/") + f + kind);
  for (const char* bed : {"wind", "forest", "arctic", "jungle", "gusts", "insects", "stream", "hum", "crowd"})
    loops.push_back(std::string("sounds/ambience/") + bed);
  for (auto& address : loops) {
    auto levels = Measure(*Open(address));
    // The seam may be five times the loop's own typical step, so a noisy loop may jump further
    // than a smooth one. The 0.01 floor spares very quiet loops: a step of 0.004 allows 0.02, a
    // step of 0.001 still allows 0.01.
    EXPECT_LT(levels.seam, std::max(0.01f, 5 * levels.step)) << address << " step " << levels.step;
  }
  auto songs = GameSongs();
  EXPECT_EQ(songs.menu.size(), 3u);
  EXPECT_EQ(songs.delayBetweenSongs, 2);
  // The tutorial and menu songs are added to the local race list so that one loop checks them all.
  songs.race.push_back(songs.ftue);
  songs.race.insert(songs.race.end(), songs.menu.begin(), songs.menu.end());
  for (auto& address : songs.race) {
    auto clip = Open(address);
    EXPECT_GT(clip->Length(), 20) << address;
    EXPECT_LT(std::abs(clip->Samples().front()), 0.01f) << address;
    EXPECT_LT(std::abs(clip->Samples().back()), 0.01f) << address;
  }
}

TEST(GeneratedSounds, EveryInterfaceSoundHasItsOwnFile) {
  auto list = GameInterfaceSounds();
  // A sound dropped from the list would pass the file check, so the exact count catches it; adding
  // one means raising this number.
  EXPECT_EQ(list.size(), 60u);
  for (auto& s : list) EXPECT_TRUE(fs::exists(fs::path(DRAVIK_CONTENT_DIR) / (s.clip.Address() + ".ogg"))) << s.id;
}

}  // namespace
}  // namespace dravik
