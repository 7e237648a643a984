#include "visuals/car/combine_info.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/render_component.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace dravik {

namespace {

// The object and its descendants in hierarchy order, active objects only.
void CollectActive(const Ref<Object>& node, std::vector<Ref<Object>>& out) {
  if (!node || !node->ActiveSelf()) return;
  out.push_back(node);
  for (auto& child : node->Children()) CollectActive(child, out);
}

void MoveLayer(Object& node, int from, int to) {
  if (node.Layer() == from) node.SetLayer(to);
  for (auto& child : node.Children()) MoveLayer(*child, from, to);
}

}  // namespace

void BoneData::Bake() {
  if (!skinnedMesh) return;
  Log::Debug("Combiner", "Baking bone data to {}", skinnedMesh->Name());
  bones.clear();
  for (auto& b : skinnedMesh->bones) bones.push_back(b ? b->Name() : std::string());
  rootBone = skinnedMesh->rootBone ? skinnedMesh->rootBone->Name() : std::string();
}

bool ColorOptions::Supports(ColorType type) const {
  return std::find(supported.begin(), supported.end(), type) != supported.end();
}

void ColorOptions::ApplyColor(ColorType type, Color color) {
  if (!Supports(type)) return;
  for (auto& renderer : Owner().GetAllInChildren<MeshRenderer>(true)) renderer->Material()->SetColor("_Color", color);
  // Skin tints only the skin of a part (a face under a helmet, arms under a tee).
  if (type != ColorType::Skin) return;
  for (auto& skinned : Owner().GetAllInChildren<SkinnedMeshRenderer>(true))
    for (auto& m : skinned->materials)
      if (m && m->Name() == "Skin") {
        m = m->Clone();
        m->SetColor("color", color);
      }
}

std::vector<Ref<RenderComponent>> CombineInfo::BoundTarget::Renderers() const {
  return gameObject ? gameObject->GetAllInChildren<RenderComponent>() : std::vector<Ref<RenderComponent>>{};
}

void CombineInfo::BoundTarget::SetVisible(bool value) {
  auto renderers = Renderers();
  if (renderers.empty()) return;  // a part without renderers keeps its flag
  for (auto& r : renderers) r->SetEnabled(value);
  visible = value;
}

void CombineInfo::InitializeSuspension() {
  suspensionRenderers.clear();
  if (!suspensionRoot) return;
  suspensionRenderers = suspensionRoot->GetAllInChildren<RenderComponent>(true);
  for (auto& r : suspensionRenderers) r->SetEnabled(false);
}

void CombineInfo::SetLayer(const std::optional<std::string>& layerName) {
  if (layerName == layerOverride) return;
  int from = Layers::NameToLayer(layerOverride.value_or("Default"));
  int to = Layers::NameToLayer(layerName.value_or("Default"));
  layerOverride = layerName;
  if (from < 0 || to < 0) return;  // an unnamed layer holds nothing to move, or takes nothing
  MoveLayer(Owner(), from, to);
}

std::map<TargetType, CombinerBone> CombineInfo::Skeleton() const {
  std::map<TargetType, CombinerBone> bones;
  for (auto& t : combinerTargets) {
    CombinerBone bone{t.rootBone, {}};
    if (auto skinned = t.referenceRenderer ? Ref<SkinnedMeshRenderer>(dynamic_cast<SkinnedMeshRenderer*>(t.referenceRenderer.Get()))
                                           : Ref<SkinnedMeshRenderer>())
      bone.hierarchy = skinned->bones;
    bones.emplace(t.type, std::move(bone));
  }
  return bones;
}

std::vector<Ref<RenderComponent>> CombineInfo::BoundRenderers() const {
  std::vector<Ref<RenderComponent>> all;
  for (auto& b : boundTargets)
    for (auto& r : b.Renderers()) all.push_back(r);
  return all;
}

CombineInfo::BoundTarget& CombineInfo::BindTarget(TargetType type, Ref<Object> part) {
  boundTargets.push_back({type, part, true});
  return boundTargets.back();
}

bool CombineInfo::HasBoundTarget(TargetType type) const {
  return std::any_of(boundTargets.begin(), boundTargets.end(), [&](auto& b) { return b.target == type; });
}

void CombineInfo::ClearTarget(TargetType type) {
  auto it = std::find_if(boundTargets.begin(), boundTargets.end(), [&](auto& b) { return b.target == type; });
  if (it == boundTargets.end()) return;
  if (it->gameObject) Object::Destroy(it->gameObject);
  boundTargets.erase(it);
}

void CombineInfo::Clear() {
  for (auto& b : boundTargets)
    if (b.gameObject) Object::Destroy(b.gameObject);
  boundTargets.clear();
}

