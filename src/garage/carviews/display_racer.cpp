/*
 * Loads one display-only racer at a time as a child of this object. Show clears what was there and
 * starts a task that waits for the game data, looks up the car, builds the racer and puts it on
 * the layer. The ready flag is set as the last step, so a load that was stopped or found no car
 * leaves it false.
 */
#include "garage/carviews/display_racer.h"

#include "data/identity/player_details.h"
#include "data/static/static_data_blob.h"
#include "engine/core/layers.h"
#include "garage/carviews/display_stage.h"
#include "online/login_manager.h"

namespace dravik {
namespace {

const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace

TaskHandle DisplayRacer::Show(std::string carId, DataAvatarState avatar) {
  Clear();
  loading = StartTask(task_Show(std::move(carId), std::move(avatar)));
  return loading;
}

void DisplayRacer::Clear() {
  // The load is stopped before its racer is destroyed, so the task can't go on working on it.
  loading.Stop();
  loading = {};
  if (racer) Object::Destroy(racer->OwnerRef());
  racer = {};
  ready = false;
  if (loadingMark) loadingMark->SetActive(false);
}

Task DisplayRacer::task_Show(std::string carId, DataAvatarState avatar) {
  if (loadingMark) loadingMark->SetActive(true);
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob* blob = LoadedData();
  if (!blob->GetDataWithID<DataCarConfig>(carId)) {
    if (loadingMark) loadingMark->SetActive(false);
    co_return;
  }
  auto made = Object::Create("PlayerDataRoot", OwnerRef())->Add<PlayerDataRoot>();
  // Stored before the wait below, so that Clear can find and remove a half-loaded racer.
  racer = made;
  made->Create(PlayerDetails::Create_VisualOnly(carId, avatar));
  co_await WaitFor{made->StartTask(made->task_InitializeVisualOnly(blob))};
  if (!made) co_return;
  // Set after loading, so that the parts made by then are included.
  SetLayerByName(made->Owner(), layer);
  if (auto view = made->Visualization())
    if (auto car = view->Visualization())
      if (auto chassis = car->GetChassis()) {
        int index = Layers::NameToLayer(layer);
        chassis->SetWheelMask(index >= 0 ? Layers::Bit(index) : 0);
        chassis->DisableChassis();
      }
  if (loadingMark) loadingMark->SetActive(false);
  ready = true;
}

}  // namespace dravik
