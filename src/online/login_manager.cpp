#include "online/login_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "online/connection_manager.h"
#include "online/device_cookie.h"
#include "online/server_api.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {

namespace {

constexpr std::string_view LOG = "online";

bool StillQueued(int32_t requestId) {
  auto manager = ConnectionManager::Instance();
  return manager && manager->IsQueued(requestId);
}

// The language a text table's identifier names: "en", "en-US", "English", or any of these after a last '_'.
std::optional<Language> LanguageOf(std::string_view identifier) {
  auto matches = [](std::string_view name) -> std::optional<Language> {
    for (auto language : LocalizationHelper::SUPPORTED_LANGUAGES())
      if (name == LocalizationHelper::GetShortLanguageCode(language) ||
          name == LocalizationHelper::GetLanguageCode(language) || name == LocalizationHelper::LanguageName(language))
        return language;
    return std::nullopt;
  };
  if (auto l = matches(identifier)) return l;
  if (auto cut = identifier.find_last_of('_'); cut != std::string_view::npos)
    return matches(identifier.substr(cut + 1));
  return std::nullopt;
}

}  // namespace

// One login's progress, shared with its callbacks (which may outlive the task).
struct LoginManager::Attempt {
  bool signingUp = false;
  bool loggingIn = false;
  bool hasError = false;
  int32_t requestId = -1;
};

void LoginManager::ConnectIdrun(Priority priority, std::string idrunToken, Callback<const answer::Login&> onSuccess,
                                Callback<int, std::string> onError) {
  loginRoutine.Stop();
  loginRoutine = StartTask(task_LogIn(priority, std::move(idrunToken), std::move(onSuccess), std::move(onError)));
}

void LoginManager::Reset() {
  loginRoutine.Stop();
  loginRoutine = {};
  sessionToken.clear();
}

Task LoginManager::task_LogIn(Priority priority, std::string idrunToken, Callback<const answer::Login&> onSuccess,
                              Callback<int, std::string> onError) {
  sessionToken.clear();
  auto attempt = std::make_shared<Attempt>();
  auto self = Ref<LoginManager>(this);

  if (DeviceCookie::DeviceLinkToken().empty()) {
    attempt->signingUp = true;
    Success<answer::Signup> signedUp(WeakHandle::Of(this), [attempt](const answer::Signup& answer) {
      attempt->signingUp = false;
      if (!DeviceCookie::SetDeviceLinkToken(answer.deviceLinkToken)) attempt->hasError = true;
      auto manager = ConnectionManager::Instance();
      if (manager && manager->Sink()) manager->Sink()->FirstSignup();
    });
    ErrorCallback failed;
    if (priority != Priority::Critical)
      failed = ErrorCallback(WeakHandle::Of(this), [attempt](int, const std::string&) {
        attempt->signingUp = false;
        attempt->hasError = true;
      });
    attempt->requestId = ServerAPI::API_Signup(priority, signedUp, failed);
    // A sign-up that left the queue without an answer (reset, no popups to retry it) ends the login.
    co_await Until([attempt] { return !attempt->signingUp || !StillQueued(attempt->requestId); });
    if (attempt->signingUp || attempt->hasError) {
      Log::Warning(LOG, "sign-up failed");
      co_return;
    }
  }

  std::string identityToken = idrunToken;
  if (identityToken.empty()) {
    if (auto* step = identityStep.Get()) {
      step->Begin();
      co_await Until([self] { return !self || !self->identityStep || self->identityStep->Done(); });
      if (!self || !identityStep || !identityStep->Succeeded()) co_return;
      identityToken = identityStep->IdentityToken();
    }
  }

  attempt->loggingIn = true;
  request::Login login{.deviceLinkToken = DeviceCookie::DeviceLinkToken(),
                       .idrunToken = identityToken,
                       .clientVersion = settings.clientVersion,
                       .clientPlatform = settings.clientPlatform};
  Success<answer::Login> loggedIn(WeakHandle::Of(this), [self, attempt, onSuccess](const answer::Login& answer) {
    attempt->loggingIn = false;
    if (!self) return;
    self->OnLoginAnswer(answer);
    onSuccess(answer);
    if (auto manager = ConnectionManager::Instance()) manager->RefetchWatchedTypes();
  });
  ErrorCallback failed;
  if (priority != Priority::Critical)
    failed = ErrorCallback(WeakHandle::Of(this), [attempt, onError](int code, std::string tag) {
      attempt->hasError = true;
      attempt->loggingIn = false;
      onError(code, std::move(tag));
    });
  attempt->requestId = ServerAPI::API_Login(priority, login, loggedIn, failed);
  co_await Until([attempt] { return !attempt->loggingIn || !StillQueued(attempt->requestId); });
  if (attempt->loggingIn) Log::Warning(LOG, "login ended without an answer");
}

void LoginManager::OnLoginAnswer(const answer::Login& answer) {
  if (auto manager = ConnectionManager::Instance()) manager->ClearCache();
  sessionToken = answer.sessionToken;
  requiresRefresh = answer.requiresRefresh;
  WebRequest::SequenceNumberCounter() = answer.sequenceNumber;
  FetchStaticData(answer.assets);
  FetchTextTables(answer.localizations);
}

void LoginManager::FetchStaticData(const AssetUrl& assets) {
  if (staticData.Holds(assets)) return;
  if (staticDataRequest >= 0 && StillQueued(staticDataRequest) && staticDataLoadingFrom &&
      staticDataLoadingFrom->checksum == assets.checksum)
    return;
  staticDataLoadingFrom = assets;
  auto self = Ref<LoginManager>(this);
  staticDataRequest = ServerAPI::API_FetchDataFromURL(
      assets, false,
      Success<std::string>(WeakHandle::Of(this),
                           [self, assets](const std::string& text) {
                             if (!self) return;
                             self->staticDataRequest = -1;
                             std::string error;
                             if (!self->staticData.Accept(assets, text, &error)) {
                               // A stored copy that no longer reads is dropped, so the next start downloads it again.
                               Log::Warning(LOG, "static data refused: {}", error);
                               SecureStorage::ClearStorageGroup(ServerAPI::DownloadGroup(assets.identifier));
                             }
                           }),
      true);
}

void LoginManager::FetchTextTables(const std::vector<AssetUrl>& tables) {
  for (auto& table : tables) {
    // Only the player's language is wanted: loading every table would leave the last one showing.
    if (!textTableLoader) {
      auto language = LanguageOf(table.identifier);
      if (!language || *language != LocalizationHelper::ActiveLanguage()) continue;
    }
    auto self = Ref<LoginManager>(this);
    ServerAPI::API_FetchDataFromURL(
        table, false,
        Success<std::string>(WeakHandle::Of(this),
                             [self, table](const std::string& text) {
                               if (!self) return;
                               if (self->textTableLoader) {
                                 self->textTableLoader(table, text);
                               } else if (auto language = LanguageOf(table.identifier)) {
                                 std::string error;
                                 if (!LocalizationHelper::LoadTable(*language, text, &error))
                                   Log::Warning(LOG, "text table {} refused: {}", table.identifier, error);
                               }
                             }),
        true);
  }
}

}  // namespace dravik
