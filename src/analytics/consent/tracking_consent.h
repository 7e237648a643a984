// The tracking-permission step's rules, apart from its page: whether the platform requires the
// question, whether the player allows tracking, and storing the answer in the local settings. On
// Android and the desktop the question is never required, so the step finishes at once.
#pragma once

#include <functional>

namespace dravik {

class TrackingPermission;

class TrackingConsent {
 public:
  // The platform's permission service; none means not required.
  static void Plug(TrackingPermission* permission);
  static bool IsRequired();
  // True unless the player declined; a player never asked counts as consenting.
  static bool HasConsent();
  // Stores the answer (asked, and declined when not allowed).
  static void StoreAnswer(bool allowed);
};

}  // namespace dravik
