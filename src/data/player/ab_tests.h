// The player's A/B test assignments, as the server names them (test id -> group id).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace dravik::ABTests {

// The test is among the groups and its group is the given one, ignoring case.
bool IsTypeActive(const std::map<std::string, std::string>& groups, std::string_view test, std::string_view type);

}  // namespace dravik::ABTests
