/*
 * Shows the chosen gender by switching the panels of two buttons, and passes a new choice to the
 * callback or, with none set, to the server as an identity update.
 */
#include "garage/gear/gender_selection_widget.h"

#include "data/api/requests/account.h"
#include "online/server_api.h"

namespace dravik {

void GenderSelectionWidget::Initialize(Gender gender, Callback<Gender> selectionCallback, bool isLocalPlayer) {
  UpdateIcons(gender);
  onGenderSelection = std::move(selectionCallback);
  for (auto* button : {&maleButton, &femaleButton})
    if (*button) (*button)->SetInteractable(isLocalPlayer);
}

void GenderSelectionWidget::Show(const Ref<Object>& object, bool on) {
  if (object) object->SetActive(on);
}

void GenderSelectionWidget::UpdateIcons(Gender gender) {
  // Any other value leaves the buttons and `shown` as they were.
  if (gender != Gender::Male && gender != Gender::Female) return;
  bool male = gender == Gender::Male;
  Show(maleSelected, male);
  Show(maleUnselected, !male);
  Show(femaleSelected, !male);
  Show(femaleUnselected, male);
  if (maleButton) maleButton->SetInteractable(!male);
  if (femaleButton) femaleButton->SetInteractable(male);
  shown = gender;
}

void GenderSelectionWidget::Choose(Gender gender) {
  if (onGenderSelection) {
    // With a callback the buttons change at once. Without one they wait for the server's answer,
    // so a failed request leaves the old gender lit.
    UpdateIcons(gender);
    onGenderSelection(gender);
    return;
  }
  auto update = request::UpdateIdentity::Create("", "", gender, std::nullopt, {}, "", "");
  ServerAPI::API_UpdateIdentity(update, Bind([this, gender](const PlayerIdentity&) { UpdateIcons(gender); }),
                                Bind([](int, const std::string&) {}));
}

}  // namespace dravik
