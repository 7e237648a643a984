// Cars and drivers are rigs onto which separately streamed parts are bound, one part per slot (body and
// wheels; helmet, jacket, shirt and the rest). CombineInfo is the rig: its slot targets, the parts bound
// now, the colours applied to them and the anchors other components read. A StreamRequest loads only
// the slots whose address changed, keeps every old part until all new ones have loaded and then swaps
// them all in one frame. AvatarSet merges assembly items into one slot map, applying exclusions.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assembly/assembly.h"
#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/model.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {

class RenderComponent;
class SkinnedMeshRenderer;

enum class ColorType { Primary = 0, Secondary = 1, Skin = 2 };

// Marks a part's colourable renderers: ApplyColor tints them.
class ColorOptions : public Component {
 public:
  explicit ColorOptions(std::vector<ColorType> supported) : supported(std::move(supported)) {}
  bool Supports(ColorType type) const;
  void ApplyColor(ColorType type, Color color);

 private:
  std::vector<ColorType> supported;
};

// The bone names a skinned part was made on, baked from its skeleton when the part is made and
// carried in its template: at binding, the part's renderer takes the active rig's bones of those
// names. A part without one, or with useTargetBones, takes the slot's bone list instead.
class BoneData : public Component {
 public:
  bool useTargetBones = false;
  Ref<SkinnedMeshRenderer> skinnedMesh;
  std::vector<std::string> bones;  // in the renderer's bone order
  std::string rootBone;

  // Stores the names of the skinned mesh's bones and of its root bone.
  void Bake();
  const std::vector<std::string>& GetBones() const { return bones; }
  const std::string& GetRootBone() const { return rootBone; }
  bool UseTargetBones() const { return useTargetBones; }
};

// One slot's place on a rig: the node its rigid parts follow and, from the slot's reference skinned
// renderer, the bones its skinned parts deform with.
struct CombinerBone {
  Ref<Object> transform;
  std::vector<Ref<Object>> hierarchy;  // empty without a skinned reference renderer
};

class CombineInfo : public Component {
 public:
  struct Target {
    TargetType type = TargetType::Undefined;
    Ref<Object> rootBone;                   // rigid parts of the slot are attached here
    Ref<RenderComponent> referenceRenderer;  // a skinned one gives the slot's bone list
  };
  struct BoundTarget {
    TargetType target = TargetType::Undefined;
    Ref<Object> gameObject;
    bool visible = true;
    std::vector<Ref<RenderComponent>> Renderers() const;
    void SetVisible(bool value);
  };

  std::vector<Target> combinerTargets;
  Ref<Object> suspensionRoot;
  std::vector<Ref<Object>> wheelTrails;
  Ref<Object> backTrail, topTrail, driverJoint;

  const std::vector<Ref<Object>>& WheelTrails() const { return wheelTrails; }
  Ref<Object> BackTrail() const { return backTrail; }
  Ref<Object> TopTrail() const { return topTrail; }
  Ref<Object> DriverJoint() const { return driverJoint; }
  const std::vector<Ref<RenderComponent>>& SuspensionRenderers() const { return suspensionRenderers; }
  const std::vector<BoundTarget>& BoundTargets() const { return boundTargets; }

  // Collects the renderers under the suspension root and hides them until the rig is shown.
  void InitializeSuspension();
  // Moves every object of the rig on the previous override's layer ("Default" when none) to the named
  // layer ("Default" for none); nothing when the name is the current override.
  void SetLayer(const std::optional<std::string>& layerName);
  const std::optional<std::string>& LayerOverride() const { return layerOverride; }
  // Slot type to its bone, built on every call.
  std::map<TargetType, CombinerBone> Skeleton() const;
  std::vector<Ref<RenderComponent>> BoundRenderers() const;
  BoundTarget& BindTarget(TargetType type, Ref<Object> part);
  bool HasBoundTarget(TargetType type) const;
  void ClearTarget(TargetType type);
  void Clear();
  void SetVisible(bool value);
  bool IsVisible() const { return isVisible; }
  // Stores the colour and tints every bound part that takes it, darkened halfway towards black.
  void ApplyColor(ColorType type, Color color);
  // After a swap: the stored colours and visibility again.
  void PostStreamAction();

