/*
 * Keeps one list of names for the whole program, which Load replaces and Get draws from.
 */
#include "toolbox/text/random_name.h"

#include <vector>

#include "engine/core/world.h"

namespace dravik::RandomName {
namespace {
std::vector<std::string> names;
}

void Load(const std::string& text) {
  names.clear();
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) names.push_back(std::move(line));
      // A moved-from string has unspecified contents, so it must be cleared before the next line
      // is collected.
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) names.push_back(std::move(line));
}

std::string Get() {
  if (names.empty()) return "Player";
  return names[static_cast<size_t>(World::Get().Rng().Range(0, static_cast<int>(names.size())))];
}

}  // namespace dravik::RandomName
