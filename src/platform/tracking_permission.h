// The phone's question whether the game may track the player across apps. Where the platform does not
// require it (Android, the desktop), the step is skipped; where it does, the request answers once.
#pragma once

#include <functional>

namespace dravik {

class TrackingPermission {
 public:
  virtual ~TrackingPermission() = default;
  // Whether the platform requires asking before tracking.
  virtual bool IsRequired() const = 0;
  // Asks the platform; onAnswer gets whether tracking is authorised.
  virtual void Request(std::function<void(bool authorised)> onAnswer) = 0;
};

// The desktop never requires the question; a request is answered "authorised" at once.
class DesktopTrackingPermission final : public TrackingPermission {
 public:
  bool IsRequired() const override { return false; }
  void Request(std::function<void(bool)> onAnswer) override {
    if (onAnswer) onAnswer(true);
  }
};

}  // namespace dravik
