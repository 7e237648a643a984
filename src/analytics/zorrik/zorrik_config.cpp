/*
 * Parses the configuration document into a Configuration and hands out copies of it.
 * ConfigFromJSON works on a copy of the current configuration and stores it only after every check
 * has passed, so a refused document leaves the earlier one in force. SetDevice must run before
 * parsing, because the user agent is built then and written into each consumer's headers. One lock
 * guards the device strings and the configuration, and the getters for single parts all go through
 * AppConfig, logging an error when nothing has been parsed.
 */
#include "analytics/zorrik/zorrik_config.h"

#include <algorithm>
#include <sstream>

#include "analytics/zorrik/zorrik_log.h"

namespace dravik::zorrik {
namespace {

constexpr const char* NOT_FOUND = "Configurations not found. Try getting them using AsyncConfigFromURL(URL)";
constexpr const char* DEFAULT_KEYS[] = {"app_id",   "app_name",    "app_installer_id", "brand",
                                        "site_type", "environment", "measurement_id",   "velmora_source",
                                        "property_name", "lcm_id",  "locale"};

// A missing member and one that is not a string both read as empty text, so callers cannot tell
// them apart.
std::string Text(const Json* j) { return j && j->IsString() ? *j->GetString() : std::string(); }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// False with the reason when a member has the wrong shape.
bool ReadConsumer(const Json& j, Consumer& c, std::string& error) {
  // The comma expression stores the reason and then returns false; the caller passes that reason
  // to its log.
  if (!j.IsObject()) return error = "a consumer is not an object", false;
  c.id = Text(j.Find("id"));
  c.type = Text(j.Find("type"));
  // Entries that are not objects are skipped without failing the consumer, and a missing "value"
  // becomes a default Json.
  if (auto* list = j.Find("transformations"); list && list->IsArray())
    for (auto& t : *list->Items())
      if (t.IsObject()) c.transformations.push_back({Text(t.Find("op")), Text(t.Find("path")), t.Find("value") ? *t.Find("value") : Json()});
  // Absent options or headers are empty: the consumer still gets events, with the defaults.
  if (auto* options = j.Find("options"); options && !options->IsNull()) {
    if (!options->IsObject()) return error = "consumer " + c.id + ": options is not an object", false;
    c.url = Text(options->Find("url"));
    c.method = Text(options->Find("method"));
    if (auto* headers = options->Find("headers"); headers && headers->IsObject())
      for (auto& [name, value] : *headers->Members())
        if (value.IsString()) c.headers[name] = *value.GetString();
    // Attempts are limited to 0 to 100 before the narrowing cast: 250 becomes 100 and -3 becomes
    // 0. Without a readable number the Consumer's own default stays.
    if (auto* retry = options->Find("retry"); retry && retry->IsObject())
      if (auto attempts = retry->Find("attempts") ? retry->Find("attempts")->GetInt() : std::nullopt)
        c.attempts = static_cast<int>(std::clamp<int64_t>(*attempts, 0, 100));
  }
  if (auto* d = j.Find("defaultValues"); d && d->IsObject()) {
    c.hasDefaultValues = true;
    // Every known key gets an entry, empty when the document has no string for it, and keys
    // outside the list are ignored. hasDefaultValues separates an empty block from a missing one.
    for (auto* key : DEFAULT_KEYS) {
      auto* v = d->Find(key);
      c.defaultValues[key] = v && v->IsString() ? std::optional<std::string>(*v->GetString()) : std::nullopt;
    }
  }
  return true;
}

}  // namespace

// Shortens a system description to name and version. "Windows 10 (10.0.19045)" gives "Windows 10";
// "Android OS 13 / API-33" gives "Android 13", since there the version is the third word. An
// unlisted system keeps only its first word, so "Linux 6.1" gives "Linux".
std::string UserAgentSystemPart(const std::string& description) {
  auto words = Words(description);
  if (words.empty()) return "unknown";
  if (words[0] == "Windows") return words.size() > 1 ? words[0] + " " + words[1] : words[0];
  if (words[0] == "Mac" || words[0] == "macOS") {
    auto last = description.rfind(' ');
    return description.substr(0, last) + " " + description.substr(last + 1);
  }
  if (words[0] == "Android") return words.size() > 2 ? words[0] + " " + words[2] : words[0];
  return words[0];
}

void ConfigurationHandler::SetDevice(std::string os, std::string rt) {
  std::lock_guard guard(lock);
  operatingSystem = std::move(os);
  runtime = std::move(rt);
}

bool ConfigurationHandler::ConfigFromJSON(const std::string& json) {
  // Held for the whole parse, so a reader gets either the complete old configuration or the
  // complete new one.
  std::lock_guard guard(lock);
  FennixLogger::LogDebug("Trying to parse the configuration json.");
  auto fail = [](const std::string& why) {
    FennixLogger::LogError("Error while parsing the configuration json " + why);
    return false;
  };
  if (json.empty()) {
    FennixLogger::LogError("Configuration json is empty. Cannot set configurations");
    return fail("Configuration json is null or empty.");
  }
  std::string error;
  auto tree = Json::Parse(json, &error);
  if (!tree) return fail(error);
  if (!tree->IsObject()) return fail("the document is not an object");
  // A new document overlays the one parsed before.
  Configuration config = appConfig.value_or(Configuration{});
  if (auto* meta = tree->Find("meta"); meta && meta->IsObject())
    config.meta = {Text(meta->Find("appName")), Text(meta->Find("platform")), Text(meta->Find("env"))};
  // A missing or null list keeps the consumers of the earlier document. A list that is present
  // replaces them all, even when it is empty; nothing is merged by id.
  if (auto* consumers = tree->Find("consumers"); consumers && !consumers->IsNull()) {
    if (!consumers->IsArray()) return fail("consumers is not an array");
    config.consumers.clear();
    for (auto& c : *consumers->Items()) {
      Consumer consumer;
      // One malformed consumer refuses the whole document. The consumers already read sit in the
      // local copy and vanish with it.
      if (!ReadConsumer(c, consumer, error)) return fail(error);
      config.consumers.push_back(std::move(consumer));
    }
  }
  // Without a session block a document is refused, at the start and in an update alike.
  auto* session = tree->Find("session");
  if (!session || !session->IsObject()) return fail("the document has no session block");
  {
    auto ttl = session->Find("explicitMaxTTL") ? session->Find("explicitMaxTTL")->GetInt() : std::nullopt;
    auto idle = session->Find("inactivityTimeout") ? session->Find("inactivityTimeout")->GetInt() : std::nullopt;
    // This tests for presence, not size, so a value of 0 is accepted while text or a missing
    // member is refused.
    if (!ttl || !idle) return fail("the session block needs explicitMaxTTL and inactivityTimeout");
    config.session = {*ttl, *idle};
  }
  FennixLogger::LogDebug("Parsed successfully. Configuration JSON:\n" + json);
  // For example "Android 13 | dravik-engine/0.1.0".
  config.userAgent = UserAgentSystemPart(operatingSystem) + " | " + runtime;
  // Runs over the final list, so consumers kept from an earlier document get the current user
  // agent too, and a header of the same name in the document is overwritten.
  for (auto& c : config.consumers) c.headers[USER_AGENT_KEY] = config.userAgent;
  FennixLogger::LogDebug("User agent: " + config.userAgent);
  appConfig = std::move(config);
  return true;
}

std::optional<Configuration> ConfigurationHandler::AppConfig() const {
  std::lock_guard guard(lock);
  // Returns a copy made under the lock, so a caller can keep using it while an update replaces the
  // original.
  return appConfig;
}

std::optional<AppMeta> ConfigurationHandler::GetAppMeta() const {
  auto c = AppConfig();
  if (!c) return FennixLogger::LogError(NOT_FOUND), std::nullopt;
  return c->meta;
}

std::optional<std::vector<Consumer>> ConfigurationHandler::GetConsumers() const {
  auto c = AppConfig();
  if (!c) return FennixLogger::LogError(NOT_FOUND), std::nullopt;
  return c->consumers;
}

std::optional<SessionSettings> ConfigurationHandler::GetSessionSettings() const {
  auto c = AppConfig();
  if (!c) return FennixLogger::LogError(NOT_FOUND), std::nullopt;
  return c->session;
}

std::string ConfigurationHandler::UserAgent() const {
  std::lock_guard guard(lock);
  // Until a document has been parsed there is no user agent, and this placeholder is returned
  // without logging an error.
  return appConfig ? appConfig->userAgent : std::string("unspecified");
}

}  // namespace dravik::zorrik
