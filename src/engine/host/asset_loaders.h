// The engine's loaders for the asset system, registered in one call: pictures become Textures,
// models Models, sounds AudioClips, fonts FontFiles and videos VideoClips. A missing or corrupt
// file fails its load with an error that names the address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace dravik {

// A font file checked to be readable: its family and style as the file names them, and its bytes.
struct FontFile {
  std::string family;
  std::string style;
  std::vector<uint8_t> bytes;
};

// So that Assets::Load<Texture>("ui/icons/coin"), Load<Model>, Load<AudioClip>, Load<FontFile> and
// Load<VideoClip> work.
void RegisterEngineAssetLoaders(Assets& assets);

}  // namespace dravik
