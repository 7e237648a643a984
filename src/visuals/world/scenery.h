// The trackside art is content loaded by address, so that a studio can drop in its own: each landscape
// has its own rock, boulder, two trees, grass tuft, banner, fence, start arch and board under
// "scenery/<landscape>/", and all share the barrel, cone, spectator figure, nitro can and boost marker under "scenery/". The
// dressing decides where things stand; the models arrive on a later frame and fill the renderers in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/model.h"
#include "engine/render/render_component.h"
#include "visuals/world/world_dressing.h"

namespace dravik {

std::string_view LandscapeName(Landscape land);
// "scenery/<landscape>/<kind>" for the kinds of a landscape, "scenery/<kind>" for the shared ones.
std::string SceneryAddress(Landscape land, std::string_view kind);
// Every address the dressing of a landscape loads.
std::vector<std::string> SceneryAddresses(Landscape land);

// Gives the renderer the model's mesh once it has loaded (an instanced renderer's bounds follow). A
// model that cannot be had is logged, naming the address, and the renderer stays empty.
// With `farFrom` above 0 the instances at least that many metres from the camera draw a coarse copy
// of the mesh: the model's own (node "<node>_LOD1", outside its scene), or else one merged in cells
// of a twelfth of its size (see mesh_lod.h).
void LoadSceneryMesh(const std::string& address, Ref<InstancedMeshRenderer> renderer, float farFrom = 0);
void LoadSceneryMesh(const std::string& address, Ref<MeshRenderer> renderer);
// Calls `built` with the loaded model while `owner` lives.
void LoadSceneryModel(const std::string& address, Ref<Object> owner, std::function<void(const Model&)> built);

}  // namespace dravik
