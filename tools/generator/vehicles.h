// Cars from their descriptions in content/generate: a body of painted, trim, glass and lamp parts, the
// rig that places the body, four wheels and the driver, and treaded wheels.
#pragma once


#include <filesystem>
#include <string>
#include <vector>

namespace dravik::kit {

// Each takes its item of the generate file as JSON text.
// Writes <address>/body.gltf and <address>/combiner.gltf; returns the two addresses made.
std::vector<std::string> MakeCar(const std::string& itemJson, const std::filesystem::path& out);
// Writes <address>.gltf: a tyre with two staggered rows of tread blocks, a rim with spokes and a hub.
void MakeWheel(const std::string& itemJson, const std::filesystem::path& out);

}  // namespace dravik::kit
