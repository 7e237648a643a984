// The analytics SDK's session: an id that survives restarts, kept in the file "zorrik.sessionid" in
// the data folder as a JSON array of three texts (id, start and last recorded time in Unix ms). It is
// renewed after a spell without events or once it has lived too long, and touched on every payload.
// The id and times change under one lock; saves are serialised, so two threads never write at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>

namespace dravik::zorrik {

struct SessionSettings {
  int64_t explicitMaxTTL = 0;     // ms
  int64_t inactivityTimeout = 0;  // ms
};

class Session {
 public:
  static constexpr int64_t DEFAULT_INACTIVITY_TIMEOUT = 1800000;  // 30 minutes
  static constexpr int64_t DEFAULT_LIFETIME_DURATION = 12600000;  // 3.5 hours
  static constexpr const char* SAVED_FILENAME = "zorrik.sessionid";

  // The folder the file lives in; empty keeps the session in memory only.
  void SetDataFolder(std::filesystem::path folder);
  void Initialize() { Initialize(DEFAULT_INACTIVITY_TIMEOUT, DEFAULT_LIFETIME_DURATION); }
  void Initialize(const SessionSettings& s) { Initialize(s.inactivityTimeout, s.explicitMaxTTL); }
  void Initialize(int64_t inactivityTimeout, int64_t maximumTTL);
  // The id for a payload: renewed when expired, touched and saved; empty before initialization.
  std::string GetSessionID();
  void ChangeTimeSettings(const SessionSettings& s) { ChangeTimeSettings(s.inactivityTimeout, s.explicitMaxTTL); }
  void ChangeTimeSettings(int64_t inactivityTimeout, int64_t maximumTTL);

  bool IsInitialized() const;
  int64_t InactivityTimeout() const;
  int64_t MaximumTTL() const;
  std::filesystem::path SavedPath() const;

 private:
  bool ExpiredLocked(int64_t now) const;
  void NewSessionLocked(int64_t now);
  void Load();
  void Save();

  mutable std::mutex lock;
  std::mutex saveLock;
  std::filesystem::path folder;
  int64_t inactivityTimeout = DEFAULT_INACTIVITY_TIMEOUT;
  int64_t maximumTTL = DEFAULT_LIFETIME_DURATION;
  bool isInitialized = false;
  std::string sessionId;
  int64_t sessionIdStartTime = 0;
  int64_t lastRecordedTime = 0;
  std::mt19937 random;
};

}  // namespace dravik::zorrik
