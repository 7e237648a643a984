// What the identity-service client tells the game above it: the login events for analytics. Nothing
// is sent without a sink. Texts here never carry tokens.
#pragma once

#include <string>

#include "data/enums/login_method.h"
#include "data/enums/login_source.h"

namespace dravik {

class IIdentityEventSink {
 public:
  virtual ~IIdentityEventSink() = default;
  virtual void LoginStart(LoginMethod method, LoginSource source) = 0;
  virtual void LoginSuccess(LoginMethod method, LoginSource source) = 0;
  virtual void LoginFail(LoginMethod method, LoginSource source, std::string reason) = 0;
  virtual void LoginCancel(LoginSource source) = 0;
  virtual void LoginLogout(LoginMethod method, LoginSource source) = 0;
  virtual void LoginRefreshSuccess() = 0;
  virtual void LoginRefreshFailed() = 0;
  virtual void LoginDuplicateRefreshTokenRetrieved() = 0;
};

}  // namespace dravik
