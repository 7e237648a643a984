/*
 * Keeps one set of token fields that two flows fill: a stored login is validated and, if needed,
 * refreshed by requests to the service, and an interactive login opens a page whose encrypted
 * answer comes back as a deep link or a web view message. The login step tries the stored login
 * first and turns to a page when the service refuses the credentials. The tasks wait on flags that
 * callbacks set, and read loggedIn, requireNewCredentials and webViewCanceled afterwards to tell
 * the outcomes apart. A page's key must stay in place until its answer is decrypted.
 */
#include "online/identity/idrun_service.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/encoding.h"
#include "online/connection_manager.h"
#include "online/identity/apple_sign_in_manager.h"
#include "online/identity/idrun_debug_log.h"
#include "online/identity/jwt_parser.h"
#include "online/identity/login_link.h"
#include "online/identity/pem_key_utils.h"
#include "online/identity/user_cookie.h"
#include "online/identity/web_view_service.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "platform/deep_links.h"
#include "platform/url_opener.h"
#include "toolbox/core/data_constants.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/ext/array_util.h"

namespace dravik {

namespace {

constexpr std::string_view LOG = "identity";
constexpr const char* VALIDATE_PATH = "/api/v1/idrun-session/validate";
constexpr const char* REFRESH_PATH = "/api/v1/idrun-session/refresh";
constexpr const char* INVALIDATE_PATH = "/api/v1/idrun-session/invalidate";

int64_t UtcNow() { return static_cast<int64_t>(World::Get().Wall().UtcNow()); }

// A text as a JSON string's contents.
std::string JsonEscape(std::string_view text) {
  // Dump writes the text with its surrounding quotes, and cutting the first and last character
  // leaves the escaped contents: a"b becomes "a\"b" and then a\"b.
  std::string quoted = Json(std::string(text)).Dump();
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

// --- Reading ---

bool IdrunService::LoggedIn() { return HasInstance() && Instance()->loggedIn; }
bool IdrunService::RequireNewCredentials() { return HasInstance() && Instance()->requireNewCredentials; }
bool IdrunService::WrongLogin() { return HasInstance() && Instance()->wrongLogin; }
// Not tied to loggedIn, unlike the optional getters below: NotLoggedIn and ClearUser leave this
// text in place, so a non-empty result is no proof of a login.
std::string IdrunService::IdToken_Base64() { return HasInstance() ? Instance()->idToken_Base64 : std::string(); }

std::optional<std::string> IdrunService::UserId() {
  // LoggedIn also covers the missing instance, so Instance() can be used after it. loggedIn alone
  // does not promise a parsed token, hence the second test.
  if (!LoggedIn() || !Instance()->idToken) return std::nullopt;
  return Instance()->idToken->UserID();
}
std::optional<std::string> IdrunService::DisplayName() {
  if (!LoggedIn() || !Instance()->idToken) return std::nullopt;
  return Instance()->idToken->DisplayName();
}
std::optional<std::string> IdrunService::AccessToken() {
  if (!LoggedIn()) return std::nullopt;
  return Instance()->accessToken;
}
std::optional<std::string> IdrunService::RefreshToken() {
  if (!LoggedIn()) return std::nullopt;
  return Instance()->refreshToken;
}

std::shared_ptr<const Palvin::IIdToken> IdrunService::ParseIdTokenFromBase64(const std::string& text, bool* isOidc) {
  return Palvin::ParseIdToken(text, isOidc);
}

void IdrunService::Awake() {
  Singleton<IdrunService>::Awake();
  DeepLinks::OnDeepLink() += Bind(&IdrunService::OnDeepLinkActivated);
  DeepLinks::OnResumed() += Bind(&IdrunService::OnResumed);
}

// Unsubscribes first, so that no link or resume event reaches the object while it goes away. Busy
// holds still counted, such as one from a connect request without an answer yet, are then given
// back one by one, or the host would stay busy.
void IdrunService::OnDestroy() {
  DeepLinks::OnDeepLink().RemoveOwner(this);
  DeepLinks::OnResumed().RemoveOwner(this);
  while (busyHolds > 0) Busy(false);
  Singleton<IdrunService>::OnDestroy();
}

// --- State ---

void IdrunService::NotLoggedIn() {
  // Drops the login from memory only. The user cookie keeps its tokens, so a later start can try
  // the stored login again.
  uid.clear();
  accessToken.clear();
  refreshToken.clear();
  idToken.reset();
  loggedIn = false;
}

// Goes further than NotLoggedIn by logging out of Apple too, which suits a deliberate end of the
// login rather than a failed attempt. The cookie is left to the caller.
void IdrunService::ClearUser() {
  accessToken.clear();
  refreshToken.clear();
  idToken.reset();
  loggedIn = false;
  if (auto apple = AppleSignInManager::Instance()) apple->Logout();
}

// Counts the holds this object has taken, so that it cannot release one it does not own. After two
// calls with true and three with false, the host is told on twice and off twice; the third release
// returns early. The count changes even without a host.
void IdrunService::Busy(bool on) {
  auto manager = ConnectionManager::Instance();
  auto* host = manager ? manager->Host() : nullptr;
  if (on) {
    ++busyHolds;
  } else if (busyHolds > 0) {
    --busyHolds;
  } else {
    return;
  }
  if (host) host->SetBusyHold(on);
}

void IdrunService::Notice(const std::string& title, const std::string& content, std::function<void()> onOk) {
  auto manager = ConnectionManager::Instance();
  auto* popups = manager ? manager->PopupHandler() : nullptr;
  // Callers put their next step into onOk, and task_LoginStep even waits for it, so without popups
  // it runs at once instead of leaving the login stuck.
  if (!popups) {
    Log::Warning(LOG, "no popups to show {}; going on", title);
    if (onOk) onOk();
    return;
  }
  popups->ShowNotice(title, content, "GENERAL_OK", std::move(onOk), false);
}

void IdrunService::ClearIdentityAndData() {
  UserCookie::Clear();
  ClearUser();
  auto manager = ConnectionManager::Instance();
  if (auto* host = manager ? manager->Host() : nullptr) host->ClearIdentityAndUserData();
}

void IdrunService::ReloadGame() {
  auto manager = ConnectionManager::Instance();
  if (auto* host = manager ? manager->Host() : nullptr) return host->ReloadGame();
  // Without a host to rebuild the game, at least the game server's session starts afresh.
  if (auto login = LoginManager::Instance()) {
    login->Reset();
    login->LogIn(Priority::Critical);
  }
}

// --- The login step ---

void IdrunService::Begin() {
  // An earlier step is stopped before the results are reset, so that it cannot write its outcome
  // over the new one's.
  stepRoutine.Stop();
  stepSucceeded = false;
  stepToken.clear();
  stepRoutine = StartTask(task_LoginStep());
}

// Ends with stepSucceeded still false when the login was wiped, the service failed, the account
// was wrong or the new login did not work; each of these leads to a reload that starts afresh.
// Having no stored login is a success with an empty token.
Task IdrunService::task_LoginStep() {
  deprecatedWipe = false;
  co_await task_InvalidateDeprecatedLogin();
  // The wipe has already asked for a reload, so nothing more may be done with the old login.
  if (deprecatedWipe) co_return;
  if (PlatformHelper::IsEditor()) {
    Debug_AsyncRefreshIdrun();
  } else if (UserCookie::HasIdrunLogin()) {
    co_await task_RefreshIdrun();
    // Neither logged in nor refused means an error such as a 503, which says nothing against the
    // stored tokens. They are kept for the next try.
    if (!loggedIn && !requireNewCredentials) {
      // The service could not be reached or failed: the stored login stays, the game starts again.
      Notice("STUB_Idrun_GENERIC_LOGIN_ERROR_HEADER", "STUB_Idrun_GENERIC_LOGIN_ERROR", [this] { ReloadGame(); });
      co_return;
    }
    if (!loggedIn) {
      bool waiting = true;
      Notice("STUB_Idrun_EXPIRED_HEADER", "STUB_Idrun_EXPIRED_DESC", [&waiting] { waiting = false; });
      // The new login page opens only after the player has confirmed the notice.
      co_await Until([&waiting] { return !waiting; });
      co_await task_RequestNewTokens();
      if (wrongLogin) {
        // The other account's tokens are in memory with loggedIn set, but were not written to the
        // cookie. They are dropped at once, while the stored login and the data go when the player
        // confirms.
        NotLoggedIn();
        Notice("STUB_Idrun_WRONG_ACCOUNT_HEADER", "STUB_Idrun_WRONG_ACCOUNT", [this] {
          ClearIdentityAndData();
          ReloadGame();
        });
        co_return;
      }
      if (!loggedIn) {
        Notice("STUB_Idrun_GENERIC_LOGIN_ERROR_HEADER", "STUB_Idrun_GENERIC_LOGIN_ERROR", [this] {
          ClearIdentityAndData();
          ReloadGame();
        });
        co_return;
      }
    }
  }
  stepSucceeded = true;
  // When no login was stored, loggedIn is false here and the token stays empty.
  if (loggedIn) stepToken = idToken_Base64;
}

// --- Validate, refresh, invalidate ---

Task IdrunService::task_RefreshIdrun() {
  // Both flags are reset first because the caller reads them as a pair: logged in, refused
  // (requireNewCredentials), or failed for another reason (neither).
  loggedIn = false;
  requireNewCredentials = false;
  // Shared with the callbacks, since an answer can still arrive after this task was stopped and
  // its locals are gone.
  auto processing = std::make_shared<bool>(true);
  if (UserCookie::IdrunLoginMethod() == LoginMethod::Apple) {
    auto apple = AppleSignInManager::Instance();
    if (apple) co_await apple->task_VerifyCredentialState({});
    // An Apple login also depends on the Apple account. If that is no longer signed in, new
    // credentials are needed and the service is not asked.
    if (!apple || !apple->IsLoggedIn()) {
      requireNewCredentials = true;
      NotLoggedIn();
      co_return;
    }
  }
  auto self = Ref<IdrunService>(this);
  auto failed = [self, processing](int code, const std::string&) {
    if (!self) return;
    // 401 and 403 mean that the service refused the credentials. Another code, such as 500, leaves
    // the flag false, so the player is not sent to a new login because of an outage.
    if (code == 401 || code == 403) self->requireNewCredentials = true;
    self->NotLoggedIn();
    if (auto* e = self->Events()) e->LoginRefreshFailed();
    *processing = false;
  };
  ServerAPI::API_PostIdrunValidate(
      settings.hostUrl + VALIDATE_PATH, {.access_token = UserCookie::IdrunAccessToken()},
      Success<answer::IdrunValidateTokenResponse>(
          WeakHandle::Of(this),
          [self, processing](const answer::IdrunValidateTokenResponse& answer) {
            if (!self) return;
            // Refresh takes over the same flag, so the wait at the end of this task goes on until
            // the second request is answered.
            if (!answer.valid) return self->Refresh(processing);
            self->idToken_Base64 = UserCookie::IdrunIDToken();
            self->idToken = ParseIdTokenFromBase64(self->idToken_Base64, nullptr);
            // A token whose expiry cannot be read is taken as expired.
            auto expires = self->idToken ? self->idToken->ExpirationTime() : std::nullopt;
            // With the clock at 10000 and a minimum of 1800 seconds, an expiry of 11799 leads to a
            // refresh, while 11800 is still used.
            if (!expires || *expires < UtcNow() + MIN_TOKEN_LIFE_SECONDS) {
              if (!expires) Log::Error(LOG, "the stored id token does not read; refreshing it");
              return self->Refresh(processing);
            }
            // The stored tokens become the current ones only after the service called them valid
            // and the expiry was long enough. An expiry was read, so idToken is not null here.
            self->accessToken = UserCookie::IdrunAccessToken();
            self->refreshToken = UserCookie::IdrunRefreshToken();
            self->uid = self->idToken->UserID();
            if (auto* e = self->Events()) e->LoginRefreshSuccess();
            self->loggedIn = true;
            *processing = false;
          }),
      ErrorCallback(WeakHandle::Of(this), failed));
  co_await Until([processing] { return !*processing; });
}

void IdrunService::Refresh(const std::shared_ptr<bool>& processing) {
  // Copied before the request, because the answer overwrites the cookie and the old value is
  // needed for the comparison afterwards.
  std::string remembered = UserCookie::IdrunRefreshToken();
  auto self = Ref<IdrunService>(this);
  ServerAPI::API_PostIdrunRefresh(
      settings.hostUrl + REFRESH_PATH, {.refresh_token = remembered, .id_token = UserCookie::IdrunIDToken()},
      Success<answer::IdrunRefreshResponse>(
          WeakHandle::Of(this),
          [self, processing, remembered](const answer::IdrunRefreshResponse& answer) {
            if (!self) return;
            self->uid = answer.uid;
            self->accessToken = answer.access_token;
            self->refreshToken = answer.refresh_token;
            self->idToken_Base64 = answer.id_token;
            self->idToken = ParseIdTokenFromBase64(answer.id_token, nullptr);
            // Stored before the duplicate check, which reads the new refresh token back from the
            // cookie.
            UserCookie::SetIdrunTokens(UserCookie::IdrunLoginMethod(), answer.access_token, answer.id_token,
                                       answer.refresh_token);
            auto* e = self->Events();
            // A refresh is expected to bring a new refresh token. With "r1" stored, an answer of
            // "r2" logs the player in, while "r1" again counts as a refusal and leads to a new
            // interactive login. An empty stored token is not compared.
            if (!remembered.empty() && remembered == UserCookie::IdrunRefreshToken()) {
              Log::Warning(LOG, "the identity service returned the same refresh token; a new login is needed");
              if (e) e->LoginDuplicateRefreshTokenRetrieved();
              self->requireNewCredentials = true;
              self->NotLoggedIn();
              if (e) e->LoginRefreshFailed();
            } else {
              self->loggedIn = true;
              if (e) e->LoginRefreshSuccess();
            }
            *processing = false;
          }),
      ErrorCallback(WeakHandle::Of(this), [self, processing](int code, const std::string&) {
        if (!self) return;
        // The same split as for validation: only a refusal asks for new credentials, other errors
        // leave the stored login for a later try.
        if (code == 401 || code == 403) self->requireNewCredentials = true;
        self->NotLoggedIn();
        if (auto* e = self->Events()) e->LoginRefreshFailed();
        *processing = false;
      }));
}

// Does nothing when no id token is stored or when the stored one has the current OIDC form.
// Otherwise it ends the old session at the former host and waits for the answer before it returns.
Task IdrunService::task_InvalidateDeprecatedLogin() {
  auto stored = UserCookie::IdrunIDToken();
  if (stored.empty()) co_return;
  bool isOidc = false;
  auto parsed = ParseIdTokenFromBase64(stored, &isOidc);
  // An unreadable token is no sign of the deprecated form: the refresh replaces it.
  if (isOidc || !parsed) co_return;
  Log::Warning(LOG, "the stored login is of the deprecated form; ending it");
  // Tells task_LoginStep to stop after this task, as the login it would refresh is being removed.
  deprecatedWipe = true;
  // The deprecated session is ended with the access token stored for it.
  accessToken = UserCookie::IdrunAccessToken();
  auto done = std::make_shared<bool>(false);
  // The result is ignored on purpose: whether or not the service confirms the end, the old login
  // is cleared here, or the next start would find it again.
  InvalidateIdrun([this, done](bool) {
    *done = true;
    ClearIdentityAndData();
    ReloadGame();
  }, true);
  co_await Until([done] { return *done; });
}

// onComplete gets true when the token is no longer valid. It is called without a test for
// emptiness, so callers must pass a callable one.
void IdrunService::InvalidateIdrun(std::function<void(bool)> onComplete, bool useOldUrl) {
  auto base = useOldUrl ? settings.hostUrlDeprecated : settings.hostUrl;
  // Two callbacks need the one function that was moved in, so both share it.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
  // The answer reports whether the token is still valid, so valid = false is the success case and
  // is turned round for onComplete. A failed request reports false.
  ServerAPI::API_PostIdrunInvalidate(
      base + INVALIDATE_PATH, {.access_token = accessToken},
      Success<answer::IdrunValidateTokenResponse>(
          WeakHandle::Of(this),
          [shared](const answer::IdrunValidateTokenResponse& answer) { (*shared)(!answer.valid); }),
      ErrorCallback(WeakHandle::Of(this), [shared](int, const std::string&) { (*shared)(false); }));
}

void IdrunService::Logout(const std::function<void(bool)>& onComplete, LoginSource loginSource) {
  // Read now, because clearing the cookie on success also removes the method that the logout event
  // has to name.
  auto method = UserCookie::IdrunLoginMethod();
  // A start that only validated holds the stored token, not one of its own.
  if (accessToken.empty()) accessToken = UserCookie::IdrunAccessToken();
  auto self = Ref<IdrunService>(this);
  InvalidateIdrun([self, method, loginSource, onComplete](bool success) {
    // If the service did not end the session, the login stays on the device and the player can try
    // again. onComplete hears the result in both cases.
    if (success && self) {
      self->ClearIdentityAndData();
      if (auto* e = self->Events()) e->LoginLogout(method, loginSource);
    }
    if (onComplete) onComplete(success);
  }, false);
}

// Takes the stored login as good without a request, so the access and refresh tokens are
// placeholders that no service will accept. The id token is the stored one, and its expiry is not
// checked.
void IdrunService::Debug_AsyncRefreshIdrun() {
  if (UserCookie::IdrunLoginMethod() == LoginMethod::None) return NotLoggedIn();
  loggedIn = true;
  accessToken = refreshToken = "dummy";
  idToken_Base64 = UserCookie::IdrunIDToken();
  idToken = ParseIdTokenFromBase64(idToken_Base64, nullptr);
}

// --- Login pages ---

std::string IdrunService::PopulateKey() {
  // Each call replaces the pair, so an answer meant for an earlier page no longer decrypts. The
  // key is kept as text and decoded back to its 16 bytes in Decrypt.
  encryptionKey = JwtParser::Base64UrlEncode(crypto::RandomBytes(16));
  // The IV is used as characters, not decoded: 16 random bytes encode to more than 16 characters,
  // and the first 16 are exactly one AES block.
  encryptionIv = JwtParser::Base64UrlEncode(crypto::RandomBytes(16)).substr(0, 16);
  return JwtParser::CreateA128CbcToken(encryptionKey, encryptionIv);
}

std::string IdrunService::BrowserLoginUrl() {
  // Returns before a key is drawn. OpenBrowser treats the empty address as a page that failed to
  // open.
  if (settings.hostUrl.empty()) return {};
  return settings.hostUrl + "/validate?application=" + settings.appId + "&encryptionKey=" + PopulateKey();
}

// Failing to open ends like a closed page: OnWebViewClosed clears loginPending and wakes the
// waiting task, which reports a cancelled login. Without that the task would wait for an answer
// that cannot come.
void IdrunService::OpenBrowser(const std::string& url) {
  loginPending = true;
  if (!browser || url.empty() || !browser->Open(url)) {
    Log::Error(LOG, "the login page could not be opened");
    OnWebViewClosed();
  }
}

// Returns false only if there are no Apple credentials to send, and then the caller has to end the
// wait itself. A view that fails to open still returns true, because OnWebViewClosed has already
// ended it.
bool IdrunService::OpenLoginView_Apple() {
  auto apple = AppleSignInManager::Instance();
  const auto* stored = apple && apple->IsLoggedIn() ? &apple->Credentials() : nullptr;
  if (!stored || !*stored) {
    IdrunDebugLog::Log("Unable to open Velmora login with Apple. Not signed in with Apple or null credentials");
    return false;
  }
  auto credentials = **stored;
  IdrunDebugLog::Log("Attempting Idrun login using Apple token: " + ArrayUtil::Ext_Shorten(credentials.identityToken, 20));
  std::string url = settings.hostUrl + "/social?provider=apple-id&access_token=" + credentials.identityToken +
                    "&application=" + settings.appId;
  // Apple hands out the name only at the first authorization, so it is often empty. The name is an
  // extra: if it cannot be encrypted, the login goes on without it.
  if (!credentials.fullName.firstName.empty()) {
    IdrunDebugLog::Log("Including name data");
    if (auto name = CreateEncryptedUserName(credentials.fullName.firstName, credentials.fullName.lastName))
      url += "&data=" + JwtParser::Base64UrlEncodeText(*name);
  }
  url += "&encryptionKey=" + PopulateKey();
  loginPending = true;
  if (!WebViewService::OpenWebView(url, Bind(&IdrunService::OnWebViewClosed),
                                   Bind(&IdrunService::OnViewMessage), true))
    OnWebViewClosed();
  return true;
}

std::optional<std::string> IdrunService::CreateEncryptedUserName(const std::string& first,
                                                                 const std::string& last) const {
  // An empty part is sent as one blank. "Ana" without a last name gives {"first_name":
  // "Ana","last_name": " ","timestamp": "1700000000"} at that time.
  auto orBlank = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
  std::string json = "{\"first_name\": \"" + JsonEscape(orBlank(first)) + "\",\"last_name\": \"" +
                     JsonEscape(orBlank(last)) + "\",\"timestamp\": \"" + std::to_string(UtcNow()) + "\"}";
  auto key = PemKeyUtils::GetRSAProviderFromPemString(settings.publicKey);
  if (!key) {
    Log::Error(LOG, "the identity service's public key does not read");
    return std::nullopt;
  }
  // OAEP can seal only as many bytes as the RSA key size leaves room for, so a very long name can
  // fail here.
  auto sealed = PemKeyUtils::EncryptOaep(*key, AsBytes(json));
  if (!sealed) {
    Log::Error(LOG, "the name could not be encrypted: {}", sealed.Error());
    return std::nullopt;
  }
  // Plain Base64 may contain '+', '/' and '='; the caller encodes it once more for use in an
  // address.
  return Base64Encode(*sealed);
}

// --- Answers from the login pages ---

void IdrunService::OnDeepLinkActivated(const std::string& url) {
  // Links with another scheme are not login answers and pass without a log line.
  if (UrlScheme(url) != DataConstants::URL_SCHEME_DEEPLINK) return;
  if (!loginPending) {
    Log::Warning(LOG, "a login link arrived with no login open; ignored");
    return;
  }
  OnWebViewMessage(std::string(DataConstants::URL_SCHEME_DEEPLINK), LoginLink::QueryArguments(url));
}

void IdrunService::OnViewMessage(const WebViewMessage& message) { OnWebViewMessage(message.scheme, message.arguments); }

void IdrunService::OnWebViewMessage(const std::string&, const std::map<std::string, std::string>& arguments) {
  // Tested here as well, because messages from the web view arrive without passing
  // OnDeepLinkActivated.
  if (!loginPending) {
    Log::Warning(LOG, "a login answer arrived with no login open; ignored");
    return;
  }
  webViewCanceled = false;
  // Has to run before the key and IV are cleared below, since it decrypts with them.
  HandleLoginArguments(arguments);
  // One key for one answer: a replayed link cannot be read again.
  encryptionKey.clear();
  encryptionIv.clear();
  loginPending = false;
  graceRoutine.Stop();
  // Set for a bad answer too. The waiting task then finds loggedIn and webViewCanceled both false
  // and reports a failure, not a cancellation.
  webviewCloseMessageReceived = true;
  // An answer by deep link leaves an open view behind; it has done its work.
  WebViewService::Dismiss();
}

// The common end for a login without an answer: a closed view, a page that did not open, or a
// return without a link. It leaves the tokens alone and marks the login as cancelled.
void IdrunService::OnWebViewClosed() {
  loginPending = false;
  graceRoutine.Stop();
  encryptionKey.clear();
  encryptionIv.clear();
  webviewCloseMessageReceived = true;
  webViewCanceled = true;
}

void IdrunService::OnResumed() {
  // Coming back to the game may precede the link by a moment, so the login is not given up at
  // once. A second resume during the wait does not restart it.
  if (!loginPending || graceRoutine.IsRunning()) return;
  graceRoutine = StartTask(task_CancelAfterGrace());
}

Task IdrunService::task_CancelAfterGrace() {
  co_await RealSeconds{RETURN_GRACE_SECONDS};
  if (!loginPending) co_return;
  Log::Info(LOG, "back from the login page without an answer; the login is left");
  WebViewService::Dismiss();
  OnWebViewClosed();
}

// Undoes the answer's layers in turn: Base64, AES, then the argument list. A failure at any layer,
// or a missing argument, falls through to NotLoggedIn at the end; readable data leaves early
// through ParseLoginData.
void IdrunService::HandleLoginArguments(const std::map<std::string, std::string>& arguments) {
  auto it = arguments.find(LOGIN_ARGUMENT);
  if (it != arguments.end()) {
    auto bytes = Base64Decode(it->second);
    if (!bytes) {
      Log::Error(LOG, "the login answer is not Base64");
    } else if (auto text = Decrypt(ToText(*bytes)); !text) {
      Log::Error(LOG, "the login answer does not decrypt with the key of the latest login page");
    } else if (auto pairs = LoginLink::ParseArguments(*text)) {
      return ParseLoginData(*pairs);
    } else {
      Log::Error(LOG, "the login answer holds no login data");
    }
  }
  NotLoggedIn();
}

std::optional<std::string> IdrunService::Decrypt(const std::string& bytes) const {
  // Less than one AES block cannot be a valid message, and an empty key means that no page is
  // waiting or that its answer was already handled.
  if (bytes.size() < 16 || encryptionKey.empty()) return std::nullopt;
  auto key = JwtParser::Base64UrlDecode(encryptionKey);
  if (!key || key->size() != crypto::AES128_KEY_SIZE) return std::nullopt;
  // The IV goes in as its 16 characters, just as PopulateKey made it, while the key goes in
  // decoded.
  auto plain = crypto::AesCbcDecrypt(*key, AsBytes(encryptionIv), AsBytes(bytes));
  if (!plain) return std::nullopt;
  return ToText(*plain);
}

void IdrunService::ParseLoginData(const std::map<std::string, std::string>& pairs) {
  // All four values and the id token are checked before a field is set, so a bad answer cannot
  // leave a mix of old and new tokens.
  for (auto key : {"uid", "access_token", "refresh_token", "id_token"})
    if (!pairs.contains(key)) {
      Log::Error(LOG, "the login answer lacks {}", key);
      return NotLoggedIn();
    }
  auto parsed = Palvin::ParseOidcIdToken(pairs.at("id_token"));
  if (!parsed) {
    Log::Error(LOG, "the login answer's id token does not read");
    return NotLoggedIn();
  }
  uid = pairs.at("uid");
  accessToken = pairs.at("access_token");
  refreshToken = pairs.at("refresh_token");
  idToken = parsed;
  idToken_Base64 = pairs.at("id_token");
  // Nothing is written to the cookie yet. That is left to task_Connect or task_RequestNewTokens,
  // which first have the account checked.
  loggedIn = true;
}

// --- Interactive logins ---

Task IdrunService::task_Login(LoginSource loginSource) {
  // The flags must be reset before the page is opened: a failed opening sets them at once, and a
  // later reset would erase that and leave the wait below without an end.
  loggedIn = false;
  webviewCloseMessageReceived = false;
  webViewCanceled = false;
  if (PlatformHelper::IsEditor() && !browser) {
    Log::Warning(LOG, "no browser for the login page in this build");
  }
  OpenBrowser(BrowserLoginUrl());
  if (auto* e = Events()) e->LoginStart(LoginMethod::Velmora, loginSource);
  co_await Until([this] { return webviewCloseMessageReceived; });
  if (loggedIn) {
    // task_Connect ends once its request is sent, so the success event below speaks for the
    // identity service and not for the game server's answer.
    co_await task_Connect(LoginMethod::Velmora);
    if (auto* e = Events()) e->LoginSuccess(LoginMethod::Velmora, loginSource);
  } else if (auto* e = Events()) {
    if (webViewCanceled)
      e->LoginCancel(loginSource);
    else
      e->LoginFail(LoginMethod::Velmora, loginSource, "UNKNOWN");
  }
}

Task IdrunService::task_LoginDirectApple(LoginSource loginSource) {
  loggedIn = false;
  webviewCloseMessageReceived = false;
  webViewCanceled = false;
  // Without Apple credentials no page was opened and no callback will come, so the wait is ended
  // by hand and the login counts as cancelled.
  if (!OpenLoginView_Apple()) OnWebViewClosed();
  co_await Until([this] { return webviewCloseMessageReceived; });
  if (loggedIn) {
    co_await task_Connect(LoginMethod::Apple);
    if (auto* e = Events()) e->LoginSuccess(LoginMethod::Apple, loginSource);
  } else if (auto* e = Events()) {
    if (webViewCanceled)
      e->LoginCancel(loginSource);
    else
      e->LoginFail(LoginMethod::Apple, loginSource, "UNKNOWN");
  }
}

Task IdrunService::task_Connect(LoginMethod loginMethod) {
  Busy(true);
  auto self = Ref<IdrunService>(this);
  LoginManager::Require().ConnectIdrun(
      Priority::Major, IdToken_Base64(),
      Callback<const answer::Login&>(WeakHandle::Of(this),
                                     [self, loginMethod](const answer::Login& answer) {
                                       if (!self) return;
                                       // The tokens are stored only after the game server has
                                       // accepted the link, so a refused login does not replace
                                       // what the cookie held.
                                       UserCookie::SetIdrunTokens(loginMethod, self->accessToken,
                                                                  self->idToken_Base64, self->refreshToken);
                                       // Gives back the hold taken before the request; the error
                                       // callback does the same, so either answer releases it
                                       // once.
                                       self->Busy(false);
                                       self->onSignedIn();
                                       // The linked account has data of its own, so the local user
                                       // data is cleared and the game rebuilt once the player
                                       // confirms. The identity tokens stay, as the restarted game
                                       // signs in with them.
                                       if (answer.requiresRefresh)
                                         self->Notice("Idrun_LOGIN_SUCCESS_HEADER", "Idrun_LOGIN_SUCCESS_OLD_USER",
                                                      [self] {
                                                        if (!self) return;
                                                        auto m = ConnectionManager::Instance();
                                                        if (auto* host = m ? m->Host() : nullptr)
                                                          host->ClearUserData();
                                                        self->ReloadGame();
                                                      });
                                       else
                                         self->Notice("Idrun_LOGIN_SUCCESS_HEADER", "Idrun_LOGIN_SUCCESS_NEW_USER",
                                                      {});
                                     }),
      Callback<int, std::string>(WeakHandle::Of(this), [self](int code, const std::string&) {
        if (!self) return;
        Log::Error(LOG, "the game server refused the linked login ({})", code);
        self->Busy(false);
        // A login that the game server does not link is not kept, even though the identity service
        // accepted it.
        self->NotLoggedIn();
      }));
  // Makes this function a coroutine, as its body awaits nothing.
  co_return;
}

Task IdrunService::task_RequestNewTokens() {
  loggedIn = false;
  wrongLogin = false;
  webviewCloseMessageReceived = false;
  webViewCanceled = false;
  bool nativeDialogCanceled = false;
  auto method = UserCookie::IdrunLoginMethod();
  auto source = LoginSource::RequestNewTokens;
  auto provider = LoginMethod::Undefined;
  // The previous user is read from the stored token before the page opens, because the answer
  // replaces idToken.
  idToken = ParseIdTokenFromBase64(UserCookie::IdrunIDToken(), nullptr);
  std::string previousUserId = idToken ? idToken->UserID() : std::string();
  if (method == LoginMethod::Apple) {
    provider = LoginMethod::Apple;
    auto apple = AppleSignInManager::Instance();
    if (apple) co_await apple->task_Login();
    if (!apple || !apple->IsLoggedIn() || !OpenLoginView_Apple()) nativeDialogCanceled = true;
  } else if (method == LoginMethod::Velmora) {
    provider = LoginMethod::Velmora;
    OpenBrowser(BrowserLoginUrl());
  } else {
    nativeDialogCanceled = true;  // no other way to sign in is offered
  }
  // If no page was opened, nothing would set the flag awaited here, so the wait is skipped.
  if (!nativeDialogCanceled) {
    if (auto* e = Events()) e->LoginStart(provider, source);
    co_await Until([this] { return webviewCloseMessageReceived; });
  }
  if (loggedIn) {
    auto now = UserId().value_or("");
    // With "A1" stored and "A2" signed in, wrongLogin is set and the cookie keeps the tokens of
    // "A1". loggedIn stays true, so the caller must test wrongLogin first. If the old token did
    // not yield a user, there is nothing to compare and the new login is accepted.
    if (!previousUserId.empty() && previousUserId != now) {
      if (auto* e = Events()) e->LoginFail(provider, source, "WRONG USERNAME");
      wrongLogin = true;
      co_return;
    }
    if (auto* e = Events()) e->LoginSuccess(provider, source);
    UserCookie::SetIdrunTokens(method, accessToken, idToken_Base64, refreshToken);
  } else {
    if (auto* e = Events()) {
      if (nativeDialogCanceled || webViewCanceled)
        e->LoginCancel(source);
      else
        e->LoginFail(provider, source, "UNKNOWN");
    }
    NotLoggedIn();
  }
}

}  // namespace dravik
