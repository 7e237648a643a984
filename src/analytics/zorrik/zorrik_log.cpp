/*
 * Keeps the SDK's log entries in one process-wide state and echoes them to the console. The four
 * Log functions go through Add, which filters by level, scrubs the text, stores it in the bounded
 * history and passes the line to Echo. One mutex guards the state, and Initialize has to run
 * before entries are kept.
 */
#include "analytics/zorrik/zorrik_log.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "analytics/dispatch/secret_filter.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "toolbox/core/logs.h"

namespace dravik::zorrik {
namespace {

struct State {
  std::mutex lock;
  bool initialized = false;
  LOG_LEVEL level = LOG_LEVEL::NONE;
  size_t ringSize = 0;
  std::vector<FennixLog> history;  // used entries, oldest first
};

// A function-local static is built on first use, even when several threads arrive together, so the
// log does not depend on the order of static initialization.
State& S() {
  static State state;
  return state;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The console is the main thread's; other threads hand their lines over.
void Echo(dravik::LogLevel level, std::string line) {
  // The first call fixes which thread counts as the main one, so it has to come from the main
  // thread.
  static const auto mainThread = std::this_thread::get_id();
  if (std::this_thread::get_id() == mainThread) {
    Log::Write(level, Logs::ANALYTICS, line);
    return;
  }
  MainThread::Post([level, line = std::move(line)] { Log::Write(level, Logs::ANALYTICS, line); });
}

// Before Initialize the message is replaced by a fixed notice, which is echoed but not stored. At
// level INFO, debug entries are dropped and the other types pass; at DEBUG all pass.
void Add(LOG_TYPE type, std::string_view message) {
  auto& s = S();
  std::string clean;
  {
    std::lock_guard guard(s.lock);
    if (!s.initialized) {
      clean = "Can't add new log. Fennix Logger not initialized. Call Initialize()";
    } else {
      if (s.level == LOG_LEVEL::NONE) return;
      if (type == LOG_TYPE::DEBUG && s.level != LOG_LEVEL::DEBUG) return;
      clean = SecretFilter::Scrub(message);
      if (s.ringSize > 0) {
        // The oldest entry makes room first, so the history never exceeds ringSize: with 10 kept,
        // the eleventh entry pushes out the first. A size of 0 stores nothing and only echoes.
        if (s.history.size() >= s.ringSize) s.history.erase(s.history.begin());
        s.history.push_back({type, clean, NowMs()});
      }
      clean = "[" + std::string(LogTypeName(type)) + "] " + clean;
    }
  }
  auto level = type == LOG_TYPE::ERROR ? dravik::LogLevel::Error
               : type == LOG_TYPE::WARNING ? dravik::LogLevel::Warning
                                           : dravik::LogLevel::Info;
  // Called after the lock is released, so console output never holds up other threads that log.
  Echo(level, std::move(clean));
}

}  // namespace

std::string_view LogTypeName(LOG_TYPE type) {
  switch (type) {
    case LOG_TYPE::NONE: return "NONE";
    case LOG_TYPE::INFO: return "INFO";
    case LOG_TYPE::WARNING: return "WARNING";
    case LOG_TYPE::ERROR: return "ERROR";
    case LOG_TYPE::DEBUG: return "DEBUG";
    case LOG_TYPE::COUNT: return "COUNT";
  }
  return "NONE";
}

// Bypasses the level, the filter and the history, so these lines appear even at level NONE.
void ConsoleError(std::string_view message) { Echo(dravik::LogLevel::Error, std::string(message)); }

namespace FennixLogger {

void Initialize(LOG_LEVEL logLevel, int maxSavedLogs) {
  auto& s = S();
  std::lock_guard guard(s.lock);
  s.level = logLevel;
  // Zero or a negative count means no history.
  s.ringSize = maxSavedLogs > 0 ? static_cast<size_t>(maxSavedLogs) : 0;
  s.history.clear();
  s.history.reserve(s.ringSize);
  s.initialized = true;
}

void LogInfo(std::string_view message) { Add(LOG_TYPE::INFO, message); }
void LogWarning(std::string_view message) { Add(LOG_TYPE::WARNING, message); }
void LogError(std::string_view message) { Add(LOG_TYPE::ERROR, message); }
void LogDebug(std::string_view message) { Add(LOG_TYPE::DEBUG, message); }

std::vector<FennixLog> GetAllLogs() {
  auto& s = S();
  std::lock_guard guard(s.lock);
  if (!s.initialized) {
    Echo(dravik::LogLevel::Error, "FennixLogger is not initialized. Call Initialize()");
    return {};
  }
  auto copies = s.history;
  for (auto& c : copies) c.timeStamp = NowMs();  // a reader's copy carries the time it was made
  return copies;
}

std::vector<FennixLog> GetLogsByType(LOG_TYPE type) {
  // Only INFO to DEBUG can match; NONE and COUNT give an empty list without touching the state.
  if (type == LOG_TYPE::NONE || static_cast<int>(type) > static_cast<int>(LOG_TYPE::DEBUG)) return {};
  std::vector<FennixLog> out;
  for (auto& e : GetAllLogs())
    if (e.logType == type) out.push_back(std::move(e));
  return out;
}

// Level and ring size stay, so logging goes on as before.
void ClearLogs() {
  auto& s = S();
  std::lock_guard guard(s.lock);
  s.history.clear();
}

void SetLogLevel(LOG_LEVEL level) {
  auto& s = S();
  std::lock_guard guard(s.lock);
  s.level = level;
}

bool IsInitialized() {
  auto& s = S();
  std::lock_guard guard(s.lock);
  return s.initialized;
}

void Reset() {
  auto& s = S();
  std::lock_guard guard(s.lock);
  s.initialized = false;
  s.level = LOG_LEVEL::NONE;
  s.ringSize = 0;
  s.history.clear();
}

}  // namespace FennixLogger
}  // namespace dravik::zorrik
