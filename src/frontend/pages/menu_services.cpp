/*
 * Forwards menu hooks: an opened page becomes an analytics hit, and the rating prompt goes onto
 * the page stack. PushRatingPrompt does not ask AllowMainPopups itself, and does nothing without a
 * page manager.
 */
#include "frontend/pages/menu_services.h"

#include "analytics/catalogue/analytics_hit.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/session_helpers.h"

namespace dravik {

void PageAnalytics::MenuEntered(std::string_view pageId) { AnalyticsHit::EnterMenu(std::string(pageId)); }

MenuRatingPromptHost& MenuRatingPromptHost::Get() {
  static MenuRatingPromptHost host;
  return host;
}

bool MenuRatingPromptHost::AllowMainPopups() const { return SessionHelpers::AllowMainPopups(); }

void MenuRatingPromptHost::PushRatingPrompt() {
  if (PageManager::HasInstance()) PageManager::Instance()->Push(PageIds::Overlay::TWOSTAGE_RATING);
}

}  // namespace dravik
