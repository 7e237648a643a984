// The player's server state in memory: one entry per record type, with an optional expiry.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <typeindex>

namespace dravik {

class ResponseCache {
 public:
  struct Entry {
    std::any data;
    int64_t expiration = -1;  // Unix seconds; -1: never
    int64_t latestRefresh = 0;
  };

  template <class T>
  const T* TryGet() const {
    auto it = entries.find(typeid(T));
    return it == entries.end() ? nullptr : std::any_cast<T>(&it->second.data);
  }
  template <class T>
  T* TryGetMutable() {
    auto it = entries.find(typeid(T));
    return it == entries.end() ? nullptr : std::any_cast<T>(&it->second.data);
  }
  Entry* Find(std::type_index type);
  bool Has(std::type_index type) const { return entries.contains(type); }

  // Replaces the entry; a lifetime of 0 never expires.
  void Set(std::type_index type, std::any data, int64_t now, double lifetimeSeconds);
  void Touch(std::type_index type, int64_t now);
  void Clear(std::type_index type) { entries.erase(type); }
  void Clear() { entries.clear(); }
  // Drops entries whose expiry has passed.
  void CheckExpiration(int64_t now);
  size_t Size() const { return entries.size(); }

 private:
  std::map<std::type_index, Entry> entries;
};

}  // namespace dravik
