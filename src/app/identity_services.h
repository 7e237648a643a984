// The identity service's client for this run: the service itself, Sign in with Apple and the login
// web view on the online object, configured from the identity settings (the game server's address
// when they name none), the desktop's stand-in for the browser's sign-in page, and the login events
// sent to analytics.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/net/http.h"
#include "platform/launch_options.h"

namespace dravik {

class DesktopLoginBrowser;
class DesktopUrlOpener;
class DesktopAppleSignIn;

struct IdentityServices {
  std::unique_ptr<DesktopUrlOpener> opener;
  std::unique_ptr<DesktopLoginBrowser> browser;
  std::unique_ptr<DesktopAppleSignIn> apple;
  IdentityServices();
  ~IdentityServices();
};

// Adds the identity components to the online object and plugs them into the login.
std::unique_ptr<IdentityServices> StartIdentityServices(Object& online, const LaunchOptions& options, HttpSystem& http,
                                                        const std::string& serverAddress);

}  // namespace dravik
