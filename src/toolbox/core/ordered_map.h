// A map from text keys that keeps its entries in the order they came: a JSON object read into it
// lists its members as the document does, where a std::map would sort them by key. Lookups by key go
// through a sorted index. Keys are never removed one at a time.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dravik {

template <class T>
class OrderedMap {
 public:
  using key_type = std::string;
  using mapped_type = T;
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (auto& [key, value] : entries) insert_or_assign(key, value);
  }

  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  void clear() {
    entries.clear();
    index.clear();
  }

  iterator find(const std::string& key) {
    auto at = index.find(key);
    return at == index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(at->second);
  }
  const_iterator find(const std::string& key) const {
    auto at = index.find(key);
    return at == index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(at->second);
  }
  bool contains(const std::string& key) const { return index.contains(key); }
  // A key met again keeps its first place.
  void insert_or_assign(const std::string& key, T value) {
    if (auto at = find(key); at != end()) {
      at->second = std::move(value);
      return;
    }
    index.emplace(key, entries.size());
    entries.emplace_back(key, std::move(value));
  }
  // A new key is added at the end.
  T& operator[](const std::string& key) {
    if (auto at = find(key); at != end()) return at->second;
    index.emplace(key, entries.size());
    return entries.emplace_back(key, T{}).second;
  }

  bool operator==(const OrderedMap& other) const { return entries == other.entries; }

 private:
  std::vector<value_type> entries;
  std::map<std::string, size_t> index;
};

}  // namespace dravik
