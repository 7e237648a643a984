// Drivers from their descriptions in content/generate: one seated skeleton per gender, and each piece
// of clothing as its own skinned model on that skeleton, so a rig can bind it to its bones by name.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace dravik::kit {

// Writes <address>.gltf for a "driver_rig" (the bare skeleton) or a "clothing" item (its piece skinned).
void MakeDriverPart(const nlohmann::json& item, const std::filesystem::path& out);

}  // namespace dravik::kit
