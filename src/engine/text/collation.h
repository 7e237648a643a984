// Ordering texts for people: the same order in every language setting, by letters first (case and
// accents only break ties: "anna" < "Anna" < "Bob" < "émile" < "Zed"), numbers before letters, unlike byte order
// that puts every capital before every small letter. For ids and keys, compare the bytes instead.
#pragma once

#include <string_view>

namespace dravik::text {

// Negative, zero or positive as a sorts before, with or after b. Invalid UTF-8 compares as U+FFFD.
int Collate(std::string_view a, std::string_view b);
// For std::sort and ordered containers.
struct CollateLess {
  bool operator()(std::string_view a, std::string_view b) const { return Collate(a, b) < 0; }
};

}  // namespace dravik::text
