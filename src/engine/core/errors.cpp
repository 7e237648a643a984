/*
 * Counts and logs caught exceptions; rethrowing the pointer is how it recovers the type and
 * message.
 */
#include "engine/core/errors.h"

#include <utility>

#include "engine/core/log.h"

namespace dravik {
namespace {
int caughtCount = 0;
}

void ReportCaughtException(std::string_view where, std::exception_ptr error) {
  // Counted before logging, so the tally does not depend on the log call.
  ++caughtCount;
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    Log::Error("Engine", "exception in {}: {}", where, e.what());
  } catch (...) {
    Log::Error("Engine", "unknown exception in {}", where);
  }
}

int CaughtExceptionCount() { return caughtCount; }
void ResetCaughtExceptionCount() { caughtCount = 0; }

}  // namespace dravik
