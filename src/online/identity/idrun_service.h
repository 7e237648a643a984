// The client of the brand owner's identity service. It signs the player in through the service's
// browser page, whose answer comes back as a deep link holding the login encrypted with a key drawn
// for that page; keeps the identity tokens (validated, refreshed and invalidated against the service,
// stored in the user cookie); notices a renewed login with another account; and is the login's
// identity step, handing the identity token to the game server's login, which links the accounts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/enums/login_method.h"
#include "data/enums/login_source.h"
#include "engine/core/task.h"
#include "online/identity/id_tokens.h"
#include "online/identity/identity_hooks.h"
#include "online/network_hooks.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class UrlOpener;
struct WebViewMessage;

struct IdrunSettings {
  std::string hostUrl;            // the login endpoint's base address, without a final '/'
  std::string hostUrlDeprecated;  // the former account endpoint's, for invalidating old logins
  std::string appId;              // the game's application id at the service
  std::string publicKey;          // the service's RSA public key (PEM), for the encrypted name
};

class IdrunService : public Singleton<IdrunService>, public IIdentityLoginStep {
 public:
  static constexpr const char* LOGIN_ARGUMENT = "velmoraUser";
  // A stored id token is used while it has at least this long to live, else refreshed.
  static constexpr int64_t MIN_TOKEN_LIFE_SECONDS = 30 * 60;
  // Back in the game from the browser without a link: the login counts as left after this.
  static constexpr double RETURN_GRACE_SECONDS = 2;

  void Configure(IdrunSettings value) { settings = std::move(value); }
  // The system browser for the service's login page.
  void SetBrowser(UrlOpener* value) { browser = value; }
  void SetEvents(Ref<IIdentityEventSink> value) { events = value; }
  const IdrunSettings& Settings() const { return settings; }

  // Read by the login and the screens.
  static bool LoggedIn();
  static bool RequireNewCredentials();
  static bool WrongLogin();
  static std::string IdToken_Base64();
  static std::optional<std::string> UserId();
  static std::optional<std::string> DisplayName();
  static std::optional<std::string> AccessToken();
  static std::optional<std::string> RefreshToken();

  // The browser login from the sign-in page; connects the account when signed in.
  Task task_Login(LoginSource loginSource);
  Task task_LoginDirectApple(LoginSource loginSource);
  // A new interactive login after the stored credentials were refused.
  Task task_RequestNewTokens();
  // Brings a stored login up to date: validate, else refresh.
  Task task_RefreshIdrun();
  // Ends a login of the deprecated form: invalidates it, clears the login and data, reloads.
  Task task_InvalidateDeprecatedLogin();
  void Debug_AsyncRefreshIdrun();

  void Logout(const std::function<void(bool)>& onComplete, LoginSource loginSource);
  void InvalidateIdrun(std::function<void(bool)> onComplete, bool useOldUrl);
  void ClearUser();
  void NotLoggedIn();
  static std::shared_ptr<const Palvin::IIdToken> ParseIdTokenFromBase64(const std::string& text, bool* isOidc);

  // A link with the game's scheme; ignored unless a login page is waiting for its answer.
  void OnDeepLinkActivated(const std::string& url);
  void OnWebViewMessage(const std::string& scheme, const std::map<std::string, std::string>& arguments);
  void OnWebViewClosed();
  void OnViewMessage(const WebViewMessage& message);
  // Whether a login page is open and waiting for its answer.
  bool LoginPending() const { return loginPending; }

  // The address of the browser login page with a fresh key; empty without settings.
  std::string BrowserLoginUrl();
  // Raised after a sign-in was linked with the game account (the sign-in page closes).
  Event<> onSignedIn;

  // IIdentityLoginStep: the identity part of the game server's login.
  void Begin() override;
  bool Done() const override { return !stepRoutine.IsRunning(); }
  bool Succeeded() const override { return stepSucceeded; }
  std::string IdentityToken() const override { return stepToken; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Task task_LoginStep();
  Task task_Connect(LoginMethod loginMethod);
  Task task_CancelAfterGrace();
  void OnResumed();
  void Refresh(const std::shared_ptr<bool>& processing);
  void HandleLoginArguments(const std::map<std::string, std::string>& arguments);
  std::optional<std::string> Decrypt(const std::string& bytes) const;
  void ParseLoginData(const std::map<std::string, std::string>& pairs);
  std::string PopulateKey();
  void OpenBrowser(const std::string& url);
  bool OpenLoginView_Apple();
  std::optional<std::string> CreateEncryptedUserName(const std::string& first, const std::string& last) const;
  // Forgets the identity login and the player's data on this device, and rebuilds the game.
  void ClearIdentityAndData();
  void ReloadGame();
  void Busy(bool on);
  void Notice(const std::string& title, const std::string& content, std::function<void()> onOk);
  IIdentityEventSink* Events() const { return events.Get(); }

  IdrunSettings settings;
  UrlOpener* browser = nullptr;
  Ref<IIdentityEventSink> events;

  bool loggedIn = false;
  std::string uid, accessToken, refreshToken;
  std::shared_ptr<const Palvin::IIdToken> idToken;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::string idToken_Base64;
  std::string encryptionKey, encryptionIv;
  bool requireNewCredentials = false;
  bool wrongLogin = false;
  bool webviewCloseMessageReceived = false;
  bool webViewCanceled = false;
  bool loginPending = false;
  bool deprecatedWipe = false;
  int busyHolds = 0;

  TaskHandle stepRoutine, graceRoutine;
  bool stepSucceeded = false;
  std::string stepToken;
};

}  // namespace dravik
