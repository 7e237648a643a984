// The engine's exception types, and the count of exceptions it caught at the edge of a callback or task.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dravik {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when a Ref to a destroyed object is used.
class DeadRefError : public EngineError {
 public:
  using EngineError::EngineError;
};

// Logs an exception that escaped a callback or task, names where it happened, and counts it.
void ReportCaughtException(std::string_view where, std::exception_ptr error);
int CaughtExceptionCount();
void ResetCaughtExceptionCount();

// Runs f, reporting any exception it throws; returns false if it threw.
template <class F>
bool CatchAtEdge(std::string_view where, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    ReportCaughtException(where, std::current_exception());
    return false;
  }
}

}  // namespace dravik
