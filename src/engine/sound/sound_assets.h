// Lets the asset system load sound files (Ogg Vorbis, WAV) as decoded AudioClips by address.
#pragma once

namespace dravik {

class Assets;

// Registers the AudioClip loader for sound assets.
void RegisterSoundLoader(Assets& assets);

}  // namespace dravik
