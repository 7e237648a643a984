#include "platform/age_signals.h"

#include "engine/io/json.h"

namespace dravik {
namespace {
Json Optional(const std::optional<int>& v) { return v ? Json(*v) : Json(); }
}  // namespace

void DesktopAgeSignals::SetNextAgeSignalsResult(std::optional<int> statusCode, std::optional<int> ageLower,
                                                std::optional<int> ageUpper, std::string date) {
  nextAnswer = Answer{statusCode, ageLower, ageUpper, std::move(date)};
}

void DesktopAgeSignals::CheckAgeSignals(std::function<void(std::string json)> onResult) {
  ++checks;
  Json answer = Json::MakeObject();
  if (nextError) {
    Json error = Json::MakeObject();
    error.Set("errorCode", *nextError);
    answer.Set("isSuccess", false);
    answer.Set("success", Json());
    answer.Set("error", std::move(error));
    answer.Set("transportError", Json());
    nextError.reset();
  } else {
    Answer a = nextAnswer.value_or(Answer{});
    nextAnswer.reset();
    Json success = Json::MakeObject();
    success.Set("userStatus", Optional(a.status));
    success.Set("ageLower", Optional(a.lower));
    success.Set("ageUpper", Optional(a.upper));
    success.Set("installId", "");
    success.Set("mostRecentApprovalDate", a.date);
    answer.Set("isSuccess", true);
    answer.Set("success", std::move(success));
    answer.Set("error", Json());
    answer.Set("transportError", Json());
  }
  if (onResult) onResult(answer.Dump());
}

}  // namespace dravik
