/*
 * Works through a queue of web requests from its head, turns answers into records or raw bytes,
 * folds records into the response cache and tells the listeners of the types that changed. Update
 * and LateUpdate both call Pump, which starts task_Send for the head; that tries a local answer,
 * logs in if needed, sends, and passes the body to the request's handler or a failure to
 * HandleRequestError. A request keeps its place through retries and popups, and its success or
 * error callback runs only once it has left the queue. Requests can be cancelled during a wait, so
 * the coroutine and a popup's retry look in the queue again before going on. Time headers in the
 * answers set the clock read through ServerTime.
 */
#include "online/connection_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {

namespace {

constexpr std::string_view LOG = "online";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 may be.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The path of a URL or call without its query, for logs.
std::string_view WithoutQuery(std::string_view uri) { return uri.substr(0, uri.find('?')); }

// Answers must stay out of these groups. Storing an answer clears its whole group first, so a call
// naming one of them would wipe what is kept there.
bool IsReservedGroup(std::string_view group) {
  return group == SecureStorage::GROUP_USER_DATA || group == SecureStorage::GROUP_APPLE_LOGIN;
}

// The match is exact and everything else becomes Post: "POST" itself, but also an empty string or
// "get" in lower case.
HttpMethod MethodOf(std::string_view method) {
  if (method == "GET") return HttpMethod::Get;
  if (method == "PUT") return HttpMethod::Put;
  if (method == "PATCH") return HttpMethod::Patch;
  if (method == "DELETE") return HttpMethod::Delete;
  return HttpMethod::Post;
}

}  // namespace

void ConnectionManager::Awake() {
  // Made outside the loading scene (a development scene, a test's): the mode counts as chosen, which
  // production builds read as "online". In the loading scene, or before the first scene (which is the
  // loading one), the start-up sequence chooses it.
  if (!forcedOffline && World::Exists()) {
    auto& scenes = World::Get().Scenes();
    if (scenes.HasLoadedScene() && scenes.ActiveName() != LOADING_SCENE) forcedOffline = true;
  }
  // The first expiry check comes one full interval after waking, not in the first frame.
  nextCacheCheck = Time::Realtime() + CACHE_CHECK_SECONDS;
}

void ConnectionManager::Configure(ConnectionSettings value) {
  settings = std::move(value);
  // A mode given in the settings replaces the one Awake took; without one the present mode stays.
  if (settings.chosenOffline) forcedOffline = settings.chosenOffline;
}

void ConnectionManager::SetForceOffline(bool value) {
  forcedOffline = value;
  if (settings.onModeChosen) settings.onModeChosen(value);
}

void ConnectionManager::SetDebug_ForceErrorCases(bool value) {
  // Written only where plain preferences are available; elsewhere the call changes nothing.
  if (HasPlainPreferences()) PrefsBool(FORCE_ERRORS_KEY, false).SetValue(value);
}

bool ConnectionManager::StoredForceErrorCases() { return PrefsBool(FORCE_ERRORS_KEY, false).ValueOrDefault(); }

void ConnectionManager::OnDestroy() {
  Singleton<ConnectionManager>::OnDestroy();
  // Open exchanges are aborted and the requests dropped without calling their callbacks, unlike
  // Reset, which reports an error to each.
  for (auto& r : requests)
    if (auto& exchange = r->exchange) exchange->Abort();
  requests.clear();
}

int64_t ConnectionManager::UnixNow() const { return static_cast<int64_t>(World::Get().Wall().UtcNow()); }

std::string ConnectionManager::SourceName(ItemSource source) const {
  auto name = json::EnumToString(source);
  return name.empty() ? "Undefined" : std::string(name);
}

// --- The sender ---

void ConnectionManager::Update() {
  if (Time::Realtime() >= nextCacheCheck) {
    nextCacheCheck = Time::Realtime() + CACHE_CHECK_SECONDS;
    CheckCacheExpiration();
  }
  Pump();
}

