#include "data/common/resource_value.h"

#include <charconv>

namespace dravik {

int64_t ResourceValue::ValueAsInteger() const {
  int64_t n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole text must be a number in range: "12a" and an overflowing value give 0.
  if (ec != std::errc() || end != value.data() + value.size()) return 0;
  return n;
}

}  // namespace dravik
