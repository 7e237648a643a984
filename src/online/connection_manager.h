// The one queue through which every server exchange passes. It sends the head of the queue when idle,
// waits for a login when a call needs the session, signs and sends, then parses the answer, folds it
// into the typed cache and calls back; failures are retried, repaired or shown by the request's
// priority. It also keeps the server clock (from each answer's "x-time") and the refresh listeners.
// Sending never blocks a frame: exchanges are polled by the HTTP system.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "data/api/signing.h"
#include "data/common/cacheable.h"
#include "data/player/player_identity.h"
#include "engine/net/http.h"
#include "online/cache_table.h"
#include "online/network_hooks.h"
#include "online/response_cache.h"
#include "online/web_request.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RefreshHandler;

struct ConnectionSettings {
  HttpSystem* http = nullptr;  // runs the exchanges; it must be a system of the world, which polls it
  std::string serverAddress;   // base URL ending with "/"
  api::SigningKey signingKey;  // a deployment setting shared with the server
  std::string appVersion;      // the "Version" header
  double timeoutSeconds = 20;
  bool development = false;  // development builds may run forced offline
  // The connection mode chosen earlier in this run (a reload makes a new manager), and where a new
  // choice is told, so that the player is asked once a run.
  std::optional<bool> chosenOffline;
  std::function<void(bool offline)> onModeChosen;
};

class ConnectionManager : public Singleton<ConnectionManager> {
 public:
  static constexpr double NETWORK_TIMEOUT_SECS = 20;
  static constexpr float CACHE_CHECK_SECONDS = 10;
  static constexpr const char* LOADING_SCENE = "scene_Preload";  // where the start-up chooses the mode

  int ExecutionOrder() const override { return -5; }
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Configure(ConnectionSettings settings);
  const ConnectionSettings& Settings() const { return settings; }

  // The plug-ins; each may be left empty (see network_hooks.h).
  void SetPopupHandler(Ref<INetworkPopupHandler> handler) { popupHandler = handler; }
  void SetHost(Ref<IOnlineHost> value) { host = value; }
  void SetEventSink(Ref<INetworkEventSink> value) { sink = value; }
  IOnlineHost* Host() const { return host.Get(); }
  INetworkPopupHandler* PopupHandler() const { return popupHandler.Get(); }
  INetworkEventSink* Sink() const { return sink.Get(); }

  // --- The queue ---
  // Appends (or puts at the head); -1 when the success callback expects another type than the call answers.
  int32_t EnqueueWebRequest(std::shared_ptr<WebRequest> request, bool skipQueue);
  template <class T>
  int32_t EnqueueWebRequest(Priority priority, ItemSource source, ApiCall call, api::WireRequest params,
                            ManagedErrors errors, Callback<const T&> onSuccess, Callback<int, std::string> onError,
                            std::string debugIdentifier = {}, bool skipQueue = false);
  // Fetches a record type from its own path for the refresh listeners; no success callback.
  template <class T>
  int32_t EnqueueFetch(Priority priority, Callback<int, std::string> onError, std::string debugIdentifier);
  int32_t EnqueueBinaryWebRequest(Priority priority, ItemSource source, ApiCall call, ManagedErrors errors,
                                  Callback<const std::string&> onSuccess, Callback<int, std::string> onError,
                                  std::string debugIdentifier = {}, bool skipQueue = false);
  // Removes a queued request without calling it back; an unknown id does nothing.
  void CancelRequest(int32_t requestId);
  bool IsQueued(int32_t requestId) const;
  size_t QueueSize() const { return requests.size(); }
  // Empties the queue, calling every error callback with 599; clears the cache.
  void Reset();
  bool Paused() const { return paused; }
  void SetPaused(bool value) { paused = value; }

  // --- The typed cache ---
  template <class T>
  const T* TryGetCache() const {
    return cache.TryGet<T>();
  }
  bool HasCache(std::type_index type) const { return cache.Has(type); }
  template <class T>
  void SetCache(T data) {
    auto* rule = FindCacheRule(typeid(T));
    cache.Set(typeid(T), std::move(data), UnixNow(), rule ? rule->lifetimeSeconds : 0);
  }
  void ClearCache(std::type_index type) { cache.Clear(type); }
  void ClearCache() { cache.Clear(); }
  void CheckCacheExpiration() { cache.CheckExpiration(UnixNow()); }
  // Folds an answer into the cache and calls the listeners of what changed.
  void RefreshCache(std::type_index type, const std::any& answer, ItemSource source);
  void OnCacheRefreshed(std::type_index type);

