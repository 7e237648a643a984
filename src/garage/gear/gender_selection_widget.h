// The gear tab's gender switch: two buttons, the chosen one lit and not pressable again. With a
// callback a tap only reports the gender; without one it sends the gender to the server itself and
// lights it once the server has taken it.
#pragma once

#include "data/enums/gender.h"
#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace dravik {

class GenderSelectionWidget : public Component {
 public:
  Ref<Object> maleSelected, maleUnselected, femaleSelected, femaleUnselected;
  Ref<ui::Button> maleButton, femaleButton;

  void Initialize(Gender gender, Callback<Gender> selectionCallback, bool isLocalPlayer);
  // Lights the gender's button; any value but Male and Female changes nothing.
  void UpdateIcons(Gender gender);
  void SetGender(Gender gender) { UpdateIcons(gender); }
  Gender Shown() const { return shown; }

  void OnClick_Male() { Choose(Gender::Male); }
  void OnClick_Female() { Choose(Gender::Female); }

 private:
  void Choose(Gender gender);
  static void Show(const Ref<Object>& object, bool on);

  Callback<Gender> onGenderSelection;
  Gender shown = Gender::Undefined;
};

}  // namespace dravik
