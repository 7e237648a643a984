/*
 * Builds and searches the parameter list in a plain vector; lookup is linear, and for a repeated
 * key the first entry wins.
 */
#include "analytics/dispatch/analytics_event.h"

namespace dravik {

AnalyticsParams& AnalyticsParams::Add(std::string key, AnalyticsValue value) {
  entries.push_back({std::move(key), std::move(value)});
  return *this;
}

AnalyticsParams& AnalyticsParams::Append(const AnalyticsParams& other) {
  entries.insert(entries.end(), other.entries.begin(), other.entries.end());
  return *this;
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (auto& e : entries)
    if (e.key == key) return &e.value;
  return nullptr;
}

}  // namespace dravik
