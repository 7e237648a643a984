// The analytics SDK's remote configuration: which consumers (collect endpoints) receive events, with
// their headers, attempt counts and default values, and the session timing. A consumer without
// options or headers has none; the SDK builds the user agent after parsing and gives it to every
// consumer as its "User-Agent" header.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/zorrik/zorrik_session.h"
#include "engine/io/json.h"

namespace dravik::zorrik {

struct AppMeta {
  std::string appName, platform, env;
};

struct Transformation {
  std::string op, path;
  Json value;
};

struct Consumer {
  static constexpr int DEFAULT_MAX_RETRIES = 5;

  std::string id;
  std::string type;
  std::vector<Transformation> transformations;
  std::string url;
  std::map<std::string, std::string> headers;
  std::string method;
  std::optional<int> attempts;  // none: options or retry absent
  // "app_id", "app_name", "app_installer_id", "brand", ... : absent ones are none.
  std::map<std::string, std::optional<std::string>> defaultValues;
  bool hasDefaultValues = false;

  int MaxRetries() const { return attempts.value_or(DEFAULT_MAX_RETRIES); }
};

struct Configuration {
  AppMeta meta;
  std::vector<Consumer> consumers;
  SessionSettings session;
  std::string userAgent;
};

class ConfigurationHandler {
 public:
  static constexpr const char* USER_AGENT_KEY = "User-Agent";

  // Parses a document (overlaying the one parsed before) and publishes it; false with a logged error.
  bool ConfigFromJSON(const std::string& configJson);
  // The published configuration; none before a successful parse (logged as an error).
  std::optional<Configuration> AppConfig() const;
  std::optional<AppMeta> GetAppMeta() const;
  std::optional<std::vector<Consumer>> GetConsumers() const;
  std::optional<SessionSettings> GetSessionSettings() const;
  std::string UserAgent() const;

  // The operating system as the device describes it ("Linux 6.1.0 ..."), and the runtime's name/version.
  void SetDevice(std::string operatingSystem, std::string runtime);

 private:
  mutable std::mutex lock;
  std::optional<Configuration> appConfig;
  std::string operatingSystem = "Linux";
  std::string runtime = "dravik-engine/1.0";
};

// The operating-system part of the user agent from the device's description.
std::string UserAgentSystemPart(const std::string& description);

}  // namespace dravik::zorrik
