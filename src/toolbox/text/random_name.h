// Made-up player names, from the name list "data/names" (one a line).
#pragma once

#include <string>

namespace dravik::RandomName {

// Sets the list's text: lines split at "\n", "\r" and "\r\n", empty ones dropped.
void Load(const std::string& text);
// A uniformly drawn name from the world's random source; "Player" when there is none.
std::string Get();

}  // namespace dravik::RandomName
