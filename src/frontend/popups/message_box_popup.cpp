/*
 * Fills the box and sends both answers through Answer, which closes the page, then runs the ticked
 * check box's action and last the answer's own. SetContent also resets the check box, so SetToggle
 * has to come after it.
 */
#include "frontend/popups/message_box_popup.h"

namespace dravik {

void MessageBoxPopup::SetContent(const std::string& headerTag, const std::string& content,
                                 const std::string& okText, const std::string& cancelText, Buttons which, Action ok,
                                 Action cancel) {
  headerText->SetTag(headerTag);
  contentText->SetTag(content);
  okButtonText->SetTag(okText.empty() ? "GENERAL_OK" : okText);
  cancelButtonText->SetTag(cancelText.empty() ? "GENERAL_CANCEL" : cancelText);
  buttons = which;
  // Each test hides a button only for the opposite single choice, so OkCancel passes both.
  okButton->Owner().SetActive(which != Buttons::Cancel);
  cancelButton->Owner().SetActive(which != Buttons::Ok);
  onOk = std::move(ok);
  onCancel = std::move(cancel);
  SetToggle({}, {});
}

void MessageBoxPopup::SetToggle(const std::string& labelTag, Action toggleAction) {
  toggle->Owner().SetActive(!labelTag.empty());
  // Clears a tick left by the previous opening.
  toggle->SetIsOnWithoutNotify(false);
  toggleText->SetTag(labelTag);
  onToggleAction = std::move(toggleAction);
}

void MessageBoxPopup::Answer(const Action& action) {
  // Copies first: an action may open this box again with other content.
  auto run = action;
  auto toggleAction = toggle->Owner().ActiveSelf() && toggle->IsOn() ? onToggleAction : Action{};
  PopSelf();
  if (toggleAction) toggleAction();
  if (run) run();
}

void MessageBoxPopup::OnClick_Ok() { Answer(onOk); }
void MessageBoxPopup::OnClick_Cancel() { Answer(onCancel); }

void MessageBoxPopup::OnBackButtonPressed() {
  // With OK alone, back does nothing here and the box stays open.
  if (buttons != Buttons::Ok) OnClick_Cancel();
}

}  // namespace dravik
