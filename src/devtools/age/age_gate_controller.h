// The age-signals sample of the development pages: a button asks the phone's age check (minimum age
// 18) and prints what it answered; on Android builds, fields and two buttons set the next answer
// through the library's test hooks (an error code, or a status with an age range and a date).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/consent/age_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend/pages/page.h"

namespace dravik::devtools {

inline constexpr const char* AGE_GATE_PAGE_ID = "DEV_AGE_GATE";

class AgeGateController : public Page {
 public:
  static constexpr int MINIMUM_AGE = 18;

  // The result as the sample prints it, one line each: "Success: True", "IsEligibleForAgeGroup: True"
  // (when eligible), "Age: 13-17" ("?" for no upper bound), "Most recent approval date: ..." (when
  // given), "Error code: ..." (when there is an error; empty without a code).
  static std::string Describe(const AgeGroupResult& result);
  // A field's text as an integer; none when empty or not a whole number.
  static std::optional<int> ReadInteger(const std::string& text);

  void Start() override;
  void OnDestroy() override;

  void OnClick_GetAge();
  void OnClick_SetException();
  void OnClick_SetResult();

  // Scene parts.
  Ref<Object> androidRootGameObject;
  Ref<ui::InputField> errorCodeInput, statusCodeInput, ageLowerInput, ageUpperInput, dateInput;
  Ref<ui::Text> infoText;

 protected:
  void Build(ui::Node content) override;

 private:
  std::unique_ptr<TornvikAgeGroup> ageGroup;
};

}  // namespace dravik::devtools
