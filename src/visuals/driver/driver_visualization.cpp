/*
 * Streams a driver's rig and clothing in one coroutine, task_Stream, and then lets the other
 * methods act on the result. The initialized flag is the hinge: it means the attempt is over, not
 * that it succeeded, and streamingError or a missing rig marks a failure. Clothing asked for
 * before then is collected in deferredClothing and fitted once the flag is set. Animation names
 * are stored even when they cannot play yet, and OnEnable picks them up. While the state is
 * Driving, LateUpdate overwrites the object's pose with the seat's.
 */
#include "visuals/driver/driver_visualization.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "visuals/driver/avatar_clothing.h"
#include "visuals/driver/driver_animations.h"

namespace dravik {

namespace {
// One source shared by all drivers, built on first use, so it can be plugged in whatever order the
// program's globals are constructed.
std::function<const ServerStaticData*()>& StaticDataSource() {
  static std::function<const ServerStaticData*()> source;
  return source;
}
}  // namespace

// Tasks already waiting for static data notice the new source, because they look it up again at
// each check.
void DriverVisualization::PlugStaticData(std::function<const ServerStaticData*()> source) {
  StaticDataSource() = std::move(source);
}

void DriverVisualization::InitializeDriver(Ref<Object> seat, dravik::Gender gender, const AvatarSet::Items& clothing,
                                           const Options& options) {
  if (!options.playerName.empty()) Owner().SetName("Driver_" + options.playerName);
  if (!seat) {
    // Nowhere to sit: done, with the reason, so the race does not wait for this driver.
    initialized = true;
    streamingError = "Driver has no seat";
    return;
  }
  driverJoint = seat;
  animateDriving = options.animateDriving;
  StartTask(task_Stream(gender, clothing, options, std::nullopt));
}

// The parent stands in for the seat. Both tasks can start at once, since task_Stand waits for the
// flag that task_Stream sets.
void DriverVisualization::InitializeStandalone(dravik::Gender gender, const AvatarSet::Items& clothing,
                                               std::optional<Color> skinColor, State standState, std::string animation,
                                               std::optional<std::string> layer) {
  Options options;
  options.skinColor = skinColor;
  driverJoint = Owner().Parent();
  if (!driverJoint) {
    initialized = true;
    streamingError = "Driver has no seat";
    return;
  }
  StartTask(task_Stream(gender, clothing, options, std::move(layer)));
  StartTask(task_Stand(standState, std::move(animation)));
}

Task DriverVisualization::task_Stand(State standState, std::string animation) {
  // task_Stream does not suspend between setting the flag and its last PlayAnimation, so this
  // resumes after it, and the state and animation given here replace the driving defaults.
  co_await Until([this] { return initialized; });
  if (streamingError) co_return;
  Owner().SetLocalPose(Vec3(0), Quat(IDENTITY));
  SetState(standState);
  PlayAnimation(std::move(animation));
}

// Clothing and options are taken by value because the coroutine runs on after its caller has
// returned.
Task DriverVisualization::task_Stream(dravik::Gender gender, AvatarSet::Items clothing, Options options,
                                      std::optional<std::string> layer) {
  avatarGender = gender;
  std::string address = gender == Gender::Female ? combinerFemale : combinerMale;
  auto handle = AddressablesManager::LoadAsset<Model>(address, AssetLoadMode::Scene);
  // Stored before the first wait, so that OnDestroy can release the handle if the driver goes away
  // during loading.
  loadedRig = handle;
  co_await handle.Yield();
  auto model = handle.GetAsset();
  if (!model) {
    // Done and hidden, so the race reports the error instead of waiting for this driver.
    handle.Release();
    // Emptied after the release, or OnDestroy would release the same handle a second time.
    loadedRig.reset();
    initialized = true;
    streamingError = "Asset error: " + address;
    Owner().SetActive(false);
    co_return;
  }
  auto root = Instantiate(*model, OwnerRef());
  root->SetLocalPose(Vec3(0), Quat(IDENTITY));
  rig = root->Add<CombineInfo>();
  // The rig's bare body is skinned to its whole skeleton: its bone list is every slot's.
  Ref<RenderComponent> body = root->GetInChildren<SkinnedMeshRenderer>(true);
  for (auto slot : {TargetType::Helmet, TargetType::Jacket, TargetType::Pants, TargetType::Gloves, TargetType::Arms,
                    TargetType::Boots, TargetType::Head, TargetType::Shirt})
    rig->combinerTargets.push_back({slot, root, body});
  // The moves name bones from the skeleton's top ("Hips/..."), which the model wraps in a node of its
  // own: the animator sits on that node, and it is the active rig whose bones the clothing takes.
  auto hips = root->FindDeep("Hips", true);
  // Falls back to the instance's root when there is no Hips node; the root is not its own child,
  // so the tag below is then left out.
  auto skeleton = hips && hips->Parent() ? hips->Parent() : root;
  if (skeleton->Parent() == root) skeleton->SetTag(combiner::ROOT_BONE_TAG);
  rig->SetLayer(layer);
  rig->SetVisible(false);
  root->SetActive(true);
  // Runs before the clothing is handed over, so it switches off what the model brought along, such
  // as the bare body, which still supplies the bones.
  for (auto& r : Owner().GetAllInChildren<RenderComponent>(true)) r->SetEnabled(false);
  animator = skeleton->Add<Animator>(DriverAnimations());
  avatarSet = root->Add<AvatarSet>();
  // Parts swapped in later (a change in the gear tab) take the driver's look in the frame they appear.
  avatarSet->onPartsSwapped = Bind([this] {
    DressMaterials();
    if (skin) ApplySkinColor(*skin);
  });
  avatarSet->InitializeAsDriver(rig, gender, clothing);
  skin = options.skinColor;
  if (skin) ApplySkinColor(*skin);
  co_await NextFrame();
  co_await Until([this] { return !IsStreaming(); });
  SetState(options.inactive ? State::Inactive : State::Driving);
  initialized = true;
  if (deferredClothing) {
    avatarSet->SetItems(*deferredClothing);
    deferredClothing.reset();
  }
  rig->SetVisible(true);
  // For an inactive driver the object is off by now: this stores the name, and OnEnable plays it
  // once the object is shown.
  PlayAnimation(ANIM_STEER_LEFT);
}

std::optional<std::string> DriverVisualization::StreamingError() const {
  if (!initialized) return "Not initialized yet!";
  if (streamingError) return streamingError;
  return avatarSet ? avatarSet->StreamingError() : std::nullopt;
}

void DriverVisualization::ApplyClothing(const DataClothingItem& item) {
  StartTask(task_ReplaceClothing({{item.AttachSlot(), item.id}}));
}

void DriverVisualization::ApplyClothing(const std::map<TargetType, std::string>& itemIds) {
  StartTask(task_ReplaceClothing(itemIds));
}

void DriverVisualization::ApplyClothing(TargetType slot, const std::string& itemId) {
  StartTask(task_ReplaceClothing({{slot, itemId}}));
}

void DriverVisualization::ClearClothing(TargetType slot) {
  if (avatarSet) avatarSet->ClearItem(slot);
}

// The map is a copy, since the wait for static data can outlast the caller's argument.
Task DriverVisualization::task_ReplaceClothing(std::map<TargetType, std::string> itemIds) {
  auto ready = [] {
    auto& source = StaticDataSource();
    const ServerStaticData* data = source ? source() : nullptr;
    return data && data->Initialized() ? data : nullptr;
  };
  co_await Until([&] { return ready() != nullptr; });
  PutOn(FetchClothing(ready()->Blob().clothing, itemIds));
}

// Fits the items now, or keeps them for right after the driver has streamed.
void DriverVisualization::PutOn(const AvatarSet::Items& clothing) {
  // A driver that ended without an avatar set matches neither branch, and the items are dropped.
  if (initialized && avatarSet)
    avatarSet->SetItems(clothing);
  else if (!initialized) {
    if (!deferredClothing) deferredClothing.emplace();
    for (auto& entry : clothing) {
      auto& d = *deferredClothing;
      // Requests made while streaming merge by slot: a jacket then gloves keeps both, a second
      // jacket replaces the first.
      auto found = std::find_if(d.begin(), d.end(), [&](auto& e) { return e.first == entry.first; });
      if (found != d.end()) *found = entry;
      else d.push_back(entry);
    }
  }
}

// Driving, Results and GearTab show the object; Undefined and Inactive hide it.
void DriverVisualization::SetState(State value) {
  state = value;
  if (initialized && !rig) return;  // a driver that never got its rig stays hidden
  bool shown = value == State::Driving || value == State::Results || value == State::GearTab;
  if (Owner().ActiveSelf() != shown) Owner().SetActive(shown);
}

void DriverVisualization::PlayAnimation(std::string name) {
  activeAnimation = std::move(name);
  if (!animator) return;
  if (activeAnimation.empty()) {
    animator->SetEnabled(false);
    return;
  }
  animator->SetEnabled(true);
  if (!initialized || !Owner().ActiveInHierarchy()) return;  // plays when next enabled
  // The modulo keeps the result in range at the top end: with a maximum of 7, a draw of 0.5 gives
  // 3, and a draw of 1 would give 7, wrapped to 0. The maximum must not be 0.
  animator->SetInteger("RandomVictoryAnimation", static_cast<int>(random.Value() * static_cast<float>(maximumRandomVictoryPose)) % maximumRandomVictoryPose);
  animator->SetInteger("RandomMatchmakingAnimation", static_cast<int>(random.Value() * static_cast<float>(maximumMatchmakingPose)) % maximumMatchmakingPose);
  animator->Play(activeAnimation);
}

void DriverVisualization::OnEnable() {
  if (initialized && !activeAnimation.empty()) PlayAnimation(activeAnimation);
}

// Clothing, skin and visor take the driver shader, keeping their colours.
void DriverVisualization::DressMaterials() {
  auto shader = Shader::Find("driver");
  for (auto& r : Owner().GetAllInChildren<SkinnedMeshRenderer>(true))
    for (auto& m : r->materials) {
      // Materials converted by an earlier call are passed over, so repeated part swaps do not
      // clone them again.
      if (!m || m->GetShader() == shader) continue;
      // The clone replaces the list entry, leaving the original material unchanged for whatever
      // else uses it.
      m = m->Clone();
      m->SetShader(shader);
      m->SetKeyword("VISOR", m->Name() == "Visor");
      m->SetFloat("_Sheen", m->Name() == "Skin" ? 0.0f : m->Name() == "ClothAccent" ? 0.8f : 0.5f);
    }
}

// Skin shows where clothing leaves it: the face under an open helmet, the arms under a tee.
void DriverVisualization::ApplySkinColor(Color color) {
  skin = color;
  if (!rig) return;
  // Parts without colour options are marked as skin before the colour is applied; parts that have
  // their own keep them.
  for (auto& target : rig->BoundTargets())
    if (target.gameObject && !target.gameObject->Get<ColorOptions>())
      target.gameObject->Add<ColorOptions>(std::vector<ColorType>{ColorType::Skin});
  rig->ApplyColor(ColorType::Skin, color);
}

// The state changes first: it ends the seat following in LateUpdate, which would undo the pose
// reset, and activates the object, without which PlayAnimation would merely store the name.
void DriverVisualization::PrepareForStaticDisplay(int resultIndex) {
  SetState(State::Results);
  Owner().SetLocalPose(Vec3(0), Quat(IDENTITY));
  Owner().SetLocalScale(Vec3(1));
  // Indices outside 0 to 3 are clamped: -1 plays the first-place pose, 7 the third-place one.
  PlayAnimation(ANIM_RESULTS[static_cast<size_t>(std::clamp(resultIndex, 0, 3))]);
  if (animator) animator->SetApplyRootMotion(true);
  for (auto& r : Owner().GetAllInChildren<SkinnedMeshRenderer>(true)) r->castShadows = true;
}

void DriverVisualization::LateUpdate() {
  if (!initialized || state != State::Driving || !driverJoint) return;
  Owner().SetPosition(driverJoint->Position());
  Owner().SetRotation(driverJoint->Rotation());
  if (!animateDriving || !animator) return;
  // The driver counter-steers in a drift.
  float target = latestData.ghost.rotationDelta;
  if (latestData.common.driftEngaged) target = -target;
  // The sign is flipped before smoothing, so entering a drift swings the arms across instead of
  // snapping them.
  steeringAngle.Update(target, Time::Delta());
  float a = Clamp(steeringAngle.Value(), -MAX_ANGLE, MAX_ANGLE);
  activeAnimation = a >= 0 ? ANIM_STEER_LEFT : ANIM_STEER_RIGHT;
  // Both steering clips have speed 0, so the time passed here alone sets the pose. An angle of
  // -22.5 picks the right-hand clip at 22.5 / 45 = 0.5, halfway with the default linear curve.
  // Both clips start from the same neutral pose, so changing sides at 0 does not jump.
  animator->Play(activeAnimation, Clamp01(steerCurve.Evaluate(std::abs(a) / MAX_ANGLE)));
}

void DriverVisualization::OnDestroy() {
  if (loadedRig) loadedRig->Release();
}

}  // namespace dravik
