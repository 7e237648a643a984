// How a failure code is handled: retried automatically or not, the localisation tag the player sees,
// and an optional repair step (run once, then the call is resent) or replacement action.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravik {

class WebRequest;

namespace error_code {
inline constexpr int BAD_REQUEST = 400;
inline constexpr int UNAUTHORIZED = 401;
inline constexpr int FORBIDDEN = 403;
inline constexpr int NOT_FOUND = 404;
inline constexpr int INTERNAL_SERVER_ERROR = 500;
inline constexpr int BAD_GATEWAY = 502;
inline constexpr int PARSING_FAILED = 550;
inline constexpr int NETWORK_ERROR = 555;
inline constexpr int TOKEN_EXPIRED = 561;
inline constexpr int HEADER_UPDATE_REQUIRED = 562;
inline constexpr int HEADER_UPDATE_SOON = 563;
inline constexpr int CHECKSUM_MISMATCH = 570;
inline constexpr int UNKNOWN = 599;
inline constexpr int HEADER_IGNORED = 600;
inline constexpr int HEADER_NOT_AVAILABLE = 601;
inline constexpr int HEADER_NOT_ALLOWED = 602;
inline constexpr int HEADER_MISSING = 610;
inline constexpr int HEADER_CUSTOM_TEST = 651;
inline constexpr int HEADER_CUSTOM_DUPLICATE = 660;
inline constexpr int HEADER_CUSTOM_INVALID = 661;
}  // namespace error_code

class ManagedError {
 public:
  static constexpr int ERROR_RETRY_COUNT = 3;
  static constexpr float ERROR_RETRY_DELAY_SECONDS = 1;

  using Solver = std::function<void()>;
  using Action = std::function<void(const std::shared_ptr<WebRequest>&, const ManagedError&)>;

  ManagedError(int code, bool automaticRetry, std::string errorTag, Solver solver = {}, Action action = {})
      : errorCode(code),
        automaticRetry(automaticRetry),
        errorTag(std::move(errorTag)),
        solver(std::move(solver)),
        action(std::move(action)) {}
  // 599, retried, "NETWORK_ERROR_UNKNOWN": how every code without a descriptor is handled.
  static ManagedError Unknown() { return ManagedError(error_code::UNKNOWN, true, "NETWORK_ERROR_UNKNOWN"); }

  int Code() const { return errorCode; }
  bool AutomaticRetry() const { return automaticRetry; }
  const std::string& Tag() const { return errorTag; }
  bool HasCustomSolver() const { return static_cast<bool>(solver); }
  bool CustomSolverAttempted() const { return solverAttempted; }
  const Action& CustomAction() const { return action; }
  // Runs the repair step and marks it attempted.
  void SolveError();

 private:
  int errorCode;
  bool automaticRetry;
  std::string errorTag;
  Solver solver;
  Action action;
  bool solverAttempted = false;
};

using ManagedErrors = std::vector<ManagedError>;

// The default table of every call, less the ignored codes: retries for 555, 500 and 610; the
// reconnect repair for 401 and 561; the update actions for 562 and 563; tags for the rest.
ManagedErrors DefaultErrorHandlers(const std::vector<int>& ignoredCodes = {});

}  // namespace dravik