// Requests queued during this frame's updates leave in the same frame.
void ConnectionManager::LateUpdate() { Pump(); }

// Looks at the head alone, so later requests wait until it leaves the queue, also while it waits
// for a login, a retry delay or a popup.
void ConnectionManager::Pump() {
  if (requests.empty() || paused) return;
  auto head = requests.front();
  if (head->InFlight() || head->processing) return;
  // Set before the task starts, so that the second Pump of the same frame does not send the head
  // twice.
  head->processing = true;
  // A request that has failed and been retried automatically waits before it goes out again; a
  // first send has no delay.
  StartTask(task_Send(head, head->autoFailureCount > 0 ? ManagedError::ERROR_RETRY_DELAY_SECONDS : 0));
}

// The shared pointer is taken by value because the coroutine outlives the call that starts it: the
// request must stay alive across each co_await even if the queue lets go of it meanwhile.
Task ConnectionManager::task_Send(std::shared_ptr<WebRequest> request, float delay) {
  if (!CheckRequestValidity(request)) co_return;
  if (!request->call.ignoreCache) {
    if (auto local = TryAnswerLocally(request)) {
      // Taken out before the callback runs, so a callback that queues another request or resets
      // the manager finds this one already gone.
      if (RemoveRequest(request->id)) request->OnSuccess(*local);
      co_return;
    }
  }
  request->processing = true;
  SetInfoMessage(request->call.infoTag);
  if (delay > 0) {
    co_await RealSeconds{delay};
    // A request cancelled while it waited is not sent.
    if (!CheckRequestValidity(request)) co_return;
  }

  auto login = LoginManager::Instance();
  if (request->call.needsAccessToken && !(login && login->IsLoggedIn())) {
    // Starts a login only when none is running; otherwise the request waits for the one under way.
    // The wait also ends if the login manager goes away, which is then treated as a failed login.
    if (login && !login->IsLoggingIn()) login->ConnectIdrun(request->priority, {}, {}, {});
    co_await Until([login] { return !login || !login->IsLoggingIn(); });
    if (!CheckRequestValidity(request)) co_return;
    if (!login || !login->IsLoggedIn()) {
      Log::Warning(LOG, "{}: login failed", WithoutQuery(request->call.uri));
      HandleRequestError(request, error_code::UNAUTHORIZED);
      co_return;
    }
  }

  // Counted before the request is built, because the X-Attempt header carries this number: the
  // first send says 1, the next 2.
  request->totalSentCount++;
  HttpRequest http = PrepareHttpRequest(*request);
  if (!settings.http) {
    HandleRequestError(request, error_code::NETWORK_ERROR);
    co_return;
  }
  HttpExchange exchange = settings.http->Send(std::move(http));
  request->exchange = exchange;
  co_await Until([exchange] { return exchange.IsDone(); });

  // RemoveRequest and Reset clear the exchange, so a request cancelled in flight ends here and its
  // late answer is dropped without a callback.
  if (!IsQueued(request->id) || !request->exchange) {
    request->exchange.reset();
    request->processing = false;
    co_return;
  }
  const HttpResponse& response = exchange.Response();
  if (response.failure == HttpFailure::Connection) {
    HandleRequestError(request, error_code::NETWORK_ERROR);
  } else if (response.failure != HttpFailure::None) {
    // An HTTP status, where there is one, becomes the error code, so a failure with status 503 is
    // looked up as 503; without a status it counts as unknown.
    HandleRequestError(request, response.status > 0 ? response.status : error_code::UNKNOWN);
  } else if (request->call.ignoreHeaders || !HandleResponseHeaders(request, response.headers)) {
    // HandleResponseHeaders returns true when it has already reported an error, and the body is
    // then not read. The validity check covers an owner that went away while the answer was on its
    // way.
    if (CheckRequestValidity(request)) request->handler(*this, request, response.body);
  }
}

