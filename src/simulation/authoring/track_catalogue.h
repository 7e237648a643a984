// The shipped tracks live in the content catalogue as text descriptions, one per track id, at
// "tracks/<track id>" (for example "tracks/track_Desert"). The game loads them by address and
// generates the plan once the text is in.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "simulation/authoring/track_generator.h"

namespace dravik {

// The catalogue address of a track's description.
std::string TrackAddress(std::string_view trackId);

// Starts loading a track's description; its value is the text for GenerateTrack.
AssetHandle<std::string> LoadTrackDescription(Assets& assets, std::string_view trackId,
                                              AssetLifetime lifetime = AssetLifetime::Scene);

// The plan of a loaded description. Throws FailedToLoadException naming the address when the load
// failed or the text is broken.
TrackPlan PlanOf(const AssetHandle<std::string>& description);

}  // namespace dravik
