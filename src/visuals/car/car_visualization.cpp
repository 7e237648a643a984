#include "visuals/car/car_visualization.h"

namespace dravik {
namespace {

// An assembly point as streamed: its slot and its first part.
struct CarPart : IAssembly {
  std::string id;
  AssemblySlot slot;
  std::string ID() const override { return id; }
  std::vector<AssemblySlot> GetAssemblyItems(Gender) const override { return {slot}; }
  std::vector<TargetType> ExcludeSlots() const override { return {}; }
};

}  // namespace

void CarVisualization::Awake() {
  rigTransform = Object::Create("RigTransform", OwnerRef());
  avatarSet = Owner().GetOrAdd<AvatarSet>();
}

void CarVisualization::OnDestroy() {
  if (loadedCombiner) loadedCombiner->Release();
}

Task CarVisualization::task_Initialize(DataCarAssembly assembly, Racer who) {
  initialized = false;
  racer = who;
  auto handle = AddressablesManager::LoadAsset<Model>(assembly.combiner, AssetLoadMode::Scene);
  loadedCombiner = handle;
  co_await handle.Yield();
  auto model = handle.GetAsset();
  if (!model) {
    handle.Release();
    loadedCombiner.reset();
    FinalizeStreaming("Failed to load combiner " + assembly.combiner + ", asset was not found!");
    co_return;
  }
  auto rig = BuildCarRig(*model, rigTransform);
  combiner = rig->Get<CombineInfo>();
  combiner->InitializeSuspension();
  combiner->SetVisible(false);  // shown once every part is in
  std::vector<TargetType> slots;
  for (auto& point : assembly.assemblyPoints) {
    auto items = point.GetAssemblyItems(Gender::Undefined);
    if (items.empty()) continue;  // a point with no part fills no slot
    auto part = std::make_shared<CarPart>();
    part->id = point.ID();
    part->slot = items.front();
    parts.push_back(part);
    slots.push_back(point.AttachTarget());
  }
  avatarSet->InitializeAsCar(combiner, AvatarSet::ItemsFromCar(parts, slots));
  chassis = rig->Get<Chassis>();
  if (chassis) chassis->Initialize(OwnerRef(), rigTransform, racer.sphereRadius, racer.localPlayer, racer.remote);
  engine = rig->Add<EngineSimulation>();
  engine->Initialize(chassis, racer.localPlayer, !racer.visualOnly);
  StartTask(task_Stream());
}

Task CarVisualization::task_Stream() {
  co_await NextFrame();
  co_await Until([this] { return !avatarSet->IsStreaming(); });
  FinalizeStreaming(std::nullopt);
  if (StreamingError()) co_return;
  if (racer.visualOnly) PrepareForStaticDisplay();
  combiner->SetVisible(true);
}

void CarVisualization::FinalizeStreaming(std::optional<std::string> error) {
  if (initialized) return;
  initialized = true;
  streamingError = std::move(error);
}

std::optional<std::string> CarVisualization::StreamingError() const {
  if (!initialized) return "Not initialized yet!";
  if (streamingError) return streamingError;
  if (!avatarSet) return "Avatar set not loaded!";
  return avatarSet->StreamingError();
}

float CarVisualization::CurrentSpeed() const {
  return chassis ? glm::length(chassis->LatestData().common.physicsVelocity) : 0.0f;
}

void CarVisualization::SetUpdateData(const VisualizationPacket& packet) {
  if (StreamingError() || !chassis) return;
  chassis->SetUpdateData(packet);
}

void CarVisualization::OnLand(float) {
  if (racer.localPlayer && chassis) chassis->OnLand();
}

void CarVisualization::ResetVisualization() {
  if (chassis) chassis->ResetVisualization();
}

void CarVisualization::PrepareForStaticDisplay() {
  SetEnabled(false);
  if (chassis) chassis->PrepareForStaticDisplay();  // a car without a rig has nothing to still
}

std::vector<Vec3> CarVisualization::ColliderPoints() const {
  return chassis ? chassis->colliderMesh : std::vector<Vec3>{};
}

}  // namespace dravik
