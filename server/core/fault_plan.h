// Faults that tests inject into the server's answers: a dropped connection (before or after the call
// is applied), an HTTP error status, a refusal in the status headers, a delay, or a garbled download.
// Reached through LocalServer only; nothing on the wire can set them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::server {

// The path a fault names to hit ghost downloads (a status, a drop or a delay; a refusal answers its code).
inline constexpr std::string_view GHOST_FAULT_PATH = "ghosts";

struct Fault {
  enum class Kind {
    DropBeforeCall,  // the connection closes before the call runs: nothing changes
    DropAfterCall,   // the call runs and commits, then the connection closes: the answer is lost
    HttpStatus,      // the call does not run; the answer is this HTTP status (500, 403...)
    Refusal,         // the call does not run; HTTP 200 with x-status (and the code for custom_error)
    Delay,           // the call runs after this many seconds
    Garbled,         // downloads only: HTTP 200 with `info` in place of the file
  };
  Kind kind = Kind::HttpStatus;
  std::string path;  // "v1/api/race/submit", GHOST_FAULT_PATH for ghost downloads; empty for every path
  int code = 500;    // HTTP status, or the custom_error reason (561, 562, 563, 660, 661...)
  std::string status = "custom_error";  // for Refusal: custom_error, ignored, not_available, not_allowed
  std::string info;                     // for Refusal: the x-detailedinfo text
  double delaySeconds = 0;
  int times = 1;  // how many matching requests it hits; -1 for all of them
};

class FaultPlan {
 public:
  void Add(Fault fault);
  void Clear();
  // The first fault that matches the path, used up by one.
  std::optional<Fault> Take(std::string_view path);
  // The same, for a fault planned for this very path only (a fault for every path is left alone).
  std::optional<Fault> TakeNamed(std::string_view path);
  // How many requests a fault has hit so far.
  int HitCount() const;

 private:
  std::optional<Fault> TakeMatching(std::string_view path, bool everyPath);

  mutable std::mutex mutex;
  std::vector<Fault> faults;
  int hits = 0;
};

}  // namespace dravik::server
