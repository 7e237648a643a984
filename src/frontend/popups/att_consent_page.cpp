/*
 * Asks the tracking question as a start-up step that goes on through onFinish: at once when no
 * question is needed or the popup can't be shown, otherwise after the player's answer.
 */
#include "frontend/popups/att_consent_page.h"

#include "analytics/consent/tracking_consent.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"

namespace dravik {

bool ATTConsentPage::IsRequired() { return TrackingConsent::IsRequired(); }
bool ATTConsentPage::HasConsent() { return TrackingConsent::HasConsent(); }

void ATTConsentPage::VerifyATTState(const std::function<void()>& onFinish) {
  auto finish = [onFinish] {
    if (onFinish) onFinish();
  };
  if (!IsRequired() || !PageManager::HasInstance()) return finish();
  auto page = PageManager::Require().Push<ATTConsentPage>(PageIds::Popup::ATT_CONSENT);
  if (!page) return finish();
  page->Initialize([finish](bool) { finish(); });
}

void ATTConsentPage::Initialize(Result callback) { onResult = std::move(callback); }

void ATTConsentPage::OnResult(bool answer) {
  // The answer is stored and the popup removed before the callback runs, so the next step finds
  // both done.
  TrackingConsent::StoreAnswer(answer);
  PopSelf();
  if (onResult) onResult(answer);
}

}  // namespace dravik
