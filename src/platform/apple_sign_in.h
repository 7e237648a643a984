// The phone's Sign in with Apple service. The desktop has none: its stand-in says so, and every
// request to it fails at once with that reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dravik {

enum class AppleCredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

struct AppleIdCredential {
  std::string user;
  std::string identityToken;  // the token's UTF-8 text
  std::optional<std::string> givenName, middleName, familyName;
};

class AppleSignIn {
 public:
  virtual ~AppleSignIn() = default;
  virtual bool IsSupported() const = 0;
  // Delivers pending answers; called once a frame.
  virtual void Update() {}
  virtual void GetCredentialState(const std::string& user, std::function<void(AppleCredentialState)> onState,
                                  std::function<void(int code, std::string description)> onError) = 0;
  // Options: 1 full name, 2 e-mail.
  virtual void LoginWithAppleId(int options, std::function<void(AppleIdCredential)> onCredential,
                                std::function<void(int code, std::string description)> onError) = 0;
};

class DesktopAppleSignIn final : public AppleSignIn {
 public:
  bool IsSupported() const override { return false; }
  void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>,
                          std::function<void(int, std::string)> onError) override {
    onError(-1, "Sign in with Apple is not available on this device");
  }
  void LoginWithAppleId(int, std::function<void(AppleIdCredential)>,
                        std::function<void(int, std::string)> onError) override {
    onError(-1, "Sign in with Apple is not available on this device");
  }
};

}  // namespace dravik
