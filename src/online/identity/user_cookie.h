// The device's stored login: the game server's device-link token and the identity-service tokens with
// the way the player signed in, kept as one JSON document ({"wrappedValues":{...}}) in the encrypted
// store's user group. Loaded on first use; an absent or unreadable document reads as empty.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "data/enums/login_method.h"

namespace dravik::UserCookie {

inline constexpr const char* KEY_DEVICE_LINK_TOKEN = "DEVICE_LINK_TOKEN";
// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
inline constexpr const char* KEY_Idrun_ACCESS_TOKEN = "Idrun_ACCESS_TOKEN";
inline constexpr const char* KEY_Idrun_REFRESH_TOKEN = "Idrun_REFRESH_TOKEN";
inline constexpr const char* KEY_Idrun_ID_TOKEN = "Idrun_ID_TOKEN";
inline constexpr const char* KEY_Idrun_LOGIN_METHOD = "Idrun_LOGIN_METHOD";
// NOLINTEND(readability-identifier-naming)
inline constexpr const char* STORAGE_KEY = "UserCookie";
// What a sign-up may answer in place of a real token; it never replaces a stored one.
inline constexpr const char* PLACEHOLDER_TOKEN = "placeHolderX789";

struct CookieWrapper {
  std::map<std::string, std::string> wrappedValues;
  void Describe(json::Fields& f) { f("wrappedValues", wrappedValues, json::Presence::Optional); }
};

std::optional<std::string> ReadValue(const std::string& key);
// None removes the key. Only changes the map: Save() writes it.
void SetValue(const std::string& key, std::optional<std::string> value);
// False (logged by the store) when it could not be written.
bool Save();
// Forgets the loaded map and deletes the stored document.
void Clear();
// Sets the four identity keys and saves.
bool SetIdrunTokens(LoginMethod method, const std::string& accessToken, const std::string& idToken,
                    const std::string& refreshToken);

std::string DeviceLinkToken();
// Sets and saves at once; the placeholder is ignored while a token is stored. False when not saved.
bool SetDeviceLinkToken(const std::string& token);
std::string IdrunAccessToken();
std::string IdrunRefreshToken();
std::string IdrunIDToken();
void SetIdrunAccessToken(const std::string& token);
void SetIdrunRefreshToken(const std::string& token);
void SetIdrunIDToken(const std::string& token);
// None when the key is absent or its text is not a method's name.
LoginMethod IdrunLoginMethod();
bool HasIdrunLogin();

}  // namespace dravik::UserCookie
