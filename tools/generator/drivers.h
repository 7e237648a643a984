// Drivers from their descriptions in content/generate: one seated skeleton per gender, and each piece
// of clothing as its own skinned model on that skeleton, so a rig can bind it to its bones by name.
#pragma once

#include <string>

#include <filesystem>

namespace dravik::kit {

// Takes its item of the generate file as JSON text. Writes <address>.gltf for a "driver_rig" (the bare skeleton) or a "clothing" item (its piece skinned).
void MakeDriverPart(const std::string& itemJson, const std::filesystem::path& out);

}  // namespace dravik::kit
