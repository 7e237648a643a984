/*
 * Turns a player identity or a car id into a LockedPlayerState and builds the racer from it in one
 * replaceable load task. A refresh first compares the identity with the state last built: a
 * different car or gender goes through the load, and anything else is applied to the standing
 * racer. Each load clears the old racer and then waits for the static data, so a request may come
 * before that data is ready.
 */
#include "frontend/menuscene/standalone_player_visual_loader.h"

#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "visuals/driver/avatar_clothing.h"

namespace dravik {

const StaticDataBlob* StandalonePlayerVisualLoader::Blob() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

void StandalonePlayerVisualLoader::Awake() { ShowExtraAssets(false); }

void StandalonePlayerVisualLoader::OnEnable() {
  // The root is made once and kept when the component is disabled, whereas the refresh handler
  // lives only while it is enabled.
  if (!rootMade) {
    rootMade = true;
    activePlayerDataRoot = Object::Create("PlayerDataRoot", OwnerRef());
  }
  if (!refreshHandler)
    refreshHandler = RefreshHandler::Create<PlayerIdentity>(
        OwnerRef(), Bind(&StandalonePlayerVisualLoader::OnIdentityRefreshed), {}, Priority::Minor);
  RebindAnimator();
}

void StandalonePlayerVisualLoader::OnDisable() {
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
}

bool StandalonePlayerVisualLoader::RootInitialized() const {
  // The visualization reports ready before the load task has done its last steps, so both are
  // checked.
  return visualization && visualization->Initialized() && !loadTask.IsRunning();
}

void StandalonePlayerVisualLoader::Update() {
  if (!RootInitialized()) return;
  if (!activeChassis) activeChassis = visualization->Owner().GetInChildren<Chassis>(true);
  if (!activeChassis) return;
  // The load switches the chassis off, so the wheels are turned from here. At the default 3
  // degrees per frame a full turn takes 120 frames.
  wheelAngle += wheelRotationSpeed;
  activeChassis->SetWheelAxleAngles(wheelAngle, wheelAngle);
}

void StandalonePlayerVisualLoader::OverrideVisual(const std::string& carId) {
  if (!carId.empty()) {
    StartLoad(LockedPlayerState::Create_VisualOnly(carId, DataAvatarState::Dummy()));
    return;
  }
  const auto* cached = TryGetCache<PlayerIdentity>();
  StartTask(task_RefreshIdentity(cached ? std::optional<PlayerIdentity>(*cached) : std::nullopt));
}

void StandalonePlayerVisualLoader::OnIdentityRefreshed(const PlayerIdentity* identity) {
  // The task gets its own copy of the identity, so it does not depend on the pointer once this
  // call returns.
  if (identity) StartTask(task_RefreshIdentity(*identity));
}

Task StandalonePlayerVisualLoader::task_RefreshIdentity(std::optional<PlayerIdentity> identity) {
  // Without an identity this waits until the display goes inactive, which ends its tasks.
  co_await Until([this, &identity] { return Blob() && activePlayerDataRoot && identity; });
  if (!identity) co_return;
  Gender shownGender = shown ? shown->AvatarState().GetGender() : Gender::Undefined;
  std::string shownCar = shown ? shown->CarState().CarId() : std::string();
  // With nothing shown, the gender is Undefined and the car id empty, so a first identity that
  // names a car takes this branch.
  if (shownGender != identity->avatarState.GetGender() || shownCar != identity->selectedCarID) {
    auto state = LockedPlayerState::Create_FromIdentity(*Blob(), *identity, "");
    if (!state) co_return;  // a car the data does not know: keep what stands
    StartLoad(std::move(*state));
    co_await Until([this] { return !loadTask.IsRunning(); });
    // The build takes clothes and paint from the state, so nothing is left to apply.
    co_return;
  }
  // Same car and driver: dress and paint in place.
  if (!visualization) co_return;
  if (auto driver = visualization->Driver())
    driver->ApplyClothing(identity->avatarState.Clothing());
  if (auto car = visualization->Visualization())
    car->SetCustomizations(identity->GetActiveCarState().CurrentCustomizationsMapped());
}

void StandalonePlayerVisualLoader::StartLoad(LockedPlayerState playerState) {
  // A load during a load takes over the root; the earlier one stops with the reset.
  loadTask.Stop();
  loadTask = StartTask(task_LoadVisuals(std::move(playerState)));
}

void StandalonePlayerVisualLoader::ResetRoot() {
  if (visualization) Object::Destroy(visualization->OwnerRef());
  visualization = {};
  shown.reset();
}

Task StandalonePlayerVisualLoader::task_LoadVisuals(LockedPlayerState playerState) {
  // The cached chassis belongs to the racer about to be destroyed; Update looks up the new one
  // once the load is over.
  activeChassis = {};
  ShowExtraAssets(false);
  ResetRoot();
  co_await Until([this] { return Blob() && activePlayerDataRoot; });
  const StaticDataBlob& blob = *Blob();
  // Recorded before the car is looked up, so a car without an assembly also counts as shown, and a
  // refresh with the same car and gender does not start another load.
  shown = playerState;
  ++builds;
  const auto* assembly = blob.GetDataWithID<DataCarAssembly>(playerState.CarState().CarId());
  if (!assembly) co_return;  // nothing to show for a car the data lacks
  visualization = Object::Create("Visualization", activePlayerDataRoot)->Add<PlayerVisualization>();
  const auto& avatar = playerState.AvatarState();
  if (!avatar.skinTone.empty()) visualization->skinColor = avatar.SkinTone();
  CarVisualization::Racer racer;
  racer.localPlayer = true;
  racer.visualOnly = true;
  racer.carId = playerState.CarState().CarId();
  racer.customizations = playerState.CarState().GetCurrentCustomizationsMapped();
  racer.customizationItems = &blob.carCustomizations;
  visualization->Initialize(*assembly, racer, avatar.GetGender(),
                            AvatarClothing(blob.clothing, avatar, blob.sharedConfig.initialClothingSets));
  // The first condition ends the wait if the racer is destroyed while it initialises; otherwise
  // the task would keep waiting.
  co_await Until([this] { return !visualization || visualization->Initialized(); });
  if (!visualization) co_return;
  // A menu car stands still: no suspension, lean or wheel contact.
  if (auto car = visualization->Visualization())
    if (auto chassis = car->GetChassis()) chassis->SetEnabled(false);
  ShowExtraAssets(true);
  RebindAnimator();
}

void StandalonePlayerVisualLoader::ShowExtraAssets(bool show) {
  for (auto& o : extraAssets)
    if (o) o->SetActive(show);
}

// Runs on enabling and after each completed build, since a build replaces the objects beneath the
// root.
void StandalonePlayerVisualLoader::RebindAnimator() {
  if (!animator) return;
  animator->SetEnabled(true);
  animator->Rebind();
}

}  // namespace dravik