void CombineInfo::SetVisible(bool value) {
  isVisible = value;
  for (auto& r : suspensionRenderers)
    if (r) r->SetEnabled(value);
  for (auto& b : boundTargets) b.SetVisible(value);
}

void CombineInfo::ApplyColor(ColorType type, Color color) {
  boundColors[type] = color;
  Color dark = color;
  dark.r *= 0.5f, dark.g *= 0.5f, dark.b *= 0.5f, dark.a += (1 - color.a) * 0.5f;
  for (auto& b : boundTargets) {
    if (!b.gameObject) continue;
    auto options = b.gameObject->GetInChildren<ColorOptions>(true);
    if (options && options->Supports(type)) options->ApplyColor(type, dark);
  }
}

void CombineInfo::PostStreamAction() {
  auto colors = boundColors;
  for (auto& [type, color] : colors) ApplyColor(type, color);
  SetVisible(isVisible);
}

namespace combiner {

void StreamEntry::Stream() {
  if (released) return;
  asset = AddressablesManager::LoadAsset<Model>(address, AssetLoadMode::Scene);
}

void StreamEntry::Release() {
  if (asset) asset->Release();
  released = true;
  ReleaseOldEntry();
}

void StreamEntry::ReleaseOldEntry() {
  if (oldEntry) oldEntry->Release();
  oldEntry.reset();
}

void StreamRequest::Stream(const std::map<TargetType, std::optional<std::string>>& slots) {
  bool changed = false;
  for (auto& [slot, address] : slots) {
    auto current = streamedResources.find(slot);
    if (current != streamedResources.end() && address && current->second->Address() == *address) continue;
    changed = true;
    if (!address || address->empty()) {
      if (combineTarget) combineTarget->ClearTarget(slot);
      if (current != streamedResources.end()) {
        current->second->Release();
        streamedResources.erase(current);
      }
      continue;
    }
    auto skeleton = combineTarget ? combineTarget->Skeleton() : std::map<TargetType, Bone>{};
    auto bone = skeleton.find(slot);
    if (bone == skeleton.end()) continue;  // the rig has no target for this slot
    auto old = current != streamedResources.end() ? current->second : nullptr;
    auto entry = std::make_shared<StreamEntry>(*address, bone->second, old);
    entry->Stream();
    streamedResources[slot] = entry;
  }
  if (changed) finalized = false;
}

bool StreamRequest::StreamingDone() const {
  // A request with nothing to load has nothing to wait for.
  return std::all_of(streamedResources.begin(), streamedResources.end(), [](auto& e) { return e.second->IsDone(); });
}

std::optional<std::string> StreamRequest::StreamingError() const {
  if (!StreamingDone()) return "Streaming not finished!";
  for (auto& [slot, entry] : streamedResources)
    if (!entry->IsAssetValid()) return "Asset error: " + entry->Address();
  return std::nullopt;
}

void StreamRequest::FinalizeStreaming() {
  finalized = true;
  if (!StreamingDone() || StreamingError() || !combineTarget) return;
  for (auto& [slot, entry] : streamedResources) {
    combineTarget->ClearTarget(slot);
    entry->ReleaseOldEntry();
    if (auto prefab = entry->Prefab()) Bind(*prefab, entry->SlotBone(), slot);
  }
  combineTarget->PostStreamAction();
}

namespace {
// A few metres off, a wheel's groove faces and its finer segments no longer show; past the far
// distance it stands a few dozen pixels high, and its tread blocks, sidewall steps and spokes are a
// pixel or less. The wheel model brings its own copies for both ("<node>_LOD1", "<node>_LOD2",
// outside its scene); for a model without them, a copy merged in cells of WHEEL_FAR_CELL stands in
// far away.
constexpr float WHEEL_MIDDLE_DISTANCE = 7;  // metres from the camera
constexpr float WHEEL_FAR_DISTANCE = 18;    // metres from the camera
constexpr float WHEEL_FAR_CELL = 0.07f;     // metres
// Past this distance a driver's clothing shows no bevels, buckles or seams: a copy merged in cells
// of this size stands in, bent by the same bones.
constexpr float CLOTHING_FAR_DISTANCE = 16;  // metres from the camera
constexpr float CLOTHING_FAR_CELL = 0.04f;   // metres
// Past this distance a body's trim (bolts, grille bars, light rims) is a pixel or less.
constexpr float BODY_FAR_DISTANCE = 24;  // metres from the camera
constexpr float BODY_FAR_CELL = 0.06f;   // metres

bool IsWheel(TargetType slot) {
  return slot == TargetType::WheelLF || slot == TargetType::WheelLB || slot == TargetType::WheelRF ||
         slot == TargetType::WheelRB;
}

// The mesh of the model's node named `name`, if it has one.
std::shared_ptr<Mesh> NodeMesh(const Model& model, const std::string& name) {
  for (auto& node : model.nodes)
    if (node.name == name && node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
      return model.meshes[static_cast<size_t>(node.mesh)].mesh;
  return nullptr;
}

std::vector<MeshRenderer::Lod> WheelLods(const Model& model, const std::shared_ptr<Mesh>& mesh) {
  std::string name;
  for (auto& node : model.nodes)
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size() &&
        model.meshes[static_cast<size_t>(node.mesh)].mesh == mesh)
      name = node.name;
  std::vector<MeshRenderer::Lod> lods;
  // A copy is only drawn with the wheel's materials when its surfaces line up with the wheel's.
  auto add = [&](std::shared_ptr<Mesh> lod, float from) {
    if (lod && mesh && lod->SubMeshCount() == mesh->SubMeshCount()) lods.push_back({std::move(lod), from});
  };
  if (!name.empty()) {
    add(NodeMesh(model, name + "_LOD1"), WHEEL_MIDDLE_DISTANCE);
    add(NodeMesh(model, name + "_LOD2"), WHEEL_FAR_DISTANCE);
  }
  if (lods.empty() || lods.back().fromDistance < WHEEL_FAR_DISTANCE)
    add(SharedClusteredMesh(mesh, WHEEL_FAR_CELL), WHEEL_FAR_DISTANCE);
  return lods;
}
}  // namespace

void ProcessActiveRig(SkinnedMeshRenderer& renderer, const Ref<Object>& activeRig, std::vector<Ref<Object>>& bones,
                      const std::string& rootBoneName, const std::vector<std::string>& boneNames) {
  if (!activeRig || activeRig->Tag() != ROOT_BONE_TAG) return;
  std::vector<Ref<Object>> nodes;
  CollectActive(activeRig, nodes);
  for (size_t i = 0; i < bones.size() && i < boneNames.size(); ++i)
    for (auto& node : nodes)
      if (node->Name() == boneNames[i]) bones[i] = node;
  for (auto& node : nodes)
    if (node->Name() == rootBoneName) renderer.rootBone = node;
  renderer.bones = bones;
}

namespace {
// The components a part template brings travel in its nodes' extras, written when the part was
// made; a BoneData holds the bone names its skinned mesh was made on.
void AddAuthoredComponents(const Model& prefab, const std::vector<Ref<Object>>& built) {
  for (size_t i = 0; i < prefab.nodes.size() && i < built.size(); ++i) {
    const Json* authored = prefab.nodes[i].extras.Find("BoneData");
    if (!built[i] || !authored || !authored->IsObject()) continue;
    auto data = built[i]->Add<BoneData>();
    data->skinnedMesh = built[i]->Get<SkinnedMeshRenderer>();
    if (auto* flag = authored->Find("useTargetBones")) data->useTargetBones = flag->GetBool().value_or(false);
    if (auto* root = authored->Find("rootBone"); root && root->GetString()) data->rootBone = *root->GetString();
    if (auto* names = authored->Find("bones"); names && names->Items())
      for (auto& name : *names->Items()) data->bones.push_back(name.GetString() ? *name.GetString() : std::string());
  }
}
}  // namespace

void StreamRequest::Bind(const Model& prefab, const Bone& bone, TargetType slot) {
  auto rig = combineTarget->OwnerRef();
  // The template keeps its own local placement under the rig.
  std::vector<Ref<Object>> built;
  auto instance = Instantiate(prefab, rig, {.sceneRootIsInstanceRoot = true, .builtNodes = &built});
  AddAuthoredComponents(prefab, built);
  instance->SetLayerRecursively(rig->Layer());
  if (IsWheel(slot))
    for (auto& r : instance->GetAllInChildren<MeshRenderer>(true))
      r->lods = WheelLods(prefab, r->mesh);
  if (slot == TargetType::Body)
    for (auto& r : instance->GetAllInChildren<MeshRenderer>(true))
      r->lods = {{SharedClusteredMesh(r->mesh, BODY_FAR_CELL), BODY_FAR_DISTANCE}};
  // A part is skinned when the renderer on its root is.
  auto skinned = instance->Get<SkinnedMeshRenderer>();
  if (!skinned) {
    // Rigid parts (body, wheels and the like) follow their node.
    if (bone.transform) instance->SetParent(bone.transform, false);
    instance->SetLocalPose(Vec3(0), Quat(IDENTITY));
    instance->SetLocalScale(Vec3(1));
  } else {
    // A part made on the rig's own bone order takes the slot's bone list; one that names its bones
    // takes the active rig's bones of those names.
    auto data = instance->GetInChildren<BoneData>();
    if (!data || data->UseTargetBones()) {
      skinned->bones = bone.hierarchy;
    } else {
      std::vector<Ref<Object>> bones(data->GetBones().size());
      Ref<Object> activeRig;
      for (auto& child : rig->Children())
        if (child->Tag() == ROOT_BONE_TAG) {
          activeRig = child;
          break;
        }
      if (activeRig) ProcessActiveRig(*skinned, activeRig, bones, data->GetRootBone(), data->GetBones());
    }
    // Its bounds follow its bones, so it is drawn wherever they take it, on screen or not.
    skinned->castShadows = false;
    skinned->lods = {{SharedClusteredMesh(skinned->mesh, CLOTHING_FAR_CELL), CLOTHING_FAR_DISTANCE}};
  }
  combineTarget->BindTarget(slot, instance).SetVisible(false);
}

void StreamRequest::ReleaseAll() {
  for (auto& [slot, entry] : streamedResources) entry->Release();
  streamedResources.clear();
}

}  // namespace combiner

