// Trackside scenery from its descriptions in content/generate/props.json: rocks, trees of each landscape,
// grass tufts, banners, fences, the start arch, the props that stand beside the road, and the spectator
// figure with its clothing alternatives as named nodes. Everything stands on y = 0 at its origin unless
// it is meant to sink into the ground (rocks, boulders), faces +z, and is coloured per face.
#pragma once

#include <filesystem>
#include <string>

namespace dravik::kit {

// Whether `builder` names a scenery builder.
bool IsSceneryBuilder(const std::string& builder);
// Writes <address>.gltf for a scenery item (its generate-file item as JSON text).
void MakeScenery(const std::string& itemJson, const std::filesystem::path& out);

}  // namespace dravik::kit