HttpRequest ConnectionManager::PrepareHttpRequest(WebRequest& request) {
  const auto& params = request.params;
  std::string path = request.call.uri + params.query;
  // An address that starts with "http" is used as it is; any other is appended to the server
  // address. The signature covers this path with its query, so for a relative call the server
  // address is not part of the signed text.
  bool absolute = path.starts_with("http");
  HttpRequest http;
  http.method = MethodOf(request.call.method);
  http.url = absolute ? path : settings.serverAddress + path;
  http.timeoutSeconds = settings.timeoutSeconds;
  bool token = request.call.needsAccessToken;
  // HandleRequestError resets the number after failures other than a network error. After a lost
  // connection the client cannot tell whether the server got the request, and the repeat goes out
  // without that reset.
  int32_t sequence = token ? request.SequenceNumber() : -1;
  if (params.body) {
    http.body = *params.body;
    http.headers.emplace_back("Content-Type", params.contentType.value_or(std::string(api::CONTENT_TYPE_BINARY)));
  }
  if (token) {
    auto login = LoginManager::Instance();
    http.headers.emplace_back("Authorization", "Bearer " + (login ? login->SessionToken() : std::string()));
  }
  for (auto& h : request.call.customHeaders) http.headers.push_back(h);
  for (auto& h : params.headers) http.headers.push_back(h);
  if (token) http.headers.emplace_back("X-Sequence", std::to_string(sequence));
  http.headers.emplace_back("Version", settings.appVersion);
  http.headers.emplace_back("X-Attempt", std::to_string(request.totalSentCount));
  // Signs the same method, path and body that are sent; a request without a body signs an empty
  // one. Changing one of them after this point would make the signature disagree with the request.
  http.headers.emplace_back(
      std::string(api::SIGNATURE_HEADER),
      api::Sign(settings.signingKey, api::SigningText(request.call.method, path, params.body.value_or(""))));
  return http;
}

// Looks in the memory cache first, then in secure storage under the call's group and checksum. A
// stored answer is returned without passing through RefreshCache, so it patches nothing and calls
// no listeners. Nothing found means the request goes to the server.
std::optional<std::any> ConnectionManager::TryAnswerLocally(const std::shared_ptr<WebRequest>& request) {
  auto& call = request->call;
  if (call.responseType)
    if (auto* entry = cache.Find(*call.responseType); entry && entry->data.has_value()) return entry->data;
  if (call.storageGroup.empty() || IsReservedGroup(call.storageGroup)) return std::nullopt;
  // A call without a response type wants raw bytes, handed on as a std::string inside the any, the
  // same form HandleBytesAnswer delivers.
  if (!call.responseType) {
    if (auto bytes = SecureStorage::ReadBytes(call.storageGroup, call.storageChecksum))
      return std::any(std::string(bytes->begin(), bytes->end()));
    return std::nullopt;
  }
  if (auto text = SecureStorage::ReadValue(call.storageGroup, call.storageChecksum)) {
    // Read as the answer would be; a stored text that no longer reads is dropped.
    std::string error;
    auto tree = Json::Parse(*text, &error);
    if (tree && request->reader)
      if (auto record = request->reader(*tree, error)) return record;
    // Without this the unreadable text would be read and refused again at every call; now the
    // request goes on to the server.
    SecureStorage::ClearStorageValues(call.storageGroup, {call.storageChecksum});
  }
  return std::nullopt;
}

void ConnectionManager::SetInfoMessage(std::string_view tag) {
  if (auto* h = Host()) h->SetNetworkInfo(tag);
}

// --- The queue ---

int32_t ConnectionManager::EnqueueWebRequest(std::shared_ptr<WebRequest> request, bool skipQueue) {
  const auto& wanted = request->call.responseType;
  const auto& delivered = request->successType;
  if (wanted && delivered && *wanted != *delivered) return -1;
  int32_t id = request->id;
  // A request put in front becomes the new head, so the next Pump can start it even while the
  // former head is still waiting or in flight.
  if (skipQueue)
    requests.push_front(std::move(request));
  else
    requests.push_back(std::move(request));
  return id;
}

