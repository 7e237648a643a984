// Keeps secrets out of analytics: parameters whose key names a secret are dropped, and texts that
// carry something shaped like a token (a signed web token, a bearer header, a long key) are cut.
#pragma once

#include <string>
#include <string_view>

#include "analytics/dispatch/analytics_event.h"

namespace dravik::SecretFilter {

// "access_token", "refresh_token", "password", "api_key", "signing_key", "secret", "authorization" ...
bool IsSecretKey(std::string_view key);
// The text with every token-shaped run replaced by "<redacted>".
std::string Scrub(std::string_view text);
// The event with its text and parameters cleaned; the result is a new parameter list only when needed.
AnalyticsEvent Clean(AnalyticsEvent event);

}  // namespace dravik::SecretFilter
