/*
 * Runs the repair step, if there is one, and records the attempt either way.
 */
#include "online/managed_error.h"

namespace dravik {

void ManagedError::SolveError() {
  if (solver) solver();
  solverAttempted = true;
}

}  // namespace dravik
