/*
 * Links a component's record types to the connection manager. Refresh registers the types,
 * OnDataRefresh keeps a copy of each record that arrives, and the callback runs once every type
 * has one; OnDestroy unregisters them.
 */
#include "online/refresh_handler.h"

namespace dravik {

bool RefreshHandler::ManagerExists() { return ConnectionManager::HasInstance(); }

void RefreshHandler::Refresh() {
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  for (auto& d : handlerData) manager->UnregisterDataRefreshHandler(this, d.type);
  auto types = DataTypes();
  // A cached record can arrive during this call. With two types on a first Refresh, the first
  // record waits in readyData for the second.
  for (auto& type : types) manager->RegisterDataRefreshHandler(Ref<RefreshHandler>(this), type);
}

void RefreshHandler::OnDataRefresh(std::type_index type, const std::any* data) {
  HandlerData* handler = nullptr;
  for (auto& d : handlerData)
    if (d.type == type) {
      handler = &d;
      break;
    }
  if (!handler) return;
  // A failed fetch clears just this type, yet the callback gets null for all of them; the other
  // records stay ready for the next delivery.
  if (!data) {
    handler->readyData.reset();
    callback(std::vector<const std::any*>(handlerData.size(), nullptr));
    return;
  }
  handler->readyData = *data;
  if (!IsDataReady()) return;
  std::vector<const std::any*> values;
  values.reserve(handlerData.size());
  // Every entry is ready here (IsDataReady).
  for (auto& d : handlerData) values.push_back(d.readyData ? &*d.readyData : nullptr);
  callback(values);
}

bool RefreshHandler::IsDataReady() const {
  return std::all_of(handlerData.begin(), handlerData.end(), [](auto& d) { return d.readyData.has_value(); });
}

std::vector<std::type_index> RefreshHandler::DataTypes() const {
  std::vector<std::type_index> types;
  types.reserve(handlerData.size());
  for (auto& d : handlerData) types.push_back(d.type);
  return types;
}

const RefreshHandler::HandlerData* RefreshHandler::GetHandler(std::type_index type) const {
  for (auto& d : handlerData)
    if (d.type == type) return &d;
  return nullptr;
}

void RefreshHandler::OnDestroy() {
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  for (auto& d : handlerData) manager->UnregisterDataRefreshHandler(this, d.type);
}

}  // namespace dravik
