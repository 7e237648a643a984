// Writes meshes as glTF 2.0: a .gltf JSON file and its .bin buffer beside it. glTF is right-handed with
// counter-clockwise front faces, so x is mirrored and the winding turned on the way out; a loader that
// mirrors x back gets the engine's space again. A scene is a tree of named nodes, each with any number of
// parts (one primitive and material each); one skin may bind parts to joint nodes, a vertex to one joint.
// A node may carry extras: data for the game to read off the node (the components a model brings).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {

struct GltfMaterial {
  std::string name = "Surface";
  float metallic = 0;
  float roughness = 0.85f;
  // Multiplies the vertex colours: a paint part keeps white vertices and its colour here, so a tint shows.
  Color baseColor = Color::White();
  Color emissive = Color::Black();
};

struct GltfPart {
  Mesh mesh;
  GltfMaterial material;
  // Per vertex, the index into the scene's skin joints; empty for a rigid part.
  std::vector<uint16_t> joints;
};

struct GltfNode {
  std::string name;
  int parent = -1;  // an earlier node, or -1 for a root
  glm::vec3 position{0};  // relative to the parent, in the engine's space
  std::vector<GltfPart> parts;
  // False for a root kept in the file but left out of its scene, for the game to find by name (a
  // model's coarser copies for far away): loading the scene does not build it.
  bool inScene = true;
  // JSON text of the node's "extras", or empty.
  std::string extras;
};

struct GltfScene {
  std::vector<GltfNode> nodes;
  // Nodes that skinned parts bind to; their bind pose is where the node tree puts them.
  std::vector<int> skinJoints;
  // The skeleton's top node (a joint, or a node above them all); the first joint when -1.
  int skinRoot = -1;
};

// Throws std::runtime_error if the files cannot be written or the scene has no part with triangles and no node.
void WriteGltf(const std::filesystem::path& gltfPath, const GltfScene& scene);
// A single mesh as one node named `name`.
void WriteGltf(const std::filesystem::path& gltfPath, const Mesh& mesh, const std::string& name,
               const GltfMaterial& material = {});

}  // namespace dravik::kit
