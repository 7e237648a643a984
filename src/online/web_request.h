// One queued exchange with the game server or a download address: the call's fixed description, the
// request's wire parts, its priority and callbacks, and the counters used for resending and signing.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "data/api/catalogue.h"
#include "data/api/wire.h"
#include "data/enums/item_source.h"
#include "engine/core/callback.h"
#include "engine/net/http.h"
#include "online/managed_error.h"

namespace dravik {

// Priority never reorders the queue; it decides what a failure shows (nothing, retry-or-cancel,
// retry-or-restart) and is passed to a login the call has to wait for.
enum class Priority : int32_t { Minor = 0, Major = 1, Critical = 2 };

// The fixed description of a call.
struct ApiCall {
  std::string method = "POST";
  std::string uri;  // relative to the server's base address, or an absolute http(s) URL
  bool needsAccessToken = false;
  bool ignoreCache = true;
  bool ignoreHeaders = false;
  std::optional<std::type_index> responseType;  // none: a byte answer
  std::string answerName;                       // the answer type's name, for failure reports
  std::string infoTag;
  std::string errorTag;
  std::string storageGroup;     // encrypted-store group of the kept answer; empty for none
  std::string storageChecksum;  // its key, and the expected SHA-256 with validateChecksum
  bool validateChecksum = false;
  // Development: the answer comes from local test data, so its checksum is not tested.
  bool useMockData = false;
  api::Headers customHeaders;

  // The registered call of a catalogue entry.
  static ApiCall FromCatalogue(const api::CallInfo& info);
};

class ConnectionManager;
class WebRequest;

// Parses a finished exchange and completes the request.
using AnswerHandler = std::function<void(ConnectionManager&, const std::shared_ptr<WebRequest>&, std::string body)>;

class WebRequest {
 public:
  WebRequest(Priority priority, ItemSource source, ApiCall call, api::WireRequest params, ManagedErrors errors,
             AnswerHandler handler, std::optional<std::type_index> successType,
             std::function<void(const std::any&)> onSuccess, Callback<int, std::string> onError, WeakHandle owner,
             std::string debugIdentifier);

  int32_t Id() const { return id; }
  Priority GetPriority() const { return priority; }
  ItemSource Source() const { return source; }
  const ApiCall& Call() const { return call; }
  const api::WireRequest& Params() const { return params; }
  const std::optional<std::type_index>& SuccessType() const { return successType; }
  const std::string& DebugIdentifier() const { return debugIdentifier; }
  bool HasErrorCallback() const { return static_cast<bool>(onError); }

  // The request's sequence number, drawn from the counter on first use and kept for resends.
  int32_t SequenceNumber();
  bool HasSequenceNumber() const { return sequenceNumber >= 0; }
  void ResetSequenceNumber() { sequenceNumber = -1; }
  // The next number to hand out; the login's answer sets it.
  static int32_t& SequenceNumberCounter();

  int32_t TotalSentCount() const { return totalSentCount; }
  int32_t AutoFailureCount() const { return autoFailureCount; }
  bool Processing() const { return processing; }
  bool InFlight() const { return exchange.has_value(); }
  // Re-arms for a resend: counted as an automatic retry, or with the count reset.
  void Retry(bool resetFailureCount);

  // True while the owner of the callbacks exists.
  bool IsValid() const { return !owner.IsSet() || owner.IsAlive(); }
  void OnSuccess(const std::any& data) const;
  void OnError(int code, const std::string& tag) const;
  // The descriptor of the code; Unknown() when there is none.
  ManagedError& GetManagedError(int code);

  std::string ToString() const;

 private:
  friend class ConnectionManager;
  static inline int32_t idCounter = 0;

  int32_t id;
  ItemSource source;
  Priority priority;
  ApiCall call;
  api::WireRequest params;
  AnswerHandler handler;
  std::function<std::optional<std::any>(const Json&, std::string&)> reader;  // JSON answers: the record
  std::optional<std::type_index> successType;
  std::function<void(const std::any&)> onSuccess;
  Callback<int, std::string> onError;
  WeakHandle owner;
  ManagedErrors managedErrors;
  std::optional<ManagedError> fallbackError;
  std::string debugIdentifier;
  int32_t totalSentCount = 0;
  bool processing = false;
  int32_t autoFailureCount = 0;
  int32_t sequenceNumber = -1;
  std::optional<HttpExchange> exchange;
};

}  // namespace dravik
