// The identity service's account tokens as the client reads them from a JWT payload. The deprecated
// form carries a non-empty "user_id"; the current one keeps the account's id under "profile". Only
// the payload is read: the identity service and the game server check the signatures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik::Palvin {

class IIdToken {
 public:
  virtual ~IIdToken() = default;
  // Unix seconds, UTC; none when the token's expiry cannot be read.
  virtual std::optional<int64_t> ExpirationTime() const = 0;
  virtual std::string DisplayName() const = 0;
  virtual std::string UserID() const = 0;
  virtual std::optional<std::string> Email() const = 0;
};

struct ProfileField {
  std::string fieldId;
  std::string uniqueAlias;
  std::string value;

  std::string ToString() const;
  void Describe(json::Fields& f);
};

struct UserAccounts {
  bool hasNative = false;
  std::vector<std::string> providers;

  std::string ToString() const;
  void Describe(json::Fields& f);
};

// The deprecated form.
class IDToken final : public IIdToken {
 public:
  std::string exp;  // a date-time text
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  std::string application_id;
  std::string version;
  std::string displayname;
  std::vector<ProfileField> profile_fields;
  std::string verification_status;
  bool initial_policies_accepted = false;
  std::optional<UserAccounts> user_accounts;
  std::optional<std::map<std::string, std::string>> socialProviderIds;
  std::string user_id;
  std::string silo_user_id;
  // NOLINTEND(readability-identifier-naming)

  std::optional<int64_t> ExpirationTime() const override;
  std::string DisplayName() const override { return displayname; }
  std::string UserID() const override { return silo_user_id; }
  std::optional<std::string> Email() const override { return std::nullopt; }
  const std::string& UserIDOld() const { return user_id; }
  bool IsOldIdrunToken() const { return !user_id.empty(); }

  std::string ToString() const;
  void Describe(json::Fields& f);
};

// The current form.
class OidcIdToken final : public IIdToken {
 public:
  struct OidcProfile {
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    std::string first_name;
    std::string lang;
    std::string last_name;
    std::string signup_country;
    std::string user_id;
    // NOLINTEND(readability-identifier-naming)

    void Describe(json::Fields& f);
  };

  std::string aud;
  std::string email;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  bool email_verified = false;
  int32_t exp = 0;
  int32_t iat = 0;
  std::string iss;
  std::string name;
  std::string nickname;
  std::string picture;
  OidcProfile profile;
  std::string sub;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::string updated_at;

  std::optional<int64_t> ExpirationTime() const override { return exp; }
  std::string DisplayName() const override { return profile.first_name; }
  std::string UserID() const override { return profile.user_id; }
  std::optional<std::string> Email() const override { return email; }

  void Describe(json::Fields& f);
};

// "2030-01-02T03:04:05" with optional fraction and zone ("Z", "+01:00"), or with a blank for "T";
// a text without a zone is UTC. None for anything else.
std::optional<int64_t> ParseDateTime(std::string_view text);

// Reads a JWT's payload in either form: the deprecated one when its user_id is set, else the current
// one (isOidc true). None when the payload is not a JSON object of the expected member types.
std::shared_ptr<const IIdToken> ParseIdToken(std::string_view jwt, bool* isOidc = nullptr);
// As the current form, whatever the payload says; none when it does not read as one.
std::shared_ptr<const OidcIdToken> ParseOidcIdToken(std::string_view jwt);

}  // namespace dravik::Palvin
