// A world with a sound system, the game's mixer, ready settings and an asset system whose sound
// addresses all lead to short generated tones, so music and interface sounds load in a frame.
#pragma once

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio/audio_assets.h"
#include "audio/audio_content.h"
#include "audio/audio_system.h"
#include "engine/sound/sound_assets.h"
#include "engine/sound/sound_system.h"
#include "support/world_fixture.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {

class AudioTest : public WorldTest {
 protected:
  // DefaultAddresses has to be static because it runs as a default argument, before there is an
  // object.
  explicit AudioTest(SoundDevice device = SoundDevice::Silent, const std::vector<std::string>& addresses = DefaultAddresses())
      : sound({.device = device}), assets(Catalogue(addresses)) {
    world.AddSystem(&sound);
    world.AddSystem(&assets);
    RegisterSoundLoader(assets);
    AudioAssets::Plug(&assets);
    // root is the same for tests in one process, so the store is cleared before SecureStorage
    // opens it and settings saved earlier cannot reach Settings::Load.
    std::filesystem::remove_all(root / "store");
    SecureStorage::Initialize(root / "store");
    Settings::Load();
    Settings::SetConnectionModeChosen(true);
  }
  ~AudioTest() override {
    // The plugged pointer is cleared and both systems leave the world here, because assets and
    // sound are destroyed right after this body, before the WorldTest base.
    AudioAssets::Plug(nullptr);
    Settings::SetConnectionModeChosen(false);
    SecureStorage::Shutdown();
    Settings::Load();
    world.RemoveSystem(&assets);
    world.RemoveSystem(&sound);
    std::filesystem::remove_all(root);
  }

  static std::vector<std::string> DefaultAddresses() {
    std::vector<std::string> out;
    for (auto& s : GameInterfaceSounds()) out.push_back(s.clip.Address());
    auto songs = GameSongs();
    for (auto* list : {&songs.menu, &songs.race})
      for (auto& a : *list) out.push_back(a);
    out.push_back(songs.ftue);
    return out;
  }

  // Every address plays the same 0.5 s tone.
  AssetCatalogue Catalogue(const std::vector<std::string>& addresses) {
    std::filesystem::create_directories(root);
    WriteTone(root / "tone.wav", 440, 0.5f);
    // The JSON is joined by hand, with a comma before the second and later entries. Addresses are
    // not escaped, so one holding a quote or a backslash would break the parse.
    std::string entries;
    for (auto& a : addresses)
      entries += fmt::format("{}\"{}\": {{\"path\": \"tone.wav\", \"kind\": \"{}\"}}", entries.empty() ? "" : ",", a,
                             AssetKindName(AssetKind::Sound));
    return AssetCatalogue::Parse("{\"entries\": {" + entries + "}}", root).Value();
  }

  static void WriteTone(const std::filesystem::path& path, float hertz, float seconds) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto n = static_cast<uint32_t>(seconds * 22050);
    // A 0.5 s tone has n = 11025 mono 16-bit samples, so the data chunk is 22050 bytes and the
    // RIFF size 36 + 22050 = 22086. Numbers go out in the host's byte order, which must be
    // little-endian for WAV.
    out.write("RIFF", 4), u32(36 + n * 2), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(22050), u32(44100),
        u16(2), u16(16), out.write("data", 4), u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(
        12000 * std::sin(2 * 3.14159265 * hertz * i / 22050.0))));
  }

  // Builds the game's audio managers and lets them start.
  void AddAudio() {
    AddGameAudio(Object::Create("Game"));
    Step(3);
  }

  Mixer& GetMixer() { return sound.GetMixer(); }

  // Must stay above assets: members are initialised in declaration order, and the initialiser of
  // assets calls Catalogue, which writes into root. The process id keeps test runs side by side
  // apart.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("dravik_audio_" + std::to_string(::getpid()));
  SoundSystem sound;
  Assets assets;
};

}  // namespace dravik::testing
