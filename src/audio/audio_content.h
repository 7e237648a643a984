// The game's authored sound data: the interface sound list, the playlists, the car sound sets and
// landing limits, and the objects that carry the audio managers.
#pragma once

#include "audio/ambience.h"
#include "audio/car_audio.h"
#include "audio/music_player.h"
#include "audio/ui_sounds.h"

namespace dravik {

std::vector<UISounds::Sound> GameInterfaceSounds();
// Three menu songs, five race songs and the tutorial song, 2 s apart.
MusicPlayer::Songs GameSongs();
// Roll, scrub and impacts for every ground type, the boost set, the landing limits 2, 6 and 11 m/s and the crash.
CarAudio::Setup GameCarAudio();
// Prop impacts by material family: "wood", "metal", "hard" or "soft".
EnvironmentImpactSounds::Setting PropImpact(const std::string& material, float minVelocity, const char* weight);

// A track's sound of place under `parent`: the landscape's bed ("desert", "forest", "arctic" or
// "jungle"), its reverb, and in the woods bird calls at the given world spots.
void AddTrackAmbience(Ref<Object> parent, const std::string& biome, const std::vector<Vec3>& birdSpots);

// Builds the audio managers (mixer, music, interface sounds, one-shots, listener) under a lasting object.
void AddGameAudio(Ref<Object> root);

}  // namespace dravik
