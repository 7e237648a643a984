/*
 * Load fills four shared strings from successive lines of text, and the getters join them afresh
 * on each call.
 */
#include "toolbox/core/build_info.h"

#include <array>
#include <sstream>

namespace dravik::BuildInfo {
namespace {
std::array<std::string, 4> parts = {"?", "?", "?", "?"};
}

void Load(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (auto& part : parts) {
    part = std::getline(in, line) && !line.empty() ? line : "?";
    // A text with CRLF line ends leaves the carriage return here: "1.4.0\r" is stored as "1.4.0".
    if (!part.empty() && part.back() == '\r') part.pop_back();
  }
}

std::string AsString() { return parts[0] + " - " + parts[1] + " (" + parts[2] + " | " + parts[3] + ")"; }
std::string AsShortString() { return parts[0] + " - " + parts[1]; }
std::string AppVersion() { return parts[0]; }

}  // namespace dravik::BuildInfo
