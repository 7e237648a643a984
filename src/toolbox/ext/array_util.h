// List helpers shared by the screens. Random picks take the random source explicitly.
#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace dravik::ArrayUtil {

// All values of the lists in order; with uniqueValues, a value already in the result is skipped.
template <class T>
std::vector<T> CombineLists(bool uniqueValues, std::initializer_list<std::span<const T>> lists) {
  std::vector<T> out;
  for (auto list : lists)
    for (const T& v : list)
      if (!uniqueValues || std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  return out;
}
template <class T>
std::vector<T> CombineLists(bool uniqueValues, const std::vector<std::vector<T>>& lists) {
  std::vector<T> out;
  for (auto& list : lists)
    for (const T& v : list)
      if (!uniqueValues || std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  return out;
}

// A text longer than maxLength becomes its first maxLength - 3 characters and "...". Counts UTF-8
// characters, never cutting one in half.
std::string Ext_Shorten(std::string_view text, size_t maxLength);

// Uniform in-place shuffle (Fisher-Yates from the end).
template <class T>
void Ext_Shuffle(std::vector<T>& list, Random& random) {
  for (size_t i = list.size(); i > 1; --i) {
    size_t j = static_cast<size_t>(random.Range(0, static_cast<int>(i)));
    std::swap(list[i - 1], list[j]);
  }
}

// Clears the list and fills it with from..to inclusive; nothing when to < from.
void Ext_InitWithIntegers(std::vector<int>& list, int from, int to);
// The integers from start to end inclusive, ascending.
std::vector<int> GetIntArray(int start, int end);

// Adds every pair of the second map to the first, replacing equal keys.
template <class K, class V>
void Ext_AddRange(std::map<K, V>& into, const std::map<K, V>& from) {
  for (auto& [k, v] : from) into.insert_or_assign(k, v);
}

// The values' texts joined with the separator.
template <class T>
std::string Ext_Print(const std::vector<T>& values, std::string_view separator) {
  return fmt::format("{}", fmt::join(values, separator));
}

// A uniformly drawn element, none when the list is empty.
template <class T>
std::optional<T> Ext_RandomEntry(const std::vector<T>& list, Random& random) {
  if (list.empty()) return std::nullopt;
  return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// Destroys the object of every component in the list, then empties it.
template <class C>
void Ext_DestroyAndClear(std::vector<Ref<C>>& list) {
  for (auto& c : list)
    if (c) Object::Destroy(c->OwnerRef());
  list.clear();
}

}  // namespace dravik::ArrayUtil