  // Garage and profile changes: patched into the cache at once, merged, and sent by a flush.
  template <class J>
  void DeferWebRequest(J request, ItemSource source = ItemSource::Undefined);
  template <class J>
  bool HasDeferredRequest() const {
    return deferred.contains(typeid(J));
  }
  // The waiting request of a kind; none when nothing waits.
  template <class J>
  const J* DeferredRequest() const {
    auto it = deferred.find(typeid(J));
    return it == deferred.end() ? nullptr : std::any_cast<J>(&it->second);
  }
  template <class T, class J>
  void FlushDeferredRequest(ApiCall call, Callback<const T&> onSuccess);

  void RegisterDataRefreshHandler(Ref<RefreshHandler> handler, std::type_index type);
  void UnregisterDataRefreshHandler(const RefreshHandler* handler, std::type_index type);
  // After a login emptied the cache: fetches the own path of every type that has a live listener.
  void RefetchWatchedTypes();

  // --- The server clock ---
  // Server Unix seconds: the last "x-time" plus the real seconds since; the device clock when forced
  // offline; none while unknown.
  std::optional<int64_t> ServerBackedTimestamp() const;
  void SetServerBackedTimestamp(std::optional<int64_t> value);
  static bool TimeReady();
  // -1 when unknown.
  static int64_t ServerTime();

  // --- Connection mode ---
  bool IsModeSelected() const { return forcedOffline.has_value(); }
  bool ForceOffline() const { return settings.development && forcedOffline.value_or(true); }
  // Any write marks the mode as chosen.
  void SetForceOffline(bool value);
  // Development only: the call runs on mock data (its own flag, or the whole game forced offline);
  // the answer parsers then skip the checksum test.
  bool IsUsingMockData(const WebRequest& request) const {
    return settings.development && (request.call.useMockData || ForceOffline());
  }
  // Development: the switch for simulated network errors. Reading always gives false; writing stores
  // the "ForceErrors" preference.
  static constexpr const char* FORCE_ERRORS_KEY = "ForceErrors";
  static bool Debug_ForceErrorCases() { return false; }
  static void SetDebug_ForceErrorCases(bool value);
  static bool StoredForceErrorCases();

  // --- Answers (used by the parsers) ---
  using RecordReader = std::function<std::optional<std::any>(const Json& tree, std::string& error)>;
  void HandleJsonAnswer(const std::shared_ptr<WebRequest>& request, const std::string& text, std::type_index type,
                        const RecordReader& read);
  void HandleBytesAnswer(const std::shared_ptr<WebRequest>& request, std::string bytes);
  // The failure path: retries, repairs, replacement actions, popups by priority.
  void HandleRequestError(const std::shared_ptr<WebRequest>& request, int code);
  // Removes the request and calls its error callback with the descriptor's code and tag.
  void OnWebRequestFailure(const std::shared_ptr<WebRequest>& request, const ManagedError& error);
  bool RemoveRequest(int32_t requestId);
  // A one-button notice through the popup handler; false when none is plugged in.
  bool ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag, std::function<void()> onButton,
                  bool keepOpen);
  // The retry-or-restart popup of a Critical request that stays queued (blocked) meanwhile.
  void ShowRetryOrRestart(const std::shared_ptr<WebRequest>& request, int code);
  bool CheckRequestValidity(const std::shared_ptr<WebRequest>& request);

  // The exchange a send of the request makes now: URL, headers in their order, body, signature.
  HttpRequest PrepareHttpRequest(WebRequest& request);

  template <class T>
  static AnswerHandler JsonParser();
  template <class T>
  static RecordReader JsonReader();

 private:
  // Starts the head of the queue when it is idle; only the head is ever started.
  void Pump();
  Task task_Send(std::shared_ptr<WebRequest> request, float delay);
  void ShowPopupFor(const std::shared_ptr<WebRequest>& request, const ManagedError& error);
  void SetInfoMessage(std::string_view tag);
  // Handles the status headers; true when they reported a failure (already handled).
  bool HandleResponseHeaders(const std::shared_ptr<WebRequest>& request, const HttpHeaders& headers);
  std::optional<std::any> TryAnswerLocally(const std::shared_ptr<WebRequest>& request);
  int64_t UnixNow() const;
  std::string SourceName(ItemSource source) const;

  ConnectionSettings settings;
  Ref<INetworkPopupHandler> popupHandler;
  Ref<IOnlineHost> host;
  Ref<INetworkEventSink> sink;
  bool paused = false;
  std::deque<std::shared_ptr<WebRequest>> requests;
  ResponseCache cache;
  std::map<std::type_index, std::any> deferred;
  std::map<std::type_index, std::vector<Ref<RefreshHandler>>> refreshHandlers;
  double refreshTimestamp = -1;  // real seconds at which the last server time arrived
  int64_t serverTimestamp = -1;
  std::optional<bool> forcedOffline;
  double nextCacheCheck = 0;
};

