// A message box: a header, a text, OK and/or Cancel, and an optional check box whose action runs with
// the answer while it is ticked ("don't show again"). Back answers Cancel when there is a Cancel.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/selectable.h"
#include "frontend/pages/page.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class MessageBoxPopup : public Page {
 public:
  enum class Buttons { Ok = 0, Cancel = 1, OkCancel = 2 };
  using Action = std::function<void()>;

  // Texts are keys; an empty button text keeps the general OK or Cancel.
  void SetContent(const std::string& headerTag, const std::string& content, const std::string& okButtonText,
                  const std::string& cancelButtonText, Buttons buttons, Action ok, Action cancel);
  // Shows the check box with its label; its action runs with either answer while ticked. An empty
  // key hides it.
  void SetToggle(const std::string& labelTag, Action toggleAction);
  void OnClick_Ok();
  void OnClick_Cancel();
  void OnBackButtonPressed() override;
  Ref<ui::Toggle> Toggle() const { return toggle; }

 protected:
  void Build(ui::Node content) override;

 private:
  void Answer(const Action& action);

  Ref<ui::Button> okButton, cancelButton;
  Ref<TextLocalized> headerText, contentText, okButtonText, cancelButtonText, toggleText;
  Ref<ui::Toggle> toggle;
  Action onOk, onCancel, onToggleAction;
  Buttons buttons = Buttons::Ok;
};

}  // namespace dravik
