// The device's link to its game account, kept in the encrypted store's login group. Signing up
// creates it once; every later start logs in with it.
#pragma once

#include <string>

namespace dravik::DeviceCookie {

// Empty when the device never signed up (or the store is not open).
std::string DeviceLinkToken();
// Stores it; false when the store could not write it.
bool SetDeviceLinkToken(const std::string& token);

}  // namespace dravik::DeviceCookie
