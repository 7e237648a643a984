// The tracking-permission popup ("ATT_CONSENT"): asks whether the game may track the player across
// apps and stores the answer in the local settings. Its static side is the start-up step: on platforms
// that don't require the question (Android, the desktop) the step finishes at once.
#pragma once

#include <functional>

#include "frontend/pages/page.h"

namespace dravik {

class ATTConsentPage : public Page {
 public:
  using Result = std::function<void(bool)>;

  static bool IsRequired();
  static bool HasConsent();
  // Runs the step and calls onFinish when it is over (at once where it is not required).
  static void VerifyATTState(const std::function<void()>& onFinish);

  void Initialize(Result onResult);
  void OnClick_Yes() { OnResult(true); }
  void OnClick_No() { OnResult(false); }

 protected:
  void Build(ui::Node content) override;

 private:
  void OnResult(bool answer);
  Result onResult;
};

}  // namespace dravik