 private:
  std::vector<Ref<RenderComponent>> suspensionRenderers;
  std::vector<BoundTarget> boundTargets;
  std::map<ColorType, Color> boundColors;
  std::optional<std::string> layerOverride;
  bool isVisible = true;
};

namespace combiner {

inline constexpr const char* ROOT_BONE_TAG = "RootBone";

using Bone = CombinerBone;

// Gives the renderer the bones of the active rig (a node tagged "RootBone") named as boneNames, and
// its root bone by rootBoneName; the last node of a name wins, a name without a node leaves its bone
// empty. Nothing when the active rig is not tagged.
void ProcessActiveRig(SkinnedMeshRenderer& renderer, const Ref<Object>& activeRig, std::vector<Ref<Object>>& bones,
                      const std::string& rootBoneName, const std::vector<std::string>& boneNames);

// One load of one slot; it keeps the entry it replaces (and so that part's template) until the swap.
class StreamEntry {
 public:
  StreamEntry(std::string address, Bone bone, std::shared_ptr<StreamEntry> oldEntry)
      : address(std::move(address)), bone(std::move(bone)), oldEntry(std::move(oldEntry)) {}
  void Stream();
  void Release();
  void ReleaseOldEntry();
  const std::string& Address() const { return address; }
  const combiner::Bone& SlotBone() const { return bone; }
  std::shared_ptr<const Model> Prefab() const { return asset ? asset->GetAsset() : nullptr; }
  bool IsDone() const { return asset && asset->IsDone(); }
  bool IsAssetValid() const { return asset && asset->IsAssetValid(); }

 private:
  std::string address;
  combiner::Bone bone;
  std::optional<AssetInstance<Model>> asset;
  std::shared_ptr<StreamEntry> oldEntry;
  bool released = false;
};

class StreamRequest {
 public:
  explicit StreamRequest(Ref<CombineInfo> target) : combineTarget(target) {}
  // Loads the slots whose address changed; an empty or missing address clears its slot at once.
  void Stream(const std::map<TargetType, std::optional<std::string>>& slots);
  // Every load has ended. A request with nothing to load is done at once.
  bool StreamingDone() const;
  // "Streaming not finished!" before the loads end; "Asset error: " + address for the first failed one.
  std::optional<std::string> StreamingError() const;
  // Swaps every slot to its loaded part (nothing when a load failed) and marks the request settled.
  void FinalizeStreaming();
  void ReleaseAll();
  bool Finalized() const { return finalized; }
  size_t EntryCount() const { return streamedResources.size(); }

 private:
  void Bind(const Model& prefab, const Bone& bone, TargetType slot);
  Ref<CombineInfo> combineTarget;
  std::map<TargetType, std::shared_ptr<StreamEntry>> streamedResources;
  bool finalized = false;
};

}  // namespace combiner

// The items fitted to one rig: a car's assembly points or a driver's clothing.
class AvatarSet : public Component {
 public:
  using Items = std::vector<std::pair<TargetType, std::shared_ptr<const IAssembly>>>;  // none removes the key

  void InitializeAsDriver(Ref<CombineInfo> rig, Gender gender, const Items& items);
  void InitializeAsCar(Ref<CombineInfo> rig, const Items& carItems);
  // One entry per assembly point, keyed by its slot; the first point of a slot wins, points that
  // name no known slot are left out.
  static Items ItemsFromCar(const std::vector<std::shared_ptr<const IAssembly>>& points,
                            const std::vector<TargetType>& slots);
  void SetItems(const Items& items);
  void ClearItem(TargetType key);
  std::vector<Ref<RenderComponent>> GatherRenderers() const;
  bool IsStreaming() const;
  std::optional<std::string> StreamingError() const;
  Gender AvatarGender() const { return avatarGender; }
  Ref<CombineInfo> Rig() const { return combineInfo; }
  const combiner::StreamRequest* Request() const { return streamRequest.get(); }
  // Called as soon as new parts have been swapped in, before the frame is drawn, so that their owner
  // can dress them before anyone sees them.
  Callback<> onPartsSwapped;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<TargetType, std::shared_ptr<const IAssembly>>> activeItems;  // in order of first addition
  Gender avatarGender = Gender::Undefined;
  Ref<CombineInfo> combineInfo;
  std::unique_ptr<combiner::StreamRequest> streamRequest;
};

}  // namespace dravik
