// A ring of fixed capacity that keeps the latest values; index 0 is the oldest one held.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace dravik {

template <class T>
class ScrollingArray {
 public:
  explicit ScrollingArray(size_t capacity) : items(capacity) {}

  // Stores a value, overwriting the oldest once full. A ring of capacity 0 keeps nothing.
  void Add(T value) {
    if (items.empty()) return;
    items[(start + count) % items.size()] = std::move(value);
    if (count < items.size())
      ++count;
    else
      start = (start + 1) % items.size();
  }
  void Fill(const T& value) {
    for (size_t i = 0; i < items.size(); ++i) Add(value);
  }
  void Clear() {
    start = 0;
    count = 0;
  }

  size_t Length() const { return count; }
  size_t Capacity() const { return items.size(); }
  // The i-th value held, oldest first; throws std::out_of_range past Length().
  const T& operator[](size_t i) const {
    if (i >= count) throw std::out_of_range("ScrollingArray index past its length");
    return items[(start + i) % items.size()];
  }
  T& operator[](size_t i) { return const_cast<T&>(std::as_const(*this)[i]); }

 private:
  std::vector<T> items;
  size_t start = 0;
  size_t count = 0;
};

}  // namespace dravik
