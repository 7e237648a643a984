/*
 * Holds up the start until the age check lets the player on. CheckAgeGate asks the group for an
 * answer, has Judge turn it into a verdict, and then returns, stays at the denial notice or loops
 * for another try. The service and the group made over it are shared by the whole process.
 */
#include "frontend/startup/age_gate_helper.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/pages/page_manager.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

AgeSignalsService* service = nullptr;
std::unique_ptr<TornvikAgeGroup> group;

void Quit() {
  if (World::Exists()) World::Get().RequestQuit();
}

}  // namespace

AgeGateHelper::Verdict AgeGateHelper::Judge(const AgeGroupResult& result) {
  if (!result.isSuccess || !result.success) return Verdict::Failed;
  const auto& success = *result.success;
  // With MINIMUM_AGE at 18, an eligible player with an upper age of 18 is denied, while one with
  // 19 or with no upper age is allowed. Without eligibility the range is not looked at.
  if (success.isEligibleForAgeGroup && success.ageUpper && *success.ageUpper <= MINIMUM_AGE) return Verdict::Denied;
  return Verdict::Allowed;
}

void AgeGateHelper::PlugService(AgeSignalsService* value) {
  // The group was built over the old service, so it goes before the pointer changes.
  if (group) group->Dispose();
  group.reset();
  service = value;
}

AgeSignalsService* AgeGateHelper::Service() { return service; }

TornvikAgeGroup* AgeGateHelper::Group() {
  if (!group && service) group = std::make_unique<TornvikAgeGroup>(*service, false);
  return group.get();
}

Task AgeGateHelper::CheckAgeGate() {
  // Each turn is one complete check; only the retry button leads to another.
  for (;;) {
    auto* ageGroup = Group();
    if (!ageGroup) co_return;  // no age-signals service: no gate
    // Shared with the callback, so the answer may come at once or many frames later.
    auto answer = std::make_shared<std::optional<AgeGroupResult>>();
    ageGroup->CheckAgeSignals(MINIMUM_AGE, [answer](const AgeGroupResult& r) { *answer = r; });
    co_await Until{[answer] { return answer->has_value(); }};
    const AgeGroupResult result = answer->value_or(AgeGroupResult{});
    auto verdict = Judge(result);
    if (verdict == Verdict::Allowed) co_return;
    // The popups need the page manager, which may not exist yet at this point of the start.
    co_await Until{[] { return PageManager::HasInstance(); }};
    auto& pages = *PageManager::Instance();
    if (verdict == Verdict::Denied) {
      Log::Info(Logs::GENERAL, "age gate: access denied (age up to {})",
                result.success && result.success->ageUpper ? *result.success->ageUpper : -1);
      pages.ShowNotice("AGE_GATE_DENIED_TITLE", "AGE_GATE_DENIED_DESC", "GENERAL_EXIT", Quit, true);
      // This condition is never true, so the caller does not get past the gate.
      co_await Until{[] { return false; }};  // the player can only quit
    }
    const auto& error = result.error;
    std::string code = error && error->code ? std::to_string(*error->code) : std::string("-");
    std::string message = error && error->message ? *error->message : std::string();
    Log::Warning(Logs::GENERAL, "age gate: the age check failed ({}) {}", code, message);
    auto retry = std::make_shared<bool>(false);
    pages.ShowConfirmationPopup("AGE_GATE_ERROR_TITLE", {}, "AGE_GATE_ERROR_DESC_FORMAT", {code}, Quit, "GENERAL_EXIT",
                                [retry] { *retry = true; }, "GENERAL_RETRY");
    co_await Until{[retry] { return *retry; }};
  }
}

}  // namespace dravik
