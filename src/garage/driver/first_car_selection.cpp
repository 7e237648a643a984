#include "garage/driver/first_car_selection.h"

#include "data/static/static_data_blob.h"
#include "frontend/pages/page_manager.h"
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
  return initializeTask.IsRunning() || (upperRacer && upperRacer->IsLoading()) ||
         (lowerRacer && lowerRacer->IsLoading());
}

Task FirstCarSelection::task_Initialize() {
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob& blob = *LoadedData();
  const auto& ids = blob.sharedConfig.ftueCarSelection;
  // An offered car the data lacks leaves its side empty; the other can still be picked.
  auto config = [&](size_t i) { return i < ids.size() ? blob.GetDataWithID<DataCarConfig>(ids[i]) : nullptr; };
  if (config(0) && upperRacer) upperRacer->Show(ids[0]);
  if (config(1) && lowerRacer) lowerRacer->Show(ids[1]);
  if (auto* car = config(0)) firstCarSelectionItemUpper->Initialize(*car);
  if (auto* car = config(1)) firstCarSelectionItemLower->Initialize(*car);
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
  initializeTask = {};
  for (auto* racer : {&upperRacer, &lowerRacer})
    if (*racer) (*racer)->Clear();
}

void FirstCarSelection::OnHide() {
  // A racer still loading stops with the page: nothing goes on with a destroyed racer.
  StopLoading();
  for (auto* stage : {&upperStage, &lowerStage})
    if (*stage) (*stage)->SetActive(false);
  sun.On();
  Page::OnHide();
}

}  // namespace dravik
