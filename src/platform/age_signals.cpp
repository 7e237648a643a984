/*
 * Answers age checks from preset state and hands the result over as JSON text. A one-time error
 * code is used first, then a one-time set of values, and otherwise the standing group decides.
 * Success and failure carry the same four keys, so a reader can tell them apart by isSuccess.
 */
#include "platform/age_signals.h"

#include <array>

#include "engine/io/json.h"

namespace dravik {
namespace {

// The service's user statuses.
constexpr int VERIFIED = 0, SUPERVISED = 1, UNKNOWN = 4;

Json Optional(const std::optional<int>& v) { return v ? Json(*v) : Json(); }

// The caller passes one of the two causes; the other key is still written, with an empty value.
Json Failure(std::optional<int> errorCode, std::optional<std::string> transportMessage) {
  Json answer = Json::MakeObject();
  answer.Set("isSuccess", false);
  answer.Set("success", Json());
  Json error;
  if (errorCode) {
    error = Json::MakeObject();
    error.Set("errorCode", *errorCode);
  }
  answer.Set("error", std::move(error));
  Json transport;
  if (transportMessage) {
    transport = Json::MakeObject();
    transport.Set("message", *transportMessage);
  }
  answer.Set("transportError", std::move(transport));
  return answer;
}

constexpr std::array<std::pair<std::string_view, AgeSignalsAnswer>, 8> NAMES{{
    {"none", AgeSignalsAnswer::None},
    {"adult", AgeSignalsAnswer::Adult},
    {"teen", AgeSignalsAnswer::Teen},
    {"child", AgeSignalsAnswer::Child},
    {"unknown", AgeSignalsAnswer::Unknown},
    {"error", AgeSignalsAnswer::Error},
    {"error-once", AgeSignalsAnswer::ErrorOnce},
    {"transport", AgeSignalsAnswer::Transport},
}};

}  // namespace

std::optional<AgeSignalsAnswer> ParseAgeSignalsAnswer(std::string_view text) {
  // The match is exact, so "Teen" with a capital gives no answer.
  for (auto& [name, answer] : NAMES)
    if (name == text) return answer;
  return std::nullopt;
}

const std::vector<std::string_view>& AgeSignalsAnswerNames() {
  // Built on the first call and kept, so the returned reference stays good. The views point at
  // string literals.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    list.reserve(NAMES.size());
    for (auto& entry : NAMES) list.push_back(entry.first);
    return list;
  }();
  return names;
}

void DesktopAgeSignals::SetNextAgeSignalsResult(std::optional<int> statusCode, std::optional<int> ageLower,
                                                std::optional<int> ageUpper, std::string date) {
  nextAnswer = Answer{statusCode, ageLower, ageUpper, std::move(date)};
}

void DesktopAgeSignals::CheckAgeSignals(std::function<void(std::string json)> onResult) {
  ++checks;
  Json answer;
  // Leaves a pending nextAnswer alone: with both set, the first check fails, the second gives the
  // values and the third falls back to the standing group.
  if (nextError) {
    answer = Failure(nextError, std::nullopt);
    nextError.reset();
  } else if (!nextAnswer && (standing == AgeSignalsAnswer::Error || standing == AgeSignalsAnswer::ErrorOnce)) {
    answer = Failure(ERROR_CODE, std::nullopt);
    // Later checks then succeed with no user status. A pending nextAnswer skips this branch, so
    // the single failure waits for the check after it.
    if (standing == AgeSignalsAnswer::ErrorOnce) standing = AgeSignalsAnswer::None;
  } else if (!nextAnswer && standing == AgeSignalsAnswer::Transport) {
    answer = Failure(std::nullopt, std::string(TRANSPORT_MESSAGE));
  } else {
    Answer a;
    if (nextAnswer) {
      a = *nextAnswer;
    } else {
      switch (standing) {
        case AgeSignalsAnswer::Adult: a = {VERIFIED, 18, std::nullopt, {}}; break;
        case AgeSignalsAnswer::Teen: a = {SUPERVISED, 13, 17, "2026-01-01"}; break;
        case AgeSignalsAnswer::Child: a = {SUPERVISED, 0, 12, "2026-01-01"}; break;
        case AgeSignalsAnswer::Unknown: a = {UNKNOWN, std::nullopt, std::nullopt, {}}; break;
        // None ends here: all values stay unset, yet the answer is still a success.
        default: break;
      }
    }
    nextAnswer.reset();
    Json success = Json::MakeObject();
    success.Set("userStatus", Optional(a.status));
    success.Set("ageLower", Optional(a.lower));
    success.Set("ageUpper", Optional(a.upper));
    success.Set("installId", "");
    success.Set("mostRecentApprovalDate", a.date);
    answer = Json::MakeObject();
    answer.Set("isSuccess", true);
    answer.Set("success", std::move(success));
    answer.Set("error", Json());
    answer.Set("transportError", Json());
  }
  // Runs before CheckAgeSignals returns, with the one-time state already used up, so the callback
  // may start another check. Without a callback the check still counts and still uses that state.
  if (onResult) onResult(answer.Dump());
}

}  // namespace dravik
