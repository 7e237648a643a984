// Models from glTF 2.0 files (.gltf with its buffers beside it, or .glb): meshes (one submesh per
// primitive), materials' base colour, texture and blending, the node tree and skins. glTF's
// right-handed axes become the world's left-handed ones by mirroring x. Instantiate builds objects
// with MeshRenderers from a model.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/io/json.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace dravik {

// A model that can't be read or makes no sense; the message names what was asked for.
class ModelError : public EngineError {
 public:
  using EngineError::EngineError;
};

struct ModelMaterial {
  std::string name;
  Color baseColor = Color::White();
  std::shared_ptr<Texture> baseTexture;  // may be null
  Color emissive = Color::Black();
  bool blended = false;
  bool doubleSided = false;
};

struct ModelMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<int> materials;  // per submesh, into Model::materials; -1 for none
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;  // nodes
  std::vector<Mat4> inverseBindMatrices;
  int skeleton = -1;  // the root joint's node, or -1
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0};
  Quat rotation{IDENTITY};
  Vec3 scale{1};
  int mesh = -1;  // into Model::meshes
  int skin = -1;  // into Model::skins
  // What the file's author attached to the node for the game (glTF "extras"); null when nothing.
  Json extras;
};

struct Model {
  std::string name;
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<ModelSkin> skins;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the default scene's root nodes
};

// Reads a model file. Throws ModelError naming `name` when it is missing or broken.
Model LoadModel(const std::filesystem::path& path, std::string_view name);
// Reads a model from .glb bytes, or from .gltf text whose buffers are embedded or lie in baseFolder.
Model LoadModel(std::span<const uint8_t> bytes, std::string_view name, const std::filesystem::path& baseFolder = {});

struct InstantiateOptions {
  // Each model material becomes one Material on it (default: "lit"), shared by the instance's renderers.
  std::shared_ptr<Shader> shader;
  // A model whose scene has one root node is built as that node: the instance's root carries the node's
  // name, local placement and renderer. Otherwise (and for several roots) a new object named after the
  // model holds the scene's roots.
  bool sceneRootIsInstanceRoot = false;
  // Filled with the object built for each model node, by node index; none for nodes outside the scene.
  std::vector<Ref<Object>>* builtNodes = nullptr;
};

// Builds the model's objects under parent (inactive while built, then active) and returns the root.
Ref<Object> Instantiate(const Model& model, Ref<Object> parent, const InstantiateOptions& options);
// The same, with a new object named after the model as the root.
Ref<Object> Instantiate(const Model& model, Ref<Object> parent = {}, std::shared_ptr<Shader> shader = nullptr);

}  // namespace dravik