int32_t ConnectionManager::EnqueueBinaryWebRequest(Priority priority, ItemSource source, ApiCall call,
                                                   ManagedErrors errors, Callback<const std::string&> onSuccess,
                                                   Callback<int, std::string> onError, std::string debugIdentifier,
                                                   bool skipQueue) {
  // Without a type the cache lookup by type is skipped and the answer is treated as bytes
  // throughout.
  call.responseType.reset();
  // The owner comes from the success callback, else from the error callback, else it is the
  // manager itself. It must be read before the callbacks are moved below.
  WeakHandle owner = onSuccess.Owner().IsSet() ? onSuccess.Owner() : onError.Owner();
  if (!owner.IsSet()) owner = WeakHandle::Of(this);
  std::function<void(const std::any&)> success;
  if (onSuccess)
    success = [onSuccess = std::move(onSuccess)](const std::any& data) {
      if (auto* bytes = std::any_cast<std::string>(&data)) onSuccess(*bytes);
    };
  AnswerHandler handler = [](ConnectionManager& manager, const std::shared_ptr<WebRequest>& request, std::string body) {
    manager.HandleBytesAnswer(request, std::move(body));
  };
  auto request = std::make_shared<WebRequest>(priority, source, std::move(call), api::WireRequest{}, std::move(errors),
                                              std::move(handler), std::nullopt, std::move(success), std::move(onError),
                                              owner, std::move(debugIdentifier));
  return EnqueueWebRequest(std::move(request), skipQueue);
}

bool ConnectionManager::IsQueued(int32_t requestId) const {
  return std::any_of(requests.begin(), requests.end(), [&](auto& r) { return r->id == requestId; });
}

// Takes the request out of the queue and aborts its exchange. It returns true just once per queued
// request, and the answer and failure paths call back only on true, so a request is not answered
// twice.
bool ConnectionManager::RemoveRequest(int32_t requestId) {
  auto it = std::find_if(requests.begin(), requests.end(), [&](auto& r) { return r->id == requestId; });
  if (it == requests.end()) return false;
  auto request = *it;  // NOLINT(performance-unnecessary-copy-initialization): held while its exchange aborts
  bool wasHead = it == requests.begin();
  if (auto& exchange = request->exchange) exchange->Abort();
  request->exchange.reset();
  request->processing = false;
  requests.erase(it);
  // The info message belongs to the head, so removing a request further back leaves it alone.
  if (wasHead) SetInfoMessage({});
  return true;
}

void ConnectionManager::CancelRequest(int32_t requestId) { RemoveRequest(requestId); }

// An invalid request is removed here without calling back. After false the caller must stop
// working on the request.
bool ConnectionManager::CheckRequestValidity(const std::shared_ptr<WebRequest>& request) {
  if (!IsQueued(request->id)) return false;
  if (request->IsValid()) return true;
  RemoveRequest(request->id);
  return false;
}

void ConnectionManager::Reset() {
  // The queue is emptied before any callback runs, so requests queued by an error callback land in
  // the fresh queue and are not dropped with the old ones. All exchanges are aborted before the
  // first callback as well.
  auto dropped = std::move(requests);
  requests.clear();
  for (auto& r : dropped) {
    if (auto& exchange = r->exchange) exchange->Abort();
    r->exchange.reset();
  }
  for (auto& r : dropped) r->OnError(error_code::UNKNOWN, "ConnectionManager.Reset() was called!");
  SetInfoMessage({});
  cache.Clear();
  if (auto login = LoginManager::Instance()) login->StaticData().Clear();
}

// --- Answers ---

