/*
 * Builds the dialog with empty texts for Initialize to fill, and keeps references to its labels
 * and buttons.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {

void ConfirmationPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "");
  textTitle = popup_layout::Localized(card.Obj()->Find("Title/Heading"));
  textContent = popup_layout::Localized(theme::Body(card, "Content", ""));
  auto buttons = popup_layout::ButtonRow(card);
  auto first = theme::QuietButton(buttons, "First", "", {});
  auto second = theme::PrimaryButton(buttons, "Second", "", {});
  // Decorate sets the label member through its reference parameter, so one call yields both button
  // and text.
  buttonFirst = popup_layout::Decorate(first, textFirst);
  buttonSecond = popup_layout::Decorate(second, textSecond);
}

}  // namespace dravik
