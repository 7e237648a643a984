/*
 * Builds the message box with empty labels for SetContent and SetToggle to fill.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/message_box_popup.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {

void MessageBoxPopup::Build(ui::Node content) {
  auto card = theme::Dialog(content, "");
  headerText = popup_layout::Localized(card.Obj()->Find("Title/Heading"));
  contentText = popup_layout::Localized(theme::Body(card, "Content", ""));
  toggle = theme::Toggle(card, "Toggle", "", false, {});
  toggleText = popup_layout::Localized(toggle->Owner().Find("Label"));
  auto row = popup_layout::ButtonRow(card);
  // Both click handlers are bound once, here. They read the stored actions at click time, so new
  // content needs no rewiring.
  cancelButton = theme::QuietButton(row, "Cancel", "", Bind(&MessageBoxPopup::OnClick_Cancel));
  okButton = theme::PrimaryButton(row, "Ok", "", Bind(&MessageBoxPopup::OnClick_Ok));
  cancelButtonText = popup_layout::Localized(cancelButton->Owner().Find("Label"));
  okButtonText = popup_layout::Localized(okButton->Owner().Find("Label"));
}

}  // namespace dravik
