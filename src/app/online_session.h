// The client's side of the game server for this run: the connection, login and analytics managers on
// an object kept across scene loads (analytics hears the connection's events), configured from the
// deployment, and the start's login followed by the player's state. Once that arrives it logs
// "[Network] logged in as <public id>"; no token is logged.
#pragma once

#include <memory>
#include <optional>

#include "data/api/deployment.h"
#include "engine/core/object.h"
#include "platform/launch_options.h"

namespace dravik {

class HttpSystem;
struct IdentityServices;

class OnlineSession : public Component {
 public:
  // Makes the managers (on a persistent object) and starts logging in. connectionMode keeps the
  // connection mode chosen in this run (forced offline or not) across reloads; it outlives the session.
  static Ref<OnlineSession> Start(const LaunchOptions& options, HttpSystem& http,
                                  const api::ServerDeployment& deployment, std::optional<bool>& connectionMode);

  // The player's public id once the state has arrived; empty before.
  const std::string& PublicId() const { return publicId; }
  bool LoggedIn() const { return !publicId.empty(); }

  OnlineSession();
  ~OnlineSession() override;

 private:
  void LogIn();
  std::unique_ptr<IdentityServices> identity;
  std::string publicId;
};

}  // namespace dravik
