// The facade of the brand owner's analytics SDK. Initialize fetches the remote configuration (on the
// main thread, through the game's HTTP system); once it parses, the session starts, one send queue
// per consumer starts its worker, and Track and Screen hand events to them. A fetched text that holds
// "Error" anywhere counts as a failed fetch. The SDK lives for the whole run, across reloads of the
// game; Shutdown, at exit, stops and joins the workers.
#pragma once

#include <string>
#include <vector>

#include "analytics/zorrik/zorrik_config.h"
#include "analytics/zorrik/zorrik_dispatch.h"
#include "analytics/zorrik/zorrik_log.h"
#include "analytics/zorrik/zorrik_payload.h"
#include "analytics/zorrik/zorrik_session.h"
#include "platform/device_info.h"

namespace dravik {
class HttpSystem;
}

namespace dravik::zorrik {

// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
enum class DEBUG_LEVEL { NONE = 0, INFO = 1, DEBUG = 2 };
enum class LOGGING_TYPE { NONE = 0, INFO = 1, WARNING = 2, ERROR = 3, DEBUG = 4 };
// NOLINTEND(readability-identifier-naming)

// What the SDK needs of the game around it; set before Initialize.
struct SdkEnvironment {
  HttpSystem* http = nullptr;        // the main thread's, for the configuration
  std::filesystem::path dataFolder;  // the session file's folder; empty: memory only
  DeviceInfo device;
  bool android = true;               // runs as the phone build
  std::string runtimePlatform = "linux";
  std::string applicationVersion;    // used when Initialize gets none
};

class AnalyticsAPI {
 public:
  static constexpr const char* SCREEN_EVENT_NAME = "page_view";

  AnalyticsAPI();
  ~AnalyticsAPI();
  AnalyticsAPI(const AnalyticsAPI&) = delete;
  AnalyticsAPI& operator=(const AnalyticsAPI&) = delete;

  // The process's instance.
  static AnalyticsAPI& GetInstance();

  void SetEnvironment(SdkEnvironment environment);
  void Initialize(std::string configUrl, std::string appVersion, std::string appBuildNumber, DEBUG_LEVEL debugLevel,
                  int maxLogHistory, std::string devicePlatform);
  void Update(std::string newUrl);
  void Update();
  void Track(std::string eventName, Properties properties);
  void Screen(std::string pageId, Properties properties);
  void SetLogLevel(DEBUG_LEVEL level);
  std::vector<FennixLog> GetLogs();
  std::vector<FennixLog> GetLogsByType(LOGGING_TYPE type);
  void ClearLogs();
  bool IsSessionInitialized() const { return session.IsInitialized(); }
  // Events queued or being sent, over every consumer.
  size_t PendingEvents() const;

  // Stops the workers and forgets the configuration and the HTTP system; a later Initialize starts
  // afresh once an environment is set again.
  void Shutdown();

  bool IsInitialized() const { return isInitialized; }
  bool IsUpdating() const { return isUpdating; }
  bool IsFetching() const { return fetching; }
  const std::string& ConfigUrl() const { return configUrl; }
  ConfigurationHandler& ConfigHandler() { return *configHandler; }
  Session& GetSession() { return session; }
  PayloadFactory& Factory() { return factory; }
  // None before the SDK has started.
  TrackEventDispatcher* Dispatcher() { return eventDispatcher.get(); }

 private:
  // Fetches and parses; done(success) runs on the main thread.
  void AsyncConfigFromURL(const std::string& url, std::function<void(bool)> done);
  void FinishInitialize(bool ok);

  SdkEnvironment environment;
  std::unique_ptr<ConfigurationHandler> configHandler;
  Session session;
  PayloadFactory factory;
  std::unique_ptr<TrackEventDispatcher> eventDispatcher;
  std::string configUrl;
  std::string appVersion, appBuildNumber, devicePlatform;
  bool isInitialized = false;
  bool isUpdating = false;
  bool fetching = false;
  // Bumped by Shutdown, so an answer to an earlier fetch is ignored.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

}  // namespace dravik::zorrik
