/*
 * Checks a player's group in one test; the test id must match exactly, case included.
 */
#include "data/player/ab_tests.h"

#include <algorithm>
#include <cctype>

namespace dravik::ABTests {

bool IsTypeActive(const std::map<std::string, std::string>& groups, std::string_view test, std::string_view type) {
  auto it = groups.find(std::string(test));
  if (it == groups.end()) return false;
  // Compares as unsigned char because std::tolower is undefined for negative values.
  return std::ranges::equal(it->second, type, [](unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
  });
}

}  // namespace dravik::ABTests