bool ConnectionManager::HandleResponseHeaders(const std::shared_ptr<WebRequest>& request, const HttpHeaders& headers) {
  if (headers.empty()) {
    HandleRequestError(request, error_code::HEADER_MISSING);
    return true;
  }
  std::map<std::string, std::string> lower;
  // Names and values are both lowered, so "X-Status: Ignored" matches "ignored". Of two headers
  // whose names differ only in case, the first is kept.
  for (auto& [name, value] : headers) lower.emplace(Lower(name), Lower(value));
  auto find = [&](std::string_view key) -> const std::string* {
    auto it = lower.find(std::string(key));
    return it == lower.end() ? nullptr : &it->second;
  };
  // A whole decimal number, or nothing.
  auto number = [](const std::string& text, auto& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "1203" gives 1203, while "12a" stops at the letter and is
    // refused.
    return error == std::errc() && at == end;
  };
  if (auto* time = find("x-time")) {
    // An unreadable time leaves the clock as it was.
    int64_t t = 0;
    // Done before the status is looked at, so an answer that reports an error still sets the
    // clock.
    if (number(*time, t)) SetServerBackedTimestamp(t);
  }
  auto* status = find("x-status");
  if (!status) return false;
  int code = 0;
  if (*status == "custom_error") {
    code = error_code::UNKNOWN;
    // A reason that is not a number is handled as unknown.
    int value = 0;
    if (auto* reason = find("x-detailedreason"); reason && number(*reason, value)) code = value;
  } else if (*status == "ignored") {
    code = error_code::HEADER_IGNORED;
  } else if (*status == "not_available") {
    code = error_code::HEADER_NOT_AVAILABLE;
  } else if (*status == "not_allowed") {
    code = error_code::HEADER_NOT_ALLOWED;
  } else {
    return false;
  }
  HandleRequestError(request, code);
  return true;
}

// Everything that can refuse the answer, from parsing and riders to the record and its checksum,
// comes before the first change. A failed answer therefore leaves the cache, the storage and the
// queue's callbacks untouched and goes to HandleRequestError.
void ConnectionManager::HandleJsonAnswer(const std::shared_ptr<WebRequest>& request, const std::string& text,
                                         std::type_index type, const RecordReader& read) {
  std::string error;
  auto tree = Json::Parse(text, &error);
  if (!tree || tree->IsNull()) {
    HandleRequestError(request, error_code::PARSING_FAILED);
    return;
  }
  std::vector<std::pair<std::type_index, std::any>> riders;
  // Only an object has members, so an answer that is a list, for example, carries no riders.
  if (tree->IsObject())
    for (auto& rule : CacheRules()) {
      if (rule.endpointlessKey.empty()) continue;
      if (auto* member = tree->Find(rule.endpointlessKey)) {
        auto record = rule.read(*member, error);
        if (!record) {
          HandleRequestError(request, error_code::PARSING_FAILED);
          return;
        }
        riders.emplace_back(rule.type, std::move(*record));
      }
    }
  auto record = read(*tree, error);
  if (!record) {
    Log::Warning(LOG, "{}: the answer is not a {}", WithoutQuery(request->call.uri), request->call.answerName);
    HandleRequestError(request, error_code::PARSING_FAILED);
    return;
  }
  auto& call = request->call;
  // The checksum is taken over the text as received, since a tree written out again could differ
  // in spacing or order. Mock answers are exempt.
  if (call.validateChecksum && !IsUsingMockData(*request) && api::Sha256Hex(text) != call.storageChecksum) {
    HandleRequestError(request, error_code::CHECKSUM_MISMATCH);
    return;
  }
  if (!RemoveRequest(request->id)) return;
  // Riders are folded in before the answer's own record, so the record's fold works on a cache
  // that already holds them. The listeners run during these calls, before the request's own
  // callback.
  for (auto& [riderType, rider] : riders) RefreshCache(riderType, rider, request->source);
  RefreshCache(type, *record, request->source);
  if (!call.storageGroup.empty() && !IsReservedGroup(call.storageGroup)) {
    // Clearing the group first leaves one answer in it: a new checksum replaces the text stored
    // under the old one.
    SecureStorage::ClearStorageGroup(call.storageGroup);
    SecureStorage::StoreValue(call.storageGroup, call.storageChecksum, std::string_view(text));
  }
  request->OnSuccess(*record);
}

