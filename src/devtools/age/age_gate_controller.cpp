/*
 * Runs the age check on request and prints its answer as text in the page. Start creates the
 * age-group object only if a service exists, and the button handlers test for it before use. The
 * test-hook handlers parse the input fields and store an answer that the next check returns
 * through the same callback as a real one.
 */
#include "devtools/age/age_gate_controller.h"

#include <charconv>

#include "engine/core/log.h"
#include "frontend/startup/age_gate_helper.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik::devtools {

std::string AgeGateController::Describe(const AgeGroupResult& result) {
  std::string text = std::string("Success: ") + (result.isSuccess ? "True" : "False") + "\n";
  if (const auto& success = result.success) {
    if (success->isEligibleForAgeGroup) text += "IsEligibleForAgeGroup: True\n";
    // The age line depends on the lower bound; an upper bound alone prints nothing.
    if (success->ageLower)
      text += "Age: " + std::to_string(*success->ageLower) + "-" +
              (success->ageUpper ? std::to_string(*success->ageUpper) : std::string("?")) + "\n";
    if (!success->mostRecentApprovalDate.empty())
      text += "Most recent approval date: " + success->mostRecentApprovalDate + "\n";
  }
  if (const auto& error = result.error)
    text += "Error code: " + (error->code ? std::to_string(*error->code) : std::string()) + "\n";
  return text;
}

// The whole text must be consumed, so "12a", " 12" and "+12" give none, as does a number too large
// for int; "-3" is accepted.
std::optional<int> AgeGateController::ReadInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
  return value;
}

void AgeGateController::Start() {
  androidRootGameObject->SetActive(PlatformHelper::IsAndroid());
  if (auto* service = AgeGateHelper::Service()) ageGroup = std::make_unique<TornvikAgeGroup>(*service, true);
}

// The age group is disposed before it is freed, and both happen before the base page is torn down.
void AgeGateController::OnDestroy() {
  if (ageGroup) ageGroup->Dispose();
  ageGroup.reset();
  Page::OnDestroy();
}

void AgeGateController::OnClick_GetAge() {
  Log::Info(Logs::GENERAL, "Button press");
  if (!ageGroup) {
    infoText->SetText("No age-signals service");
    return;
  }
  // The callback captures the text reference instead of the page and tests it first, because the
  // answer may arrive after the page has gone.
  ageGroup->CheckAgeSignals(MINIMUM_AGE, [text = infoText](const AgeGroupResult& result) {
    if (text) text->SetText(Describe(result));
  });
}

// Both buttons hand their fields to the test hooks, so that the next check answers them.
void AgeGateController::OnClick_SetException() {
  auto code = ReadInteger(errorCodeInput->GetText());
  if (!code) {
    infoText->SetText("The error code is not a whole number");
    return;
  }
  if (ageGroup) ageGroup->SetTestException(*code);
}

void AgeGateController::OnClick_SetResult() {
  // Unlike the error code, a field that doesn't parse is no obstacle here: it is passed on as
  // none, which allows a result without an age or status.
  if (ageGroup)
    ageGroup->SetTestResult(ReadInteger(statusCodeInput->GetText()), ReadInteger(ageLowerInput->GetText()),
                            ReadInteger(ageUpperInput->GetText()), dateInput->GetText());
}

}  // namespace dravik::devtools
