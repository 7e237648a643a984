// The menus' side of the analytics and the rating prompt: each opened page is reported as one
// "MenuEntered" event, and the marketing service's call for a rating opens the two-stage prompt on the
// running page stack when main popups are allowed.
#pragma once

#include "analytics/services/engagement_wrapper.h"
#include "engine/core/object.h"
#include "frontend/pages/page_hooks.h"

namespace dravik {

// On the page manager's object: the page stack's analytics.
class PageAnalytics final : public Component, public IMenuAnalytics {
 public:
  void MenuEntered(std::string_view pageId) override;
};

class MenuRatingPromptHost final : public IRatingPromptHost {
 public:
  // One for the run: it only reaches the scene's page stack when asked.
  static MenuRatingPromptHost& Get();
  bool AllowMainPopups() const override;
  void PushRatingPrompt() override;
};

}  // namespace dravik
