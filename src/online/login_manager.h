// The game server's session: signs the device up once, brings the identity-service login up to date
// (through its plugged step), logs in, sets the sequence counter, downloads the static game data and
// the text tables (skipped when already stored under their checksums), and keeps the session token.
// At most one login runs; the queue starts one when a call needs the session.
#pragma once

#include <functional>
#include <string>

#include "data/api/answers/account.h"
#include "data/store/server_static_data.h"
#include "engine/core/callback.h"
#include "online/network_hooks.h"
#include "online/web_request.h"
#include "toolbox/core/singleton.h"

namespace dravik {

struct LoginSettings {
  std::string clientVersion;
  std::string clientPlatform = "Android";  // Undefined, Editor, iOS or Android
};

class LoginManager : public Singleton<LoginManager> {
 public:
  void Configure(LoginSettings value) { settings = std::move(value); }
  // The identity-service step; without one, no identity token is sent.
  void SetIdentityStep(Ref<IIdentityLoginStep> step) { identityStep = step; }
  // Takes each downloaded text table; by default it is loaded as the language its identifier names.
  void SetTextTableLoader(std::function<void(const AssetUrl&, const std::string&)> loader) {
    textTableLoader = std::move(loader);
  }

  void LogIn(Priority priority) { ConnectIdrun(priority, {}, {}, {}); }
  // Stops a running login and starts a new one; a non-empty identity token skips the identity step.
  void ConnectIdrun(Priority priority, std::string idrunToken, Callback<const answer::Login&> onSuccess,
                    Callback<int, std::string> onError);
  // Stops a running login and forgets the session.
  void Reset();

  const std::string& SessionToken() const { return sessionToken; }
  bool IsLoggedIn() const { return !sessionToken.empty(); }
  bool IsLoggingIn() const { return loginRoutine.IsRunning(); }
  // The last login's answer asked for the identity profile to be reloaded.
  bool RequiresRefresh() const { return requiresRefresh; }

  // The static game data the login downloads.
  ServerStaticData& StaticData() { return staticData; }
  const ServerStaticData& StaticData() const { return staticData; }
  bool StaticDataLoading() const { return staticDataRequest >= 0; }
  // Downloads the document unless the one held (or loading) has the same checksum.
  void FetchStaticData(const AssetUrl& assets);

 private:
  struct Attempt;
  Task task_LogIn(Priority priority, std::string idrunToken, Callback<const answer::Login&> onSuccess,
                  Callback<int, std::string> onError);
  void OnLoginAnswer(const answer::Login& answer);
  void FetchTextTables(const std::vector<AssetUrl>& tables);

  LoginSettings settings;
  Ref<IIdentityLoginStep> identityStep;
  std::function<void(const AssetUrl&, const std::string&)> textTableLoader;
  TaskHandle loginRoutine;
  std::string sessionToken;
  bool requiresRefresh = false;
  ServerStaticData staticData;
  std::optional<AssetUrl> staticDataLoadingFrom;
  int32_t staticDataRequest = -1;
};

}  // namespace dravik
