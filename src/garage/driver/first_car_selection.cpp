#include "garage/driver/first_car_selection.h"

#include "data/identity/player_details.h"
#include "data/static/static_data_blob.h"
#include "engine/core/layers.h"
#include "frontend/pages/page_manager.h"
#include "garage/carviews/display_stage.h"
#include "online/login_manager.h"

namespace dravik {
namespace {

const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace

void FirstCarSelectionItem::Initialize(const DataCarConfig& carConfig) {
  if (carName) carName->SetKey(carConfig.LocalizationTag());
  if (manufacturerName) manufacturerName->SetKey(carConfig.manufacturerTag);
  if (carPerformancePanel) carPerformancePanel->Initialize(carConfig.stats);
  Owner().SetActive(true);
}

void FirstCarSelection::Initialize(SelectionCallback callback) {
  if (animator) animator->Rebind();
  StopLoading();
  // The racers stream only under an active stage.
  for (auto* stage : {&upperStage, &lowerStage})
    if (*stage) (*stage)->SetActive(true);
  // The cars stand in their stages' own light.
  sun.Off();
  initializeTask = StartTask(task_Initialize());
  carSelected = false;
  confirmed = false;
  selectionIndex = -1;
  if (processing) processing->SetActive(false);
  selectionCallback = std::move(callback);
}

bool FirstCarSelection::IsLoading() const {
  return initializeTask.IsRunning() || upperTask.IsRunning() || lowerTask.IsRunning();
}

Task FirstCarSelection::task_Initialize() {
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob& blob = *LoadedData();
  const auto& ids = blob.sharedConfig.ftueCarSelection;
  // An offered car the data lacks leaves its side empty; the other can still be picked.
  auto config = [&](size_t i) { return i < ids.size() ? blob.GetDataWithID<DataCarConfig>(ids[i]) : nullptr; };
  if (config(0)) upperTask = StartTask(task_Display(upperCarRoot, ids[0], loader1, true));
  if (config(1)) lowerTask = StartTask(task_Display(lowerCarRoot, ids[1], loader2, false));
  if (auto* car = config(0)) firstCarSelectionItemUpper->Initialize(*car);
  if (auto* car = config(1)) firstCarSelectionItemLower->Initialize(*car);
}

Task FirstCarSelection::task_Display(Ref<Object> root, std::string carId, Ref<Object> loader, bool upper) {
  const StaticDataBlob* blob = LoadedData();
  if (!blob || !root) co_return;
  if (loader) loader->SetActive(true);
  auto made = Object::Create("PlayerDataRoot", root)->Add<PlayerDataRoot>();
  (upper ? upperPlayerRoot : lowerPlayerRoot) = made;
  made->Create(PlayerDetails::Create_VisualOnly(carId, DataAvatarState::Dummy()));
  co_await WaitFor{made->StartTask(made->task_InitializeVisualOnly(blob))};
  if (!made) co_return;
  SetLayerByName(made->Owner(), LAYER);
  if (auto view = made->Visualization())
    if (auto car = view->Visualization())
      if (auto chassis = car->GetChassis()) {
        int layer = Layers::NameToLayer(LAYER);
        chassis->SetWheelMask(layer >= 0 ? Layers::Bit(layer) : 0);
        chassis->DisableChassis();
      }
  if (loader) loader->SetActive(false);
}

void FirstCarSelection::Select(int32_t index) {
  if (carSelected) return;
  carSelected = true;
  selectionIndex = index;
  ConfirmCar();
}

void FirstCarSelection::OnClick_SelectUpperCar() { Select(0); }
void FirstCarSelection::OnClick_SelectLowerCar() { Select(1); }

void FirstCarSelection::OnClick_Cancel() {
  if (!carSelected) return;
  if (animator) animator->SetTrigger(CANCEL_TRIGGER);
  carSelected = false;
  selectionIndex = -1;
}

void FirstCarSelection::OnClick_Confirm() {
  if (!carSelected || selectionIndex < 0) return;
  ConfirmCar();
}

void FirstCarSelection::ConfirmCar() {
  if (confirmed) return;
  confirmed = true;
  if (!selectionCallback) return;
  // The choice is on its way: the page waits for the flow to close it.
  if (processing) processing->SetActive(true);
  selectionCallback(selectionIndex, Bind([this] {
                      if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
                    }));
}

void FirstCarSelection::StopLoading() {
  initializeTask.Stop();
  upperTask.Stop();
  lowerTask.Stop();
  initializeTask = upperTask = lowerTask = {};
}

void FirstCarSelection::OnHide() {
  // A racer still loading stops with the page: nothing goes on with a destroyed racer.
  StopLoading();
  if (upperPlayerRoot) Object::Destroy(upperPlayerRoot->OwnerRef());
  if (lowerPlayerRoot) Object::Destroy(lowerPlayerRoot->OwnerRef());
  upperPlayerRoot = lowerPlayerRoot = {};
  for (auto* loader : {&loader1, &loader2})
    if (*loader) (*loader)->SetActive(false);
  for (auto* stage : {&upperStage, &lowerStage})
    if (*stage) (*stage)->SetActive(false);
  sun.On();
  Page::OnHide();
}

}  // namespace dravik