void AvatarSet::InitializeAsDriver(Ref<CombineInfo> rig, Gender gender, const Items& items) {
  combineInfo = rig;
  avatarGender = gender;
  streamRequest = std::make_unique<combiner::StreamRequest>(rig);
  SetItems(items);
}

void AvatarSet::InitializeAsCar(Ref<CombineInfo> rig, const Items& carItems) {
  combineInfo = rig;
  streamRequest = std::make_unique<combiner::StreamRequest>(rig);
  SetItems(carItems);
}

AvatarSet::Items AvatarSet::ItemsFromCar(const std::vector<std::shared_ptr<const IAssembly>>& points,
                                         const std::vector<TargetType>& slots) {
  Items items;
  for (size_t i = 0; i < points.size() && i < slots.size(); ++i) {
    if (slots[i] == TargetType::Undefined) continue;
    bool taken = std::any_of(items.begin(), items.end(), [&](auto& e) { return e.first == slots[i]; });
    if (!taken) items.emplace_back(slots[i], points[i]);
  }
  return items;
}

void AvatarSet::SetItems(const Items& items) {
  if (!combineInfo || !streamRequest) return;
  std::map<TargetType, std::optional<std::string>> slots;
  for (auto& [key, item] : activeItems)
    for (auto& s : item->GetAssemblyItems(avatarGender)) slots[s.attachSlot] = std::nullopt;
  for (auto& [key, item] : items) {
    auto it = std::find_if(activeItems.begin(), activeItems.end(), [&](auto& e) { return e.first == key; });
    if (item) {
      if (it != activeItems.end()) it->second = item;
      else activeItems.emplace_back(key, item);
    } else if (it != activeItems.end()) {
      activeItems.erase(it);
    }
  }
  for (auto& [key, item] : activeItems)
    for (auto& s : item->GetAssemblyItems(avatarGender)) slots[s.attachSlot] = s.prefabName;
  std::vector<TargetType> excluded;
  for (auto& [key, item] : activeItems) {
    auto exclude = item->ExcludeSlots();
    if (exclude.empty()) continue;
    if (std::find(excluded.begin(), excluded.end(), key) != excluded.end()) continue;
    excluded.insert(excluded.end(), exclude.begin(), exclude.end());
  }
  for (auto slot : excluded) slots[slot] = std::nullopt;
  streamRequest->Stream(slots);
}

void AvatarSet::ClearItem(TargetType key) {
  bool active = std::any_of(activeItems.begin(), activeItems.end(), [&](auto& e) { return e.first == key; });
  if (active) SetItems({{key, nullptr}});
}

std::vector<Ref<RenderComponent>> AvatarSet::GatherRenderers() const {
  return combineInfo ? combineInfo->BoundRenderers() : std::vector<Ref<RenderComponent>>{};
}

bool AvatarSet::IsStreaming() const {
  return streamRequest && (!streamRequest->StreamingDone() || !streamRequest->Finalized());
}

std::optional<std::string> AvatarSet::StreamingError() const {
  return streamRequest ? streamRequest->StreamingError() : std::nullopt;
}

void AvatarSet::LateUpdate() {
  if (!streamRequest || !streamRequest->StreamingDone() || streamRequest->Finalized()) return;
  streamRequest->FinalizeStreaming();
  if (!streamRequest->StreamingError()) onPartsSwapped();
}

void AvatarSet::OnDestroy() {
  if (streamRequest) streamRequest->ReleaseAll();
}

}  // namespace dravik
