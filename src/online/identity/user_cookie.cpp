#include "online/identity/user_cookie.h"

#include "engine/core/log.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::UserCookie {

namespace {

constexpr std::string_view LOG = "identity";
// Where the device-link token was kept before the login moved into this document.
constexpr const char* OLD_DEVICE_KEY = "deviceLinkToken";

std::optional<std::map<std::string, std::string>>& Loaded() {
  static std::optional<std::map<std::string, std::string>> values;
  return values;
}

std::map<std::string, std::string>& Values() {
  static uint64_t loadedFrom = 0;
  auto& values = Loaded();
  if (values && loadedFrom == SecureStorage::Openings()) return *values;
  loadedFrom = SecureStorage::Openings();
  values.emplace();
  auto text = SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, STORAGE_KEY);
  if (text && !text->empty()) {
    std::string error;
    if (auto wrapper = json::Parse<CookieWrapper>(*text, false, &error))
      *values = std::move(wrapper->wrappedValues);
    else
      Log::Error(LOG, "the stored login does not read ({}); starting without it", error);
  }
  if (!values->contains(KEY_DEVICE_LINK_TOKEN))
    if (auto old = SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, OLD_DEVICE_KEY); old && !old->empty())
      (*values)[KEY_DEVICE_LINK_TOKEN] = *old;
  return *values;
}

std::string Text(const char* key) { return ReadValue(key).value_or(""); }

}  // namespace

std::optional<std::string> ReadValue(const std::string& key) {
  auto& values = Values();
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void SetValue(const std::string& key, std::optional<std::string> value) {
  if (value)
    Values()[key] = std::move(*value);
  else
    Values().erase(key);
}

bool Save() {
  CookieWrapper wrapper{Values()};
  return SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, STORAGE_KEY, std::string_view(json::ToJson(wrapper)));
}

void Clear() {
  Loaded().reset();
  SecureStorage::ClearStorageValues(SecureStorage::GROUP_USER_DATA, {STORAGE_KEY, OLD_DEVICE_KEY});
}

bool SetIdrunTokens(LoginMethod method, const std::string& accessToken, const std::string& idToken,
                    const std::string& refreshToken) {
  SetValue(KEY_Idrun_LOGIN_METHOD, std::string(json::EnumToString(method)));
  SetValue(KEY_Idrun_ACCESS_TOKEN, accessToken);
  SetValue(KEY_Idrun_ID_TOKEN, idToken);
  SetValue(KEY_Idrun_REFRESH_TOKEN, refreshToken);
  return Save();
}

std::string DeviceLinkToken() { return Text(KEY_DEVICE_LINK_TOKEN); }

bool SetDeviceLinkToken(const std::string& token) {
  if (token == PLACEHOLDER_TOKEN && !DeviceLinkToken().empty()) return true;
  SetValue(KEY_DEVICE_LINK_TOKEN, token);
  return Save();
}

std::string IdrunAccessToken() { return Text(KEY_Idrun_ACCESS_TOKEN); }
std::string IdrunRefreshToken() { return Text(KEY_Idrun_REFRESH_TOKEN); }
std::string IdrunIDToken() { return Text(KEY_Idrun_ID_TOKEN); }
void SetIdrunAccessToken(const std::string& token) { SetValue(KEY_Idrun_ACCESS_TOKEN, token); }
void SetIdrunRefreshToken(const std::string& token) { SetValue(KEY_Idrun_REFRESH_TOKEN, token); }
void SetIdrunIDToken(const std::string& token) { SetValue(KEY_Idrun_ID_TOKEN, token); }

LoginMethod IdrunLoginMethod() {
  auto text = ReadValue(KEY_Idrun_LOGIN_METHOD);
  if (!text) return LoginMethod::None;
  return json::EnumFromString<LoginMethod>(*text).value_or(LoginMethod::None);
}

bool HasIdrunLogin() { return IdrunLoginMethod() != LoginMethod::None; }

}  // namespace dravik::UserCookie