// Convenience over the manager's cache: null while no manager exists or nothing is cached.
template <class T>
const T* TryGetCache() {
  auto manager = ConnectionManager::Instance();
  return manager ? manager->TryGetCache<T>() : nullptr;
}

// --- Templates ---

template <class T>
ConnectionManager::RecordReader ConnectionManager::JsonReader() {
  return [](const Json& tree, std::string& error) -> std::optional<std::any> {
    auto record = json::FromTree<T>(tree, true, &error);
    if (!record) return std::nullopt;
    return std::any(std::move(*record));
  };
}

template <class T>
AnswerHandler ConnectionManager::JsonParser() {
  return [](ConnectionManager& manager, const std::shared_ptr<WebRequest>& request, const std::string& body) {
    manager.HandleJsonAnswer(request, body, typeid(T), JsonReader<T>());
  };
}

template <class T>
int32_t ConnectionManager::EnqueueWebRequest(Priority priority, ItemSource source, ApiCall call,
                                             api::WireRequest params, ManagedErrors errors,
                                             Callback<const T&> onSuccess, Callback<int, std::string> onError,
                                             std::string debugIdentifier, bool skipQueue) {
  call.responseType = typeid(T);
  WeakHandle owner = onSuccess.Owner().IsSet() ? onSuccess.Owner() : onError.Owner();
  if (!owner.IsSet()) owner = WeakHandle::Of(this);
  std::function<void(const std::any&)> success;
  if (onSuccess)
    success = [onSuccess = std::move(onSuccess)](const std::any& data) {
      if (auto* value = std::any_cast<T>(&data)) onSuccess(*value);
    };
  auto request = std::make_shared<WebRequest>(priority, source, std::move(call), std::move(params), std::move(errors),
                                              JsonParser<T>(), std::type_index(typeid(T)), std::move(success),
                                              std::move(onError), owner, std::move(debugIdentifier));
  request->reader = JsonReader<T>();
  return EnqueueWebRequest(std::move(request), skipQueue);
}

template <class T>
int32_t ConnectionManager::EnqueueFetch(Priority priority, Callback<int, std::string> onError,
                                        std::string debugIdentifier) {
  auto* info = api::FindCall(T::PRIMARY_END_POINT);
  if (!info) return -1;
  return EnqueueWebRequest<T>(priority, ItemSource::RefreshHandler, ApiCall::FromCatalogue(*info), {},
                              DefaultErrorHandlers({}), Callback<const T&>{}, std::move(onError),
                              std::move(debugIdentifier));
}

template <class J>
void ConnectionManager::DeferWebRequest(J request, ItemSource source) {
  auto it = deferred.find(typeid(J));
  if (it == deferred.end())
    deferred.emplace(typeid(J), request);
  else
    it->second = request.CombinedWith(std::any_cast<const J&>(it->second));
  if (auto* identity = cache.TryGetMutable<PlayerIdentity>()) {
    request.RefreshCachedData(*identity);
    cache.Touch(typeid(PlayerIdentity), UnixNow());
    if constexpr (requires { request.serialized; }) {
      // Garage changes that use up items are reported as they happen.
      if (auto* s = Sink(); s && !request.serialized.empty()) {
        auto& entry = request.serialized.front();
        if ((entry.upgrade || entry.installImportPart) && request.cost.id != ResourceType::Undefined)
          s->InventoryModified(json::EnumToString(request.cost.id), -request.cost.value, SourceName(source));
        if (entry.installImportPart) s->InventoryModified("IMPORT_PART", -1, SourceName(source));
        if (entry.starUp) s->InventoryModified("BLUEPRINT", -request.blueprintCount, SourceName(source));
      }
    }
    OnCacheRefreshed(typeid(PlayerIdentity));
  }
}

template <class T, class J>
void ConnectionManager::FlushDeferredRequest(ApiCall call, Callback<const T&> onSuccess) {
  auto it = deferred.find(typeid(J));
  if (it == deferred.end()) return;
  J pending = std::any_cast<J>(std::move(it->second));
  deferred.erase(it);
  if constexpr (requires { pending.serialized; }) {
    if (auto* s = Sink())
      for (auto& entry : pending.serialized)
        if (entry.customization)
          s->CustomizationSet(entry.customization->carId, entry.customization->customizationId,
                              json::EnumToString(entry.customization->typeId));
  }
  EnqueueWebRequest<T>(Priority::Critical, ItemSource::Flush, std::move(call), api::ToWire(pending),
                       DefaultErrorHandlers({}), std::move(onSuccess), {}, {});
}

}  // namespace dravik
