/*
 * Builds the JSON configuration that lists the event consumers, decides whether a request path
 * belongs to a sink, and turns a posted SDK batch into records. The configuration and the path
 * test share EVENTS_PREFIX, so the URLs handed out are ones the test accepts. The functions keep
 * no state between calls.
 */
#include "server/calls/analytics_sinks.h"

#include "engine/io/json.h"

namespace dravik::server {
namespace {

// Only the id, URL, platform header, measurement id and retry attempts differ between consumers;
// the other values are fixed.
Json Consumer(std::string_view baseUrl, std::string_view id, std::string_view platform, std::string_view measurement,
              int attempts) {
  Json headers = Json::MakeObject();
  headers.Set("Content-Type", "application/json");
  headers.Set("x-fennix-label-env", "local");
  headers.Set("x-fennix-label-app-name", "dravik");
  headers.Set("x-fennix-label-platform", platform);
  Json retry = Json::MakeObject();
  retry.Set("attempts", attempts);
  Json options = Json::MakeObject();
  // The prefix has no leading slash, so baseUrl must end in one: a base ending in "/" plus
  // "v1/events/" plus "velmora-insights" forms the path.
  options.Set("url", std::string(baseUrl) + std::string(EVENTS_PREFIX) + std::string(id));
  options.Set("headers", std::move(headers));
  options.Set("method", "POST");
  options.Set("retry", std::move(retry));
  Json defaults = Json::MakeObject();
  defaults.Set("app_id", "com.velmora.dravik");
  defaults.Set("app_name", "dravik");
  defaults.Set("app_installer_id", "local");
  defaults.Set("brand", "velmora-apps");
  defaults.Set("site_type", "app");
  defaults.Set("environment", "local");
  defaults.Set("measurement_id", measurement);
  defaults.Set("velmora_source", "dravik");
  defaults.Set("property_name", "dravik-quendra");
  defaults.Set("lcm_id", "dravik");
  defaults.Set("locale", "int");
  Json c = Json::MakeObject();
  c.Set("id", id);
  c.Set("type", "http");
  c.Set("transformations", Json::MakeArray());
  c.Set("options", std::move(options));
  c.Set("defaultValues", std::move(defaults));
  return c;
}

}  // namespace

std::string AnalyticsConfiguration(std::string_view baseUrl, std::string_view platform) {
  Json meta = Json::MakeObject();
  meta.Set("appName", "dravik");
  meta.Set("platform", platform);
  meta.Set("env", "local");
  Json consumers = Json::MakeArray();
  consumers.Push(Consumer(baseUrl, "velmora-insights", platform, "local-insights", 3));
  consumers.Push(Consumer(baseUrl, "velmora-warehouse", platform, "local-warehouse", 5));
  Json session = Json::MakeObject();
  session.Set("explicitMaxTTL", int64_t{12600000});
  session.Set("inactivityTimeout", int64_t{1800000});
  Json doc = Json::MakeObject();
  doc.Set("meta", std::move(meta));
  doc.Set("consumers", std::move(consumers));
  doc.Set("session", std::move(session));
  return doc.Dump();
}

bool IsAnalyticsSink(std::string_view path) {
  // Paths are compared without a leading slash, so "collect" matches and "/collect" does not.
  if (path == COLLECT_PATH) return true;
  std::string_view id;
  if (path.starts_with(EVENTS_PREFIX)) id = path.substr(EVENTS_PREFIX.size());
  else if (path.starts_with(SDK_PREFIX)) id = path.substr(SDK_PREFIX.size());
  else return false;
  // The id must be a single segment of 1 to 64 characters: "v1/events/a" passes, "v1/events/" and
  // "v1/events/a/b" fail. It is not compared with the configured consumers.
  return !id.empty() && id.size() <= 64 && id.find('/') == std::string_view::npos;
}

// One bad record rejects the whole batch, while an empty records array succeeds with an empty
// vector, so callers must test the optional and not the size. The error may be null and is written
// only on failure.
std::optional<std::vector<SdkRecord>> ReadSdkBatch(std::string_view service, std::string_view body, size_t maxBytes,
                                                   std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::vector<SdkRecord>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string parseError;
  auto doc = Json::Parse(body, &parseError, JsonLimits{.maxDepth = 16, .maxBytes = maxBytes});
  if (!doc) return fail("not JSON: " + parseError);
  if (!doc->IsObject()) return fail("the batch is not an object");
  auto* named = doc->Find("service");
  if (!named || !named->GetString() || *named->GetString() != service) return fail("the batch names another service");
  auto* records = doc->Find("records");
  if (!records || !records->IsArray()) return fail("the batch has no records");
  if (records->Size() > SDK_BATCH_LIMIT) return fail("the batch holds too many records");
  // A missing or non-string member reads as empty text and does not reject the record.
  auto text = [](const Json& record, std::string_view key) {
    auto* member = record.Find(key);
    return member && member->GetString() ? *member->GetString() : std::string();
  };
  std::vector<SdkRecord> out;
  for (auto& record : *records->Items()) {
    if (!record.IsObject()) return fail("a record is not an object");
    auto name = text(record, "name");
    // A record with no name but the token "abc" is named "abc"; with neither, it is kept with an
    // empty name.
    if (name.empty()) name = text(record, "token");
    // The json field is the parsed record written out again, including members not read here.
    out.push_back({std::string(service), text(record, "kind"), std::move(name), record.Dump()});
  }
  return out;
}

}  // namespace dravik::server
