// The player's consent for each analytics back-end, as analytics reads it. The consent subsystem
// plugs in its flags; until it does, nothing is allowed, so nothing leaves the game.
#pragma once

#include <string_view>

namespace dravik {

// Fennix: the brand owner's own analytics SDK and its configuration service.
enum class AnalyticsService { Engagement, MobileAnalytics, MobileMessaging, WebAnalytics, Attribution, Fennix };

std::string_view AnalyticsServiceName(AnalyticsService service);

class IAnalyticsConsent {
 public:
  virtual ~IAnalyticsConsent() = default;
  // Consent is known (the banner has been answered or the stored choice read).
  virtual bool Ready() const = 0;
  virtual bool Allowed(AnalyticsService service) const = 0;
};

// The default: consent not known, nothing allowed.
class NoAnalyticsConsent final : public IAnalyticsConsent {
 public:
  bool Ready() const override { return false; }
  bool Allowed(AnalyticsService) const override { return false; }
};

}  // namespace dravik
