// The analytics services the game reaches on the local server: the remote configuration of the
// brand owner's analytics SDK ("GET /v1/config/dravik?platform=..."), one event sink per consumer
// that configuration names ("POST /v1/events/<consumer>"), the web-analytics "POST /collect", and the
// sinks of the outside services' desktop stand-ins ("POST /v1/sdk/<service>"), which take batches of
// records. They answer 200 to what they can take; tests read it from the seen requests, and the
// stand-ins' records whole from the server's record of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::server {

inline constexpr std::string_view COLLECT_PATH = "collect";
inline constexpr std::string_view EVENTS_PREFIX = "v1/events/";
inline constexpr std::string_view CONFIG_PATH = "/v1/config/dravik";
inline constexpr std::string_view SDK_PREFIX = "v1/sdk/";
inline constexpr size_t SDK_BATCH_LIMIT = 500;  // records in one batch at most

// One record that a stand-in of an outside analytics service sent on.
struct SdkRecord {
  std::string service;  // the sink's name: "engagement", "mobile-analytics", "attribution"
  std::string kind;     // "event", "start", "attributes"
  std::string name;     // an event's name, or an attribution event's token
  std::string json;     // the whole record
};

// The configuration document for a platform, with consumers at this server's base URL ("http://h:p/").
std::string AnalyticsConfiguration(std::string_view baseUrl, std::string_view platform);
// True for a path the analytics sinks answer.
bool IsAnalyticsSink(std::string_view path);
// The records of a batch posted to "v1/sdk/<service>"; none, with the reason, when the body is not a
// batch of that service ({"service": <service>, "records": [objects]}).
std::optional<std::vector<SdkRecord>> ReadSdkBatch(std::string_view service, std::string_view body,
                                                   size_t maxBytes, std::string* error);

}  // namespace dravik::server
