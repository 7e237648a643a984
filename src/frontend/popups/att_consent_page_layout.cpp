/*
 * Builds the popup's card with title, text and two buttons; both lead to OnResult, which stores
 * the answer and closes the popup.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {

void ATTConsentPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "ATT_CONSENT_TITLE");
  theme::Body(card, "Content", "ATT_CONSENT_TEXT");
  auto row = popup_layout::ButtonRow(card);
  theme::QuietButton(row, "No", "ATT_CONSENT_NO", Bind(&ATTConsentPage::OnClick_No));
  theme::PrimaryButton(row, "Yes", "ATT_CONSENT_YES", Bind(&ATTConsentPage::OnClick_Yes));
}

}  // namespace dravik
