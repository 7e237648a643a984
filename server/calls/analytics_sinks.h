// The analytics services the game reaches on the local server: the remote configuration of the
// brand owner's analytics SDK ("GET /v1/config/dravik?platform=..."), one event sink per consumer
// that configuration names ("POST /v1/events/<consumer>") and the web-analytics "POST /collect".
// They take what they are sent and answer 200; tests read it from the seen requests.
#pragma once

#include <string>
#include <string_view>

namespace dravik::server {

inline constexpr std::string_view COLLECT_PATH = "collect";
inline constexpr std::string_view EVENTS_PREFIX = "v1/events/";
inline constexpr std::string_view CONFIG_PATH = "/v1/config/dravik";

// The configuration document for a platform, with consumers at this server's base URL ("http://h:p/").
std::string AnalyticsConfiguration(std::string_view baseUrl, std::string_view platform);
// True for a path the analytics sinks answer.
bool IsAnalyticsSink(std::string_view path);

}  // namespace dravik::server
