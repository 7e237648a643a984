// Writes a mesh as glTF 2.0: a .gltf JSON file and its .bin buffer beside it. glTF is right-handed with
// counter-clockwise front faces, so x is mirrored and the winding turned on the way out; a loader that
// mirrors x back gets the engine's space again.
#pragma once

#include <filesystem>
#include <string>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {

struct GltfMaterial {
  std::string name = "Surface";
  float metallic = 0;
  float roughness = 0.85f;
};

// Throws std::runtime_error if the files cannot be written or the mesh is empty.
void WriteGltf(const std::filesystem::path& gltfPath, const Mesh& mesh, const std::string& name,
               const GltfMaterial& material = {});

}  // namespace dravik::kit
