/*
 * Stores one record per type, with expiry and refresh times in whole seconds.
 */
#include "online/response_cache.h"

#include <cmath>

namespace dravik {

ResponseCache::Entry* ResponseCache::Find(std::type_index type) {
  auto it = entries.find(type);
  return it == entries.end() ? nullptr : &it->second;
}

void ResponseCache::Set(std::type_index type, std::any data, int64_t now, double lifetimeSeconds) {
  Entry e;
  e.data = std::move(data);
  // Rounds up: 0.5 seconds set at 100 gives 101, and CheckExpiration drops the entry from 102 on.
  e.expiration = lifetimeSeconds > 0 ? now + static_cast<int64_t>(std::ceil(lifetimeSeconds)) : -1;
  e.latestRefresh = now;
  entries.insert_or_assign(type, std::move(e));
}

void ResponseCache::Touch(std::type_index type, int64_t now) {
  // The expiry stays unchanged; a type without an entry is ignored.
  if (auto* e = Find(type)) e->latestRefresh = now;
}

void ResponseCache::CheckExpiration(int64_t now) {
  std::erase_if(entries, [now](const auto& kv) { return kv.second.expiration > 0 && kv.second.expiration < now; });
}

}  // namespace dravik
