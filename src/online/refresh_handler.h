// A subscription of a scene object to cached server records. Created on the object, it delivers a
// cached record at once or fetches it from its path; afterwards it is called on every refresh of its
// types, once all of them have data (with none for each after a failed fetch). It ends with its object.
//
//   RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) { Show(id); }));
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "online/web_request.h"

namespace dravik {

class ConnectionManager;

class RefreshHandler : public Component {
 public:
  struct HandlerData {
    std::type_index type;
    std::string debugIdentifier;
    Priority priority = Priority::Minor;
    std::optional<std::any> readyData;  // the last record received; none before and after a failed fetch
    // Queues the type's own path; the answer arrives through the cache.
    std::function<void(ConnectionManager&, const HandlerData&, Callback<int, std::string> onError)> fetch;
  };

  // Null when no connection manager exists.
  template <class T>
  static Ref<RefreshHandler> Create(Ref<Object> target, const Callback<const T*>& onRefresh,
                                    std::string debugIdentifier = {}, Priority priority = Priority::Minor);
  template <class T, class J>
  static Ref<RefreshHandler> Create(Ref<Object> target, const Callback<const T*, const J*>& onRefresh,
                                    std::string debugIdentifierT = {}, std::string debugIdentifierJ = {},
                                    Priority priority = Priority::Minor);

  // Unregisters and registers every type again: cached ones are delivered again, others fetched.
  void Refresh();
  void OnDataRefresh(std::type_index type, const std::any* data);
  bool IsDataReady() const;
  std::vector<std::type_index> DataTypes() const;
  const HandlerData* GetHandler(std::type_index type) const;

  void OnDestroy() override;

  RefreshHandler(std::vector<HandlerData> data, std::function<void(const std::vector<const std::any*>&)> callback)
      : handlerData(std::move(data)), callback(std::move(callback)) {}

 private:
  template <class T>
  static HandlerData Data(std::string debugIdentifier, Priority priority);
  static bool ManagerExists();

  std::vector<HandlerData> handlerData;
  std::function<void(const std::vector<const std::any*>&)> callback;
};

}  // namespace dravik

#include "online/connection_manager.h"

namespace dravik {

template <class T>
RefreshHandler::HandlerData RefreshHandler::Data(std::string debugIdentifier, Priority priority) {
  HandlerData d{.type = typeid(T), .debugIdentifier = std::move(debugIdentifier), .priority = priority};
  if constexpr (HasPrimaryEndPoint<T>) {
    d.fetch = [](ConnectionManager& manager, const HandlerData& data, Callback<int, std::string> onError) {
      manager.template EnqueueFetch<T>(data.priority, std::move(onError), data.debugIdentifier);
    };
  }
  return d;
}

template <class T>
Ref<RefreshHandler> RefreshHandler::Create(Ref<Object> target, const Callback<const T*>& onRefresh,
                                           std::string debugIdentifier, Priority priority) {
  if (!ManagerExists() || !target) return {};
  auto handler = target->Add<RefreshHandler>(std::vector<HandlerData>{Data<T>(std::move(debugIdentifier), priority)},
                                             [onRefresh](const std::vector<const std::any*>& values) {
                                               onRefresh(values[0] ? std::any_cast<T>(values[0]) : nullptr);
                                             });
  handler->Refresh();
  return handler;
}

template <class T, class J>
Ref<RefreshHandler> RefreshHandler::Create(Ref<Object> target, const Callback<const T*, const J*>& onRefresh,
                                           std::string debugIdentifierT, std::string debugIdentifierJ,
                                           Priority priority) {
  if (!ManagerExists() || !target) return {};
  auto handler = target->Add<RefreshHandler>(std::vector<HandlerData>{Data<T>(std::move(debugIdentifierT), priority),
                                                                      Data<J>(std::move(debugIdentifierJ), priority)},
                                             [onRefresh](const std::vector<const std::any*>& values) {
                                               onRefresh(values[0] ? std::any_cast<T>(values[0]) : nullptr,
                                                         values[1] ? std::any_cast<J>(values[1]) : nullptr);
                                             });
  handler->Refresh();
  return handler;
}

}  // namespace dravik
