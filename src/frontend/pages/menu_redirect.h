// Asks the main menu to show a page from places that cannot open it themselves: a deep link, the end
// of a race, the first-time flow, go-to buttons. The request applies at once when the menu's tabs are
// up, else it waits (across scene loads) for them, retrying every 0.1 s while the target cannot open.
// One request is pending at most; a new one replaces it.
//
//   MenuRedirect::SetRedirect(std::string(PageIds::Main::EVENTS));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/enums/feature_flag.h"

namespace dravik {

class MenuRedirect {
 public:
  struct RedirectData {
    std::string pageId;
    std::string extraParam;  // handed to the page's OnShow or Navigate
  };
  static constexpr float RETRY_SECONDS = 0.1f;

  static bool HasRedirect() { return redirectData.has_value(); }
  static const std::optional<RedirectData>& Pending() { return redirectData; }
  // Requests the page; false (and nothing stored) when the player lacks a flag the page requires.
  // A page already stacked or on top only gets Navigate(extraParam), when there is one.
  static bool SetRedirect(std::string pageId, std::string extraParam = {});
  // Applies the pending request when the main menu can take it.
  static void CheckRedirect();
  // False while no player state is cached; else every flag is among the player's.
  static bool HasFeatureFlags(const std::vector<FeatureFlag>& flags);
  // Forgets the pending request (a reload of the game).
  static void Clear() { redirectData.reset(); }

 private:
  static void ScheduleRetry();
  static inline std::optional<RedirectData> redirectData;
};

}  // namespace dravik
