// The one table of how answers reach the cache: for each answer type, whether it is cached whole,
// for how long, the path that fetches it, and which cached records it patches. Answer types missing
// from the table are never cached and patch nothing.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/io/json.h"
#include "online/response_cache.h"

namespace dravik {

class INetworkEventSink;

// What a patch knows of the answer's request. Changes of the player's holdings are reported to the
// events sink under the request's item source.
struct PatchContext {
  std::string_view source;              // the item source's name, "Undefined" when none
  int64_t now = 0;                      // Unix seconds
  INetworkEventSink* events = nullptr;  // none: changes go unreported
};

struct CacheRule {
  std::type_index type;
  std::string_view name;
  bool cachedWhole = false;
  double lifetimeSeconds = 0;        // of a whole entry; 0: until cleared
  std::string_view primaryEndPoint;  // the path that fetches it; empty for none
  std::string_view endpointlessKey;  // the top-level member it may ride under in any answer
  // Folds an answer of this type into the cache and returns the cached types that changed, in order;
  // their listeners are called after.
  std::function<std::vector<std::type_index>(const std::any& answer, ResponseCache&, const PatchContext&)> fold;
  // Reads the record from a member of another answer (endpointless records only).
  std::function<std::optional<std::any>(const Json& member, std::string& error)> read;
};

std::span<const CacheRule> CacheRules();
const CacheRule* FindCacheRule(std::type_index type);

}  // namespace dravik
