// The build's version texts, read once from the text resource "buildinfo" (lines: app version, build
// number, commit count, commit hash); unknown parts read "?".
#pragma once

#include <string>

namespace dravik::BuildInfo {

// "1.4.0 - 212 (1834 | 3fa9c1e)"
std::string AsString();
// "1.4.0 - 212"
std::string AsShortString();
// "1.4.0"
std::string AppVersion();
// Sets the resource's text (the start-up reads it from the content; tests give their own).
void Load(const std::string& text);

}  // namespace dravik::BuildInfo
