/*
 * Builds the input dialog and keeps its widgets; most texts are left for Initialize, but the
 * cancel label is fixed here.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {

void InputPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "");
  textTitle = popup_layout::Localized(card.Obj()->Find("Title/Heading"));
  textContent = popup_layout::Localized(theme::Body(card, "Content", ""));
  inputText = theme::TextField(card, "Input", "");
  placeHolderText = popup_layout::Localized(inputText->placeholder->OwnerRef());
  auto buttons = popup_layout::ButtonRow(card);
  // The second button is created before the first, so cancel precedes the confirming button in the
  // row.
  buttonSecond = theme::QuietButton(buttons, "Second", "GENERAL_CANCEL", {}).Flex(1);
  buttonFirst = theme::PrimaryButton(buttons, "First", "", {}).Flex(1);
  textFirst = popup_layout::Localized(buttonFirst->Owner().Find("Label"));
}

}  // namespace dravik
