/*
 * Maintains the analytics session: an id that lasts until its lifetime or its inactivity limit
 * runs out, and is kept on disk between runs. Initialize sets the limits and loads the saved
 * session; after that each GetSessionID call renews the id if needed, records the activity and
 * saves. The lock guards the fields and saveLock orders the writes. Methods ending in Locked
 * expect the caller to hold lock, while Load and Save take it themselves and must be called
 * without it.
 */
#include "analytics/zorrik/zorrik_session.h"

#include <fmt/format.h>

#include <charconv>

#include "analytics/zorrik/zorrik_clock.h"
#include "analytics/zorrik/zorrik_log.h"
#include "engine/core/files.h"
#include "engine/io/json.h"

namespace dravik::zorrik {
namespace {

// The whole text has to be a number: "12x" and an empty string give none.
std::optional<int64_t> ParseMs(std::string_view text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

void Session::SetDataFolder(std::filesystem::path f) {
  std::lock_guard guard(lock);
  folder = std::move(f);
}

std::filesystem::path Session::SavedPath() const {
  std::lock_guard guard(lock);
  return folder.empty() ? std::filesystem::path() : folder / SAVED_FILENAME;
}

// Negative limits fall back to the defaults, while zero is accepted as given.
void Session::Initialize(int64_t inactivity, int64_t ttl) {
  if (inactivity < 0) {
    FennixLogger::LogWarning(fmt::format(
        "[Session] Inactivity Time cannot be negative. Using the default value instead: {}", DEFAULT_INACTIVITY_TIMEOUT));
    inactivity = DEFAULT_INACTIVITY_TIMEOUT;
  }
  if (ttl < 0) {
    FennixLogger::LogWarning(fmt::format(
        "[Session] Maximum Session Duration cannot be negative. Using the default value instead: {}",
        DEFAULT_LIFETIME_DURATION));
    ttl = DEFAULT_LIFETIME_DURATION;
  }
  {
    std::lock_guard guard(lock);
    inactivityTimeout = inactivity;
    maximumTTL = ttl;
    random.seed(std::random_device{}());
  }
  Load();
  std::lock_guard guard(lock);
  // Set last, so GetSessionID hands out no id until the saved session has been loaded or replaced.
  isInitialized = true;
}

void Session::Load() {
  auto path = SavedPath();
  std::error_code ec;
  // Stays true unless a saved session is read and has not expired, so a missing, unreadable or
  // malformed file leads to a new session.
  bool fresh = true;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    FennixLogger::LogInfo("[Session] Loading the session ID...");
    auto text = files::Read(path);
    if (!text) {
      FennixLogger::LogWarning("[Session] Caught exception while trying to read the session details.   Ex= " +
                               path.string() + " cannot be read");
    } else if (auto tree = Json::Parse(*text); tree && tree->IsArray() && tree->Size() >= 3) {
      // The same three strings that Save writes: id, start time, last activity.
      auto& items = *tree->Items();
      std::string id;
      {
        std::lock_guard guard(lock);
        if (items[0].IsString()) sessionId = *items[0].GetString();
        // A time that does not parse keeps its current value.
        if (auto ms = items[1].GetString() ? ParseMs(*items[1].GetString()) : std::nullopt) sessionIdStartTime = *ms;
        if (auto ms = items[2].GetString() ? ParseMs(*items[2].GetString()) : std::nullopt) lastRecordedTime = *ms;
        id = sessionId;
      }
      FennixLogger::LogDebug("[Session] ID Loaded: " + id);
      std::lock_guard guard(lock);
      fresh = ExpiredLocked(Clock().NowMs());
    }
  }
  if (!fresh) return;
  {
    std::lock_guard guard(lock);
    NewSessionLocked(Clock().NowMs());
  }
  Save();
}

// Either limit ends the session, and the exact limit still counts as alive: with 1000 ms of
// inactivity allowed and the last activity at 5000, 6000 continues and 6001 expires.
bool Session::ExpiredLocked(int64_t now) const {
  return now > sessionIdStartTime + maximumTTL || now > lastRecordedTime + inactivityTimeout;
}

void Session::NewSessionLocked(int64_t now) {
  // The mask keeps 31 bits, so the draw is never negative. With the time added, an id looks like
  // "12345.1714558830123".
  auto draw = static_cast<int32_t>(random() & 0x7fffffffu);
  sessionIdStartTime = lastRecordedTime = now;
  sessionId = fmt::format("{}.{}", draw, now);
  FennixLogger::LogDebug("[Session] New Session ID Generated: " + sessionId);
}

std::string Session::GetSessionID() {
  std::string id;
  {
    std::lock_guard guard(lock);
    if (!isInitialized) {
      ConsoleError("[Session] Session is not initialized. Try calling Initialize().");
      return {};
    }
    int64_t now = Clock().NowMs();
    // The check has to come before lastRecordedTime moves to now; otherwise the inactivity limit
    // could never be reached.
    if (ExpiredLocked(now)) NewSessionLocked(now);
    lastRecordedTime = now;
    id = sessionId;
  }
  // Save takes the lock again, and std::mutex is not recursive, so the block above has to end
  // first.
  Save();
  return id;
}

// Each limit is judged on its own: a negative one is refused and the old value stays, unlike in
// Initialize, where the default steps in. The new limits apply at once, so shortening them can
// renew the session here. The call itself does not count as activity.
void Session::ChangeTimeSettings(int64_t inactivity, int64_t ttl) {
  bool renewed = false;
  {
    std::lock_guard guard(lock);
    if (!isInitialized) {
      ConsoleError("[Session] Session is not initialized. Try calling Initialize().");
      return;
    }
    if (inactivity < 0) FennixLogger::LogError("[Session] Inactivity Time cannot be negative.");
    else inactivityTimeout = inactivity;
    if (ttl < 0) FennixLogger::LogError("[Session] Maximum Session Duration cannot be negative.");
    else maximumTTL = ttl;
    FennixLogger::LogDebug(
        fmt::format("[Session] Session Time Settings Changed. TTL: {}, Inactivity: {}", maximumTTL, inactivityTimeout));
    int64_t now = Clock().NowMs();
    if (ExpiredLocked(now)) {
      NewSessionLocked(now);
      renewed = true;
    }
  }
  if (renewed) Save();
}

void Session::Save() {
  // One save at a time, so a later save never fails against an earlier one still writing.
  std::lock_guard saving(saveLock);
  std::filesystem::path path;
  Json array = Json::MakeArray();
  {
    // Taken inside saveLock, never the other way round. The values are copied while saveLock is
    // held, so the last save to run writes the newest state, and the disk is written after lock is
    // released so that other callers need not wait for it.
    std::lock_guard guard(lock);
    if (folder.empty()) return;
    path = folder / SAVED_FILENAME;
    array.Push(sessionId);
    array.Push(std::to_string(sessionIdStartTime));
    array.Push(std::to_string(lastRecordedTime));
  }
  std::error_code ec;
  // A failure here is not checked, because the write below then fails and logs the warning.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!files::WriteAtomic(path, array.Dump())) {
    FennixLogger::LogWarning("[Session] Caught exception while trying to save the session details.   Ex= cannot write " +
                             path.string());
    return;
  }
  FennixLogger::LogDebug("[Session] Session saved.");
}

bool Session::IsInitialized() const {
  std::lock_guard guard(lock);
  return isInitialized;
}
int64_t Session::InactivityTimeout() const {
  std::lock_guard guard(lock);
  return inactivityTimeout;
}
int64_t Session::MaximumTTL() const {
  std::lock_guard guard(lock);
  return maximumTTL;
}

}  // namespace dravik::zorrik
