// Sign in with Apple for the identity-service login: signs the player in with their Apple ID, keeps
// the credentials (user id, identity token, name) in the encrypted store, and checks at start-up that
// Apple still regards them as authorised. Without the platform service it does nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "platform/apple_sign_in.h"
#include "toolbox/core/singleton.h"
#include "toolbox/json_fields.h"

namespace dravik {

class AppleSignInManager : public Singleton<AppleSignInManager> {
 public:
  struct AppleName {
    std::string firstName, middleName, lastName;
    std::string ToString() const { return firstName + " " + middleName + " " + lastName; }
    void Describe(json::Fields& f) { f("firstName", firstName)("middleName", middleName)("lastName", lastName); }
  };
  struct CredentialStorage {
    std::string user;
    std::string identityToken;
    AppleName fullName;
    void Describe(json::Fields& f) { f("user", user)("identityToken", identityToken)("fullName", fullName); }
  };

  void SetPlatform(AppleSignIn* value) { platform = value; }

  bool IsSupported() const { return platform && platform->IsSupported(); }
  bool IsLoggedIn() { return Credentials().has_value(); }
  const std::optional<CredentialStorage>& Credentials();
  void SetCredentials(std::optional<CredentialStorage> value);
  void Logout() { SetCredentials(std::nullopt); }
  const std::string& ErrorString() const { return errorString; }

  Task task_VerifyCredentialState(std::function<void(std::optional<AppleCredentialState>)> onStatus);
  Task task_Login();

  void Start() override;
  void Update() override;

 private:
  AppleSignIn* platform = nullptr;
  bool active = false;  // the platform service is there and started
  std::optional<CredentialStorage> credentials;
  bool credentialsRead = false;
  std::string errorString;
};

}  // namespace dravik
