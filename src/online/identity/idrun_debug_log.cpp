/*
 * Keeps the newest log lines in memory, with a flag that tells a reader whether anything was
 * logged since the last Print.
 */
#include "online/identity/idrun_debug_log.h"

#include <deque>

#include "toolbox/core/platform_helper.h"

namespace dravik::IdrunDebugLog {

namespace {
bool hasChanges = true;
std::deque<std::string>& Lines() {
  static std::deque<std::string> lines;
  return lines;
}
}  // namespace

void Log(const std::string& line) {
  // Returns before touching the list, so HasChanges does not change either.
  if (PlatformHelper::DisableDev()) return;
  Lines().push_front(line);
  while (Lines().size() > MAX_LINES) Lines().pop_back();
  hasChanges = true;
}

std::string Print() {
  std::string out;
  for (auto& line : Lines()) out += (out.empty() ? "" : "\n") + line;
  hasChanges = false;
  return out;
}

bool HasChanges() { return hasChanges; }

}  // namespace dravik::IdrunDebugLog
