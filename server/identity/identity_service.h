// The local identity service: sign-in by account name on its "/validate" page, which hands the game
// its login encrypted with the key the game drew for that page through a redirect to the game's
// deep-link scheme; sessions that are validated, refreshed (always with a new refresh token) and
// invalidated; identity tokens signed with the server's identity key; and the consent policy lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik::server {

class AccountStore;

struct IdentityAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::string location;  // a redirect's target
};

class IdentityService {
 public:
  static constexpr int64_t ID_TOKEN_SECONDS = 3600;
  static constexpr int64_t SESSION_SECONDS = 30 * 24 * 3600;
  static constexpr std::string_view DEEP_LINK = "dlvelmoradravik://login";

  IdentityService(AccountStore& store, Bytes key, std::string issuer) : store(store), key(std::move(key)),
                                                                        issuer(std::move(issuer)) {}

  static bool IsSessionCall(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    return path.starts_with("api/v1/idrun-session/");
  }
  // POST validate, refresh and invalidate; the caller holds the store's lock.
  IdentityAnswer SessionCall(std::string_view path, std::string_view body, std::string_view authorization,
                             int64_t now);
  // GET "/validate": without a login name the sign-in form, with one the redirect to the game.
  IdentityAnswer LoginPage(std::string_view application, std::string_view encryptionKey, std::string_view login,
                           int64_t now);
  // GET "/social": sign-in with another provider's token. This service holds no provider's keys, so
  // it can check no such token and signs nobody in by one; the page says so.
  IdentityAnswer SocialPage(std::string_view provider, std::string_view providerToken, std::string_view application,
                            std::string_view encryptionKey) const;
  IdentityAnswer Policies(std::string_view alias, std::string_view baseUrl) const;

  // The account of a signed, unexpired identity token; none for anything else.
  std::optional<std::string> VerifiedUid(std::string_view idToken, int64_t now) const;

 private:
  std::string IdToken(const std::string& uid, const std::string& name, int64_t now) const;
  // A new session's three tokens as the login JSON.
  std::string NewSession(const std::string& uid, int64_t now, std::string* idToken);

  AccountStore& store;
  Bytes key;
  std::string issuer;
};

}  // namespace dravik::server
