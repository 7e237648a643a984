/*
 * Registers the loader that turns a sound asset's raw bytes into an AudioClip through
 * AudioClip::FromMemory.
 */
#include "engine/sound/sound_assets.h"

#include "engine/assets/assets.h"
#include "engine/sound/audio_clip.h"

namespace dravik {

void RegisterSoundLoader(Assets& assets) {
  assets.RegisterLoader<AudioClip>(AssetKind::Sound, [](ByteView bytes) {
    return std::const_pointer_cast<AudioClip>(AudioClip::FromMemory("", bytes));
  });
}

}  // namespace dravik
