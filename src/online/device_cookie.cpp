/*
 * Passes both calls straight to UserCookie, so the link token has a single home there.
 */
#include "online/device_cookie.h"

#include "online/identity/user_cookie.h"

namespace dravik::DeviceCookie {

std::string DeviceLinkToken() { return UserCookie::DeviceLinkToken(); }

bool SetDeviceLinkToken(const std::string& token) { return UserCookie::SetDeviceLinkToken(token); }

}  // namespace dravik::DeviceCookie