void ConnectionManager::HandleBytesAnswer(const std::shared_ptr<WebRequest>& request, std::string bytes) {
  auto& call = request->call;
  // An empty body is a failure here, so the success callback does not get empty bytes from the
  // server.
  if (bytes.empty()) {
    HandleRequestError(request, error_code::PARSING_FAILED);
    return;
  }
  if (call.validateChecksum && !IsUsingMockData(*request) && api::Sha256Hex(bytes) != call.storageChecksum) {
    HandleRequestError(request, error_code::CHECKSUM_MISMATCH);
    return;
  }
  if (!RemoveRequest(request->id)) return;
  if (!call.storageGroup.empty() && !IsReservedGroup(call.storageGroup)) {
    SecureStorage::ClearStorageGroup(call.storageGroup);
    SecureStorage::StoreValue(call.storageGroup, call.storageChecksum, std::string_view(bytes));
  }
  // Moved only now, because the checksum and the storage above still needed the bytes.
  request->OnSuccess(std::any(std::move(bytes)));
}

// Tries the remedies in order: automatic retries up to the limit, the custom solver once, the
// custom action, then a popup. Without a popup handler the failure goes straight to the error
// callback.
void ConnectionManager::HandleRequestError(const std::shared_ptr<WebRequest>& request, int code) {
  if (!CheckRequestValidity(request)) return;
  ManagedError& error = request->GetManagedError(code);
  // Only the path and the code: answers, queries and tokens never reach a log or an event.
  Log::Info(LOG, "{} failed: {} (attempt {})", WithoutQuery(request->call.uri), code, request->totalSentCount);
  if (auto* s = Sink()) s->NetworkError(error.Code(), request->call.answerName);
  if (error.Code() != error_code::NETWORK_ERROR) request->ResetSequenceNumber();

  if (error.AutomaticRetry() && request->autoFailureCount < ManagedError::ERROR_RETRY_COUNT) {
    request->Retry(false);
    return;
  }
  // The attempted mark keeps the solver from running again when the retry fails with the same
  // error; the next failure then moves on to the steps below.
  if (error.HasCustomSolver() && !error.CustomSolverAttempted()) {
    error.SolveError();
    request->Retry(true);
    return;
  }
  if (error.CustomAction()) {
    auto action = error.CustomAction();
    // The action works on copies, so what it does to the request cannot disturb the call. The
    // request is still queued afterwards, and holds up those behind it until it is retried or
    // removed.
    ManagedError copy = error;
    action(request, copy);
    return;
  }
  if (!popupHandler) {
    OnWebRequestFailure(request, error);
    return;
  }
  ShowPopupFor(request, error);
}

