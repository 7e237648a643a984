// The game's authored sound data: the interface sound list, the playlists, the car sound sets and
// landing limits, and the objects that carry the audio managers.
#pragma once

#include <optional>
#include <vector>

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

// Where a track's placed sounds stand, in the world: spots beside the road (one every stretch of
// scenery, on alternate sides), the start line, and the water the road crosses.
struct TrackSoundSpots {
  std::vector<Vec3> roadside;
  std::optional<Vec3> start;
  Vec3 startRight = axis::RIGHT;  // across the road at the start
  std::vector<Vec3> water;
};

// A track's sound of place under `parent`: the landscape's bed ("desert", "forest", "arctic" or
// "jungle") and its reverb; placed loops by landscape (wind gusting round the arctic's ridges,
// insects in the woods, a distant hum behind the desert's start), the crowd at the start and running
// water at the crossings; and in the woods bird calls from the roadside spots.
void AddTrackAmbience(Ref<Object> parent, const std::string& biome, const TrackSoundSpots& spots);

// Builds the audio managers (mixer, music, interface sounds, one-shots, listener) under a lasting object.
void AddGameAudio(Ref<Object> root);

}  // namespace dravik
