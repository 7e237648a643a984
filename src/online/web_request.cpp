/*
 * Builds one queued call and carries its counters and callbacks through resends. A catalogue entry
 * is copied into an ApiCall, which the request then holds for its whole life. A retry clears what
 * belongs to one attempt but keeps the sequence number, so a resend goes out under the number
 * first drawn. Neither callback runs once a set owner is gone.
 */
#include "online/web_request.h"

#include <fmt/format.h>

#include "data/enums/enum_text.h"

namespace dravik {

ApiCall ApiCall::FromCatalogue(const api::CallInfo& info) {
  // Fields the entry does not supply keep their defaults, such as POST and no storage group.
  ApiCall call;
  call.uri = std::string(info.path);
  call.needsAccessToken = info.NeedsToken();
  call.ignoreCache = info.IgnoreCache();
  call.answerName = std::string(info.answer);
  call.infoTag = std::string(info.infoTag);
  call.errorTag = std::string(info.errorTag);
  return call;
}

WebRequest::WebRequest(Priority priority, ItemSource source, ApiCall call, api::WireRequest params,
                       ManagedErrors errors, AnswerHandler handler, std::optional<std::type_index> successType,
                       std::function<void(const std::any&)> onSuccess, Callback<int, std::string> onError,
                       WeakHandle owner, std::string debugIdentifier)
    : id(idCounter++),
      source(source),
      priority(priority),
      call(std::move(call)),
      params(std::move(params)),
      handler(std::move(handler)),
      successType(successType),
      onSuccess(std::move(onSuccess)),
      onError(std::move(onError)),
      owner(owner),
      managedErrors(std::move(errors)),
      debugIdentifier(std::move(debugIdentifier)) {}

int32_t& WebRequest::SequenceNumberCounter() {
  static int32_t counter = 0;
  return counter;
}

int32_t WebRequest::SequenceNumber() {
  // With the counter at 7, the first call returns 7 and leaves 8; repeats return 7 until
  // ResetSequenceNumber.
  if (sequenceNumber < 0) sequenceNumber = SequenceNumberCounter()++;
  return sequenceNumber;
}

void WebRequest::Retry(bool resetFailureCount) {
  // InFlight reads this, so a request left holding its old exchange would still count as in
  // flight.
  exchange.reset();
  processing = false;
  autoFailureCount = resetFailureCount ? 0 : autoFailureCount + 1;
}

void WebRequest::OnSuccess(const std::any& data) const {
  if (IsValid() && onSuccess) CatchAtEdge("request success", [&] { onSuccess(data); });
}

void WebRequest::OnError(int code, const std::string& tag) const {
  if (IsValid() && onError) onError(code, tag);
}

ManagedError& WebRequest::GetManagedError(int code) {
  for (auto& e : managedErrors)
    if (e.Code() == code) return e;
  // Stored in the request because a reference is returned; the next miss overwrites it.
  fallbackError = ManagedError::Unknown();
  return *fallbackError;
}

std::string WebRequest::ToString() const {
  return fmt::format("[{}] Request ({})[{}]", call.method, call.uri, EnumText(source));
}

}  // namespace dravik
