/*
 * Turns a landscape and a kind of scenery into a content address, loads the model behind it and
 * hands its first mesh to a renderer. The address builders and the two kind tables decide what is
 * asked for. Both mesh loaders go through LoadSceneryModel, which ties the callback to an owner
 * object. A model arrives later, so the renderer is checked when the load is requested and again
 * when it ends.
 */
#include "visuals/world/scenery.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh_lod.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {

namespace {

constexpr std::string_view SHARED[] = {"barrel", "cone", "spectator", "nitro_can", "boost_marker"};
// A kind belongs in just one of the two tables: SceneryAddresses walks both, and a name in SHARED
// resolves to the shared folder whatever the landscape.
constexpr std::string_view OWN[] = {"rock", "boulder", "tree_a", "tree_b", "grass", "banner", "fence", "arch", "board"};

bool IsShared(std::string_view kind) {
  for (auto s : SHARED)
    if (s == kind) return true;
  return false;
}

std::shared_ptr<Mesh> FirstMesh(const Model& model) {
  for (auto& m : model.meshes)
    if (m.mesh) return m.mesh;
  return nullptr;
}

// The coarse copy a model brings for its mesh: the mesh of the node named "<node>_LOD1", which
// lies outside the model's scene.
std::shared_ptr<Mesh> OwnFarCopy(const Model& model, const std::shared_ptr<Mesh>& mesh) {
  // Stays empty when no node uses the mesh, and then the second loop matches nothing. If several
  // nodes use it, the last one gives the name.
  std::string name;
  for (auto& node : model.nodes)
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size() &&
        model.meshes[static_cast<size_t>(node.mesh)].mesh == mesh)
      name = node.name + "_LOD1";
  for (auto& node : model.nodes)
    if (!name.empty() && node.name == name && node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
      return model.meshes[static_cast<size_t>(node.mesh)].mesh;
  return nullptr;
}

}  // namespace

std::string_view LandscapeName(Landscape land) {
  switch (land) {
    case Landscape::Forest:
      return "forest";
    case Landscape::Arctic:
      return "arctic";
    case Landscape::Jungle:
      return "jungle";
    case Landscape::Desert:
    default:
      return "desert";
  }
}

// A kind missing from SHARED counts as the landscape's own: Arctic with "rock" gives
// "scenery/arctic/rock", with "barrel" just "scenery/barrel".
std::string SceneryAddress(Landscape land, std::string_view kind) {
  if (IsShared(kind)) return "scenery/" + std::string(kind);
  return "scenery/" + std::string(LandscapeName(land)) + "/" + std::string(kind);
}

std::vector<std::string> SceneryAddresses(Landscape land) {
  std::vector<std::string> all;
  for (auto k : OWN) all.push_back(SceneryAddress(land, k));
  for (auto k : SHARED) all.push_back(SceneryAddress(land, k));
  return all;
}

void LoadSceneryModel(const std::string& address, Ref<Object> owner, std::function<void(const Model&)> built) {
  if (!owner || !AddressablesManager::HasInstance()) return;
  auto handle = AddressablesManager::LoadAsset<Model>(address, AssetLoadMode::Scene);
  // The callback keeps the handle until the load ends; the scene's unload releases the model.
  handle.Completed(Bind(owner.Get(), [handle, address, built = std::move(built)](const std::shared_ptr<const Model>& model) {
    // A failed load ends here, so `built` runs only with a real model.
    if (!model) {
      Log::Warning("world", "scenery \"{}\" could not be loaded", address);
      return;
    }
    built(*model);
  }));
}

void LoadSceneryMesh(const std::string& address, Ref<InstancedMeshRenderer> renderer, float farFrom) {
  if (!renderer) return;
  LoadSceneryModel(address, renderer->OwnerRef(), [renderer, farFrom](const Model& model) {
    if (!renderer) return;
    renderer->mesh = FirstMesh(model);
    if (farFrom > 0 && renderer->mesh) {
      // The merging cell follows the longest side: a box of 6 by 3 by 2 metres gives cells of 0.5.
      Vec3 box = renderer->mesh->LocalBounds().Size();
      float size = std::max({box.x, box.y, box.z});
      renderer->farMesh = OwnFarCopy(model, renderer->mesh);
      if (!renderer->farMesh) renderer->farMesh = SharedClusteredMesh(renderer->mesh, size / 12);
      renderer->farFrom = farFrom;
    }
    // Called last, once mesh, far copy and distance are in place.
    renderer->Changed();
  });
}

void LoadSceneryMesh(const std::string& address, Ref<MeshRenderer> renderer) {
  if (!renderer) return;
  LoadSceneryModel(address, renderer->OwnerRef(), [renderer](const Model& model) {
    if (renderer) renderer->mesh = FirstMesh(model);
  });
}

}  // namespace dravik
