/*
 * Matches "track_" anywhere in a name, not just at its start, while the tutorial is left out by
 * exact name.
 */
#include "toolbox/core/scenes.h"

namespace dravik::SceneNameRef {

std::vector<std::string> GetTracks(std::span<const std::string> buildScenes, bool includeTutorial) {
  std::vector<std::string> out;
  for (auto& name : buildScenes) {
    if (name.find("track_") == std::string::npos) continue;
    if (!includeTutorial && name == Scenes::TUTORIAL_TRACK) continue;
    out.push_back(name);
  }
  return out;
}

}  // namespace dravik::SceneNameRef
