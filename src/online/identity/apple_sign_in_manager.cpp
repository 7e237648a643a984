/*
 * Runs the Apple login as coroutines over a callback-based platform service. A login first
 * verifies the stored credentials and asks the player to sign in only when that check does not
 * answer Authorized. Both tasks start a platform request, then wait on a shared flag that either
 * callback sets, while Update keeps the service running. Credentials are read from the encrypted
 * store on first use and written through on each change, so the member and the store move
 * together.
 */
#include "online/identity/apple_sign_in_manager.h"

#include "online/identity/idrun_debug_log.h"
#include "toolbox/ext/array_util.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {

namespace {
constexpr const char* KEY = "credentials";
}

// Support is sampled once, here. The platform must be set before this runs, or active stays false
// and both tasks end early. A true value also means that platform is not null, which Update and
// the tasks rely on.
void AppleSignInManager::Start() { active = IsSupported(); }

void AppleSignInManager::Update() {
  if (active) platform->Update();
}

const std::optional<AppleSignInManager::CredentialStorage>& AppleSignInManager::Credentials() {
  // The flag is separate from the value so that a store holding nothing is read once, not on every
  // call.
  if (!credentials && !credentialsRead) {
    credentialsRead = true;
    auto text = SecureStorage::ReadValue(SecureStorage::GROUP_APPLE_LOGIN, KEY);
    if (text && !text->empty()) credentials = json::Parse<CredentialStorage>(*text, false);
  }
  return credentials;
}

void AppleSignInManager::SetCredentials(std::optional<CredentialStorage> value) {
  credentials = std::move(value);
  // Marks the value as known, so that a logout before the first read is not undone by a later read
  // of the store.
  credentialsRead = true;
  if (credentials)
    SecureStorage::StoreValue(SecureStorage::GROUP_APPLE_LOGIN, KEY, std::string_view(json::ToJson(*credentials)));
  else
    SecureStorage::ClearStorageValues(SecureStorage::GROUP_APPLE_LOGIN, {KEY});
}

Task AppleSignInManager::task_VerifyCredentialState(std::function<void(std::optional<AppleCredentialState>)> onStatus) {
  auto report = [&](std::optional<AppleCredentialState> state) {
    if (onStatus) onStatus(state);
  };
  if (!active) {
    report(std::nullopt);
    co_return;
  }
  const auto& stored = Credentials();
  if (!stored) {
    IdrunDebugLog::Log("No credentials found, verify cancelled");
    report(std::nullopt);
    co_return;
  }
  IdrunDebugLog::Log("Verifying existing Apple credentials [" + stored->user + "]");
  // The callbacks hold these by shared pointer, not by reference to the coroutine's locals, so a
  // late answer still writes to live memory.
  auto answered = std::make_shared<bool>(false);
  auto state = std::make_shared<std::optional<AppleCredentialState>>();
  platform->GetCredentialState(
      stored->user,
      [answered, state](AppleCredentialState s) {
        *state = s;
        *answered = true;
      },
      [answered](int code, const std::string& description) {
        IdrunDebugLog::Log("Failed to get CredentialState: " + std::to_string(code) + ":" + description);
        *answered = true;
      });
  co_await Until([answered] { return *answered; });
  const std::optional<AppleCredentialState> answer = *state;
  if (answer) IdrunDebugLog::Log("Apple CredentialState is: " + std::to_string(static_cast<int>(*answer)));
  // An empty answer, left by the error callback, also differs from Authorized. A failed check
  // therefore drops the credentials just as a revoked state does.
  if (answer != AppleCredentialState::Authorized) SetCredentials(std::nullopt);
  report(answer);
}

Task AppleSignInManager::task_Login() {
  if (!active) co_return;
  std::optional<AppleCredentialState> state;
  co_await task_VerifyCredentialState([&state](std::optional<AppleCredentialState> s) { state = s; });
  // The stored credentials still hold, so the player sees no sign-in prompt.
  if (state == AppleCredentialState::Authorized) co_return;
  IdrunDebugLog::Log("Attempting normal Apple Login");
  auto previous = Credentials();
  auto answered = std::make_shared<bool>(false);
  auto result = std::make_shared<std::optional<AppleIdCredential>>();
  auto error = std::make_shared<std::string>();
  platform->LoginWithAppleId(
      1 | 2,
      [answered, result](AppleIdCredential c) {
        *result = std::move(c);
        *answered = true;
      },
      [answered, error](int, std::string description) {
        *error = std::move(description);
        *answered = true;
      });
  co_await Until([answered] { return *answered; });
  const auto& received = *result;
  // Only the success callback fills the result, so an empty one means that the error callback
  // ended the wait.
  if (!received) {
    SetCredentials(std::nullopt);
    errorString = *error;
    IdrunDebugLog::Log("Login failed: " + errorString);
    co_return;
  }
  const auto& c = *received;
  CredentialStorage fresh{.user = c.user, .identityToken = c.identityToken, .fullName = {}};
  // One name part is enough to replace the whole name. A given name alone is stored with an empty
  // middle and last name.
  if (c.givenName || c.middleName || c.familyName)
    fresh.fullName = {c.givenName.value_or(""), c.middleName.value_or(""), c.familyName.value_or("")};
  else if (previous)
    fresh.fullName = previous->fullName;
  SetCredentials(fresh);
  IdrunDebugLog::Log("Login success: " + fresh.user + ":" + fresh.fullName.ToString() + " - " +
                     ArrayUtil::Ext_Shorten(fresh.identityToken, 20));
}

}  // namespace dravik
