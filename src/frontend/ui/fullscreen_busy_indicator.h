// The input blocker around server calls, platform sign-ins and adverts: a full-screen overlay with a
// spinner that takes every touch, and the back key, while at least one piece of work has asked for it.
// Each "on" is matched by one "off"; the count never falls below zero.
//
//   FullscreenBusyIndicator::SetEnabled(true);   // before the call
//   FullscreenBusyIndicator::SetEnabled(false);  // in every outcome
#pragma once

#include "engine/ui/node.h"
#include "toolbox/core/singleton.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {

class FullscreenBusyIndicator : public Singleton<FullscreenBusyIndicator>, public IAndroidBackButtonListener {
 public:
  // Makes the overlay on its own root canvas, hidden.
  static Ref<FullscreenBusyIndicator> Create();

  // Without an instance setting does nothing and reading gives false.
  static void SetEnabled(bool value);
  static bool Enabled();
  int RefCount() const { return refCount; }

  void Update() override;
  void OnDestroy() override;
  // While shown it is the newest back-key listener, and the key does nothing.
  std::string ListenerName() const override { return "FullscreenBusyIndicator"; }
  void OnBackKeyPressed() override {}

 private:
  void Apply();
  Ref<Object> blocker;
  Ref<Object> spinner;
  int refCount = 0;
  float angle = 0;
};

}  // namespace dravik