// The priority decides the choices: critical failures offer restart or retry, major ones cancel or
// retry, and minor ones fail at once without a popup. While a popup is open the request stays in
// the queue.
void ConnectionManager::ShowPopupFor(const std::shared_ptr<WebRequest>& request, const ManagedError& error) {
  auto* popups = popupHandler.Get();
  bool busy = Host() && Host()->IsBusyHeld();
  if (auto* h = Host()) h->SetBusyHold(false);
  // The buttons may be pressed long after this call, so they check that the manager still exists
  // and hold the request and the error by copy.
  auto self = Ref<ConnectionManager>(this);
  auto restoreBusy = [self, busy] {
    if (self && self->Host()) self->Host()->SetBusyHold(busy);
  };
  std::vector<std::string> title{std::to_string(error.Code())};
  auto content = [&](const char* severity) {
    return std::vector<std::string>{request->call.errorTag, error.Tag(), severity};
  };
  auto retry = [self, request, restoreBusy] {
    restoreBusy();
    // The request may have been cancelled or reset while the popup was open; then the button only
    // restores the busy state.
    if (self && self->IsQueued(request->id)) request->Retry(true);
  };
  switch (request->priority) {
    case Priority::Critical:
      popups->ShowConfirmationPopup(
          "NETWORK_ERROR_TITLE", title, "NETWORK_ERROR_INFO_FORMAT", content("NETWORK_ERROR_CRITICAL_FAILURE"),
          [self] {
            if (self && self->Host()) self->Host()->ReloadGame();
          },
          "GENERAL_RESTART", retry, "GENERAL_RETRY");
      break;
    case Priority::Major:
      popups->ShowConfirmationPopup(
          "NETWORK_ERROR_TITLE", title, "NETWORK_ERROR_INFO_FORMAT", content("NETWORK_ERROR_MAJOR_FAILURE"),
          [self, request, error, restoreBusy] {
            restoreBusy();
            if (self) self->OnWebRequestFailure(request, error);
          },
          "GENERAL_CANCEL", retry, "GENERAL_RETRY");
      break;
    case Priority::Minor: OnWebRequestFailure(request, error); break;
  }
}

// Returns false when there is no popup handler, so the caller knows that nothing was shown. A
// missing button action is replaced by one that does nothing.
bool ConnectionManager::ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag,
                                   std::function<void()> onButton, bool keepOpen) {
  auto* popups = popupHandler.Get();
  if (!popups) return false;
  popups->ShowNotice(
      std::move(titleTag), std::move(contentTag), std::move(buttonTag), onButton ? std::move(onButton) : [] {},
      keepOpen);
  return true;
}

void ConnectionManager::ShowRetryOrRestart(const std::shared_ptr<WebRequest>& request, int code) {
  if (!IsQueued(request->id) || !popupHandler) return;
  // Keeps Pump from sending the request while the popup waits for a choice.
  request->processing = true;
  ShowPopupFor(request, request->GetManagedError(code));
}

void ConnectionManager::OnWebRequestFailure(const std::shared_ptr<WebRequest>& request, const ManagedError& error) {
  // Taken out first, so an error callback may queue the same call again, and a second report of
  // the same failure finds nothing to remove.
  if (!request->IsValid() || !RemoveRequest(request->id)) return;
  request->OnError(error.Code(), error.Tag());
}

// --- The cache and its listeners ---

void ConnectionManager::RefreshCache(std::type_index type, const std::any& answer, ItemSource source) {
  auto* rule = FindCacheRule(type);
  if (!rule) return;
  // The context holds only a view of this name, so the string must live until the fold returns.
  std::string sourceName = SourceName(source);
  auto changed = rule->fold(answer, cache, PatchContext{.source = sourceName, .now = UnixNow(), .events = Sink()});
  // Listeners run after the whole fold, so they see all of its patches and not a half-updated
  // cache.
  for (auto& t : changed) OnCacheRefreshed(t);
}

void ConnectionManager::OnCacheRefreshed(std::type_index type) {
  auto it = refreshHandlers.find(type);
  if (it == refreshHandlers.end()) return;
  std::erase_if(it->second, [](const Ref<RefreshHandler>& h) { return !h; });
  // A copy, because a listener may register or unregister while it is being called, which would
  // upset a loop over the live list.
  auto listeners = it->second;
  for (auto& h : listeners) {
    if (!h) continue;
    // Looked up anew for each listener, since the one before may have changed the cache. A
    // listener gets null when the type holds no data.
    auto* entry = cache.Find(type);
    h->OnDataRefresh(type, entry && entry->data.has_value() ? &entry->data : nullptr);
  }
}

