#include "online/device_cookie.h"

#include "toolbox/storage/secure_storage.h"

namespace dravik::DeviceCookie {

namespace {
constexpr const char* KEY = "deviceLinkToken";
}

std::string DeviceLinkToken() { return SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, KEY).value_or(""); }

bool SetDeviceLinkToken(const std::string& token) {
  return SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, KEY, std::string_view(token));
}

}  // namespace dravik::DeviceCookie
