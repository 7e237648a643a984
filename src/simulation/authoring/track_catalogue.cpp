/*
 * Maps a track id to its catalogue address, starts loading the text there and turns the loaded
 * text into a plan.
 */
#include "simulation/authoring/track_catalogue.h"

namespace dravik {

std::string TrackAddress(std::string_view trackId) { return "tracks/" + std::string(trackId); }

AssetHandle<std::string> LoadTrackDescription(Assets& assets, std::string_view trackId, AssetLifetime lifetime) {
  return assets.Load<std::string>(TrackAddress(trackId), lifetime);
}

TrackPlan PlanOf(const AssetHandle<std::string>& description) {
  // The value is read only past this check; a load still under way throws too, as not loaded yet.
  if (!description.Ok())
    throw FailedToLoadException("track \"" + description.Address() + "\": " +
                                (description.IsDone() ? description.Error() : std::string("not loaded yet")));
  try {
    return GenerateTrack(description.Value());
  } catch (const FailedToLoadException& e) {
    throw FailedToLoadException("track \"" + description.Address() + "\": " + e.what());
  }
}

}  // namespace dravik
