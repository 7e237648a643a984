// The input blocker around server calls, platform sign-ins and adverts: a full-screen overlay with a
// spinner that takes every touch while at least one piece of work has asked for it. Each "on" is
// matched by one "off"; the count never falls below zero.
//
//   FullscreenBusyIndicator::SetEnabled(true);   // before the call
//   FullscreenBusyIndicator::SetEnabled(false);  // in every outcome
#pragma once

#include "engine/ui/node.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class FullscreenBusyIndicator : public Singleton<FullscreenBusyIndicator> {
 public:
  // Makes the overlay on its own root canvas, hidden.
  static Ref<FullscreenBusyIndicator> Create();

  // Without an instance setting does nothing and reading gives false.
  static void SetEnabled(bool value);
  static bool Enabled();
  int RefCount() const { return refCount; }

  void Update() override;

 private:
  void Apply();
  Ref<Object> blocker;
  Ref<Object> spinner;
  int refCount = 0;
  float angle = 0;
};

}  // namespace dravik
