// The identity service's last log lines, newest first, for the sign-in page of development builds.
// Lines never hold a whole token.
#pragma once

#include <string>

namespace dravik::IdrunDebugLog {

inline constexpr size_t MAX_LINES = 20;

// Ignored in player builds.
void Log(const std::string& line);
// The lines joined by "\n"; clears HasChanges.
std::string Print();
bool HasChanges();

}  // namespace dravik::IdrunDebugLog
