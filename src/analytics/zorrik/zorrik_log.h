// The analytics SDK's own log: a small ring of recent entries, readable by type and echoed to the
// game's console. At level NONE, which the game uses, it records and prints nothing. Entries may come
// from any thread; echoes reach the console on the main thread. Messages are cleaned of anything
// shaped like a token before they are kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::zorrik {

// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
enum class LOG_TYPE { NONE = 0, INFO = 1, WARNING = 2, ERROR = 3, DEBUG = 4, COUNT = 5 };
enum class LOG_LEVEL { NONE = 0, INFO = 1, DEBUG = 2 };
// NOLINTEND(readability-identifier-naming)

struct FennixLog {
  LOG_TYPE logType = LOG_TYPE::NONE;
  std::string logMessage;
  int64_t timeStamp = 0;  // Unix milliseconds, UTC
};

std::string_view LogTypeName(LOG_TYPE type);

namespace FennixLogger {
inline constexpr int DEFAULT_MAX_LOGS = 10;

void Initialize(LOG_LEVEL logLevel, int maxSavedLogs);
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogDebug(std::string_view message);
// Copies of the kept entries, oldest first.
std::vector<FennixLog> GetAllLogs();
std::vector<FennixLog> GetLogsByType(LOG_TYPE type);
void ClearLogs();
void SetLogLevel(LOG_LEVEL level);
bool IsInitialized();
// Back to uninitialized (tests).
void Reset();
}  // namespace FennixLogger

// The game's console, for the SDK's "not initialized" guards.
void ConsoleError(std::string_view message);

}  // namespace dravik::zorrik