// Adds the handler, then gives it the cached record at once or starts a fetch whose answer reaches
// it through OnCacheRefreshed. It does not look for duplicates: a handler registered twice is
// called twice, and one unregistering removes both entries.
void ConnectionManager::RegisterDataRefreshHandler(Ref<RefreshHandler> handler, std::type_index type) {
  if (!IsModeSelected() || !handler) return;
  refreshHandlers[type].push_back(handler);
  if (auto* entry = cache.Find(type); entry && entry->data.has_value()) {
    handler->OnDataRefresh(type, &entry->data);
    return;
  }
  auto* data = handler->GetHandler(type);
  if (!data || !data->fetch) return;
  Callback<int, std::string> onError;
  // A failed fetch is passed to the handler as null data; for critical data no such callback is
  // set.
  if (data->priority != Priority::Critical)
    onError = Callback<int, std::string>(handler.Handle(), [handler, type](int, const std::string&) {
      if (handler) handler->OnDataRefresh(type, nullptr);
    });
  data->fetch(*this, *data, std::move(onError));
}

void ConnectionManager::UnregisterDataRefreshHandler(const RefreshHandler* handler, std::type_index type) {
  auto it = refreshHandlers.find(type);
  if (it == refreshHandlers.end()) return;
  std::erase_if(it->second, [&](const Ref<RefreshHandler>& h) { return !h || h.Get() == handler; });
}

// Queues a fetch for each type that has living listeners but neither a cached record nor a request
// already queued for it. The first listener supplies the fetch for all of them.
void ConnectionManager::RefetchWatchedTypes() {
  for (auto& [type, handlers] : refreshHandlers) {
    std::erase_if(handlers, [](const Ref<RefreshHandler>& h) { return !h; });
    if (handlers.empty() || cache.Has(type)) continue;
    bool queued = std::any_of(requests.begin(), requests.end(),
                              [&](auto& r) { return r->call.responseType && *r->call.responseType == type; });
    if (queued) continue;
    auto* data = handlers.front()->GetHandler(type);
    if (!data || !data->fetch) continue;
    auto self = Ref<ConnectionManager>(this);
    std::type_index watched = type;
    Callback<int, std::string> onError;
    if (data->priority != Priority::Critical)
      onError = Callback<int, std::string>(WeakHandle::Of(this), [self, watched](int, const std::string&) {
        if (!self) return;
        // The list is looked up when the failure arrives, so listeners that joined or left since
        // the fetch are taken into account.
        auto it = self->refreshHandlers.find(watched);
        if (it == self->refreshHandlers.end()) return;
        auto copy = it->second;
        for (auto& h : copy)
          if (h) h->OnDataRefresh(watched, nullptr);
      });
    data->fetch(*this, *data, std::move(onError));
  }
}

// --- The server clock ---

std::optional<int64_t> ConnectionManager::ServerBackedTimestamp() const {
  // The last server time plus the seconds passed since it was set: 1000 received at 50.0 reads
  // 1012 at 62.7, the fraction being cut off. Before any server time arrives, only offline mode
  // has a time, that of the local clock.
  if (serverTimestamp >= 0) return serverTimestamp + static_cast<int64_t>(Time::Realtime() - refreshTimestamp);
  if (ForceOffline()) return UnixNow();
  return std::nullopt;
}

void ConnectionManager::SetServerBackedTimestamp(std::optional<int64_t> value) {
  // -1 marks the time as unset, so passing nothing makes the clock unknown again.
  serverTimestamp = value.value_or(-1);
  refreshTimestamp = Time::Realtime();
}

bool ConnectionManager::TimeReady() {
  auto manager = Instance();
  return manager && (manager->serverTimestamp > 0 || manager->ForceOffline());
}

// Returns -1 while no time is known, so callers must test for it before calculating. TimeReady has
// already checked that the manager exists.
int64_t ConnectionManager::ServerTime() {
  if (!TimeReady()) return -1;
  return Instance()->ServerBackedTimestamp().value_or(-1);
}

}  // namespace dravik
