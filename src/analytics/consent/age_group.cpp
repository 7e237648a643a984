/*
 * Forwards age checks to the device service and turns its JSON answers into an AgeGroupResult.
 * TornvikAgeGroup owns the backend and initializes it on construction, so a check can follow at
 * once. The backend only borrows the service, which must outlive its use; once Dispose clears that
 * pointer, backend calls do nothing.
 */
#include "analytics/consent/age_group.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/json.h"
#include "platform/age_signals.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

// Absent and JSON null both mean no value. Any other non-integer throws, which ReadAnswer turns
// into a Serialization error.
std::optional<int> OptionalInt(const Json* j) {
  if (!j || j->IsNull()) return std::nullopt;
  if (auto v = j->GetInt()) return static_cast<int>(*v);
  throw std::runtime_error("not an integer");
}

// The returned pointer refers into doc, so doc must outlive it.
const Json* Record(const Json& doc, std::string_view member) {
  auto* r = doc.Find(member);
  if (!r || r->IsNull()) return nullptr;
  if (!r->IsObject()) throw std::runtime_error(std::string(member) + " is not a record");
  return r;
}

// Unlike OptionalInt, this tolerates a missing or non-string member and gives an empty text.
std::string Text(const Json& record, std::string_view member) {
  auto* v = record.Find(member);
  return v && v->GetString() ? *v->GetString() : std::string();
}

}  // namespace

AgeGroupResult AndroidAgeGroupBackend::ReadAnswer(const std::string& json) {
  AgeGroupResult result;
  try {
    std::string why;
    auto doc = Json::Parse(json, &why);
    if (!doc || !doc->IsObject()) throw std::runtime_error(why.empty() ? "not an object" : why);
    if (auto* s = Record(*doc, "success")) {
      AgeGroupSuccess success;
      auto* status = s->Find("userStatus");
      if (status && !status->IsNull() && !status->IsNumber()) throw std::runtime_error("userStatus is not a number");
      // Any number counts, 0 included, because only the presence of a status matters:
      // {"success":{"userStatus":0,"ageLower":13}} gives eligible, lower age 13 and no upper age.
      success.isEligibleForAgeGroup = status && !status->IsNull();
      success.ageLower = OptionalInt(s->Find("ageLower"));
      success.ageUpper = OptionalInt(s->Find("ageUpper"));
      result.success = success;
    }
    auto* e = Record(*doc, "error");
    auto* t = Record(*doc, "transportError");
    // Both records feed one error: the code comes from "error", the message from "transportError",
    // and the type stays Unknown.
    if (e || t) {
      AgeGroupError error;
      if (e) error.code = OptionalInt(e->Find("errorCode"));
      if (t) error.message = Text(*t, "message");
      result.error = error;
    }
    // The success record alone decides this, even if an error was read too; an answer of {} gives
    // false with no error.
    result.isSuccess = result.success.has_value();
  } catch (const std::exception& ex) {
    // Drops whatever was read before the throw, so a good success record followed by a malformed
    // errorCode yields only the Serialization error.
    result = {};
    result.error = AgeGroupError{AgeSignalsErrorType::Serialization, std::string("unreadable answer: ") + ex.what(),
                                 std::nullopt};
  }
  return result;
}

void AndroidAgeGroupBackend::Initialize(bool test) {
  if (service) service->Initialize(test);
}

void AndroidAgeGroupBackend::CheckAgeSignals(int, AgeGroupCallback onResult) {
  if (!service) return;
  // The lambdas hold copies of the callback and text but not this, so a late answer does not
  // depend on the backend still existing.
  service->CheckAgeSignals([onResult](std::string json) {
    MainThread::Post([onResult, json = std::move(json)] {
      Log::Info(Logs::GENERAL, "result json:\n{}", json);
      auto result = ReadAnswer(json);
      if (onResult) onResult(result);
    });
  });
}

void AndroidAgeGroupBackend::SetTestException(int errorCode) {
  if (service) service->SetNextAgeSignalsException(errorCode);
}

void AndroidAgeGroupBackend::SetTestResult(std::optional<int> statusCode, std::optional<int> ageLower,
                                           std::optional<int> ageUpper, const std::string& dateString) {
  if (service) service->SetNextAgeSignalsResult(statusCode, ageLower, ageUpper, dateString);
}

TornvikAgeGroup::TornvikAgeGroup(AgeSignalsService& service, bool test)
    : backend(std::make_unique<AndroidAgeGroupBackend>(service)) {
  backend->Initialize(test);
}

void TornvikAgeGroup::CheckAgeSignals(int minimumAge, AgeGroupCallback onResult) {
  if (backend) backend->CheckAgeSignals(minimumAge, std::move(onResult));
}

void TornvikAgeGroup::Dispose() {
  if (backend) backend->Dispose();
}

void TornvikAgeGroup::SetTestException(int errorCode) {
  if (backend) backend->SetTestException(errorCode);
}

void TornvikAgeGroup::SetTestResult(std::optional<int> statusCode, std::optional<int> ageLower,
                                    std::optional<int> ageUpper, const std::string& dateString) {
  // The word "null" is for the log only; the backend receives the optionals themselves.
  auto text = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("null"); };
  Log::Info(Logs::GENERAL, "SetTestResult: statusCode {}, ageLower {}, ageUpper {}, date \"{}\"", text(statusCode),
            text(ageLower), text(ageUpper), dateString);
  if (backend) backend->SetTestResult(statusCode, ageLower, ageUpper, dateString);
}

}  // namespace dravik
