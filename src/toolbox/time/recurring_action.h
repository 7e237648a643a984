// Runs an action on its first frame and then every interval of unscaled time, while its target is
// enabled. It removes itself when the target is gone; destroying it stops the repetition.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace dravik {

class RecurringAction : public Component {
 public:
  // Adds the action to the target's object.
  static Ref<RecurringAction> Create(Ref<Component> target, float intervalSeconds, std::function<void()> action);

  RecurringAction(Ref<Component> target, float intervalSeconds, std::function<void()> action);
  void Update() override;

 private:
  Ref<Component> target;
  float interval;
  std::function<void()> action;
  double nextRun = -1;  // unscaled time of the next run; -1 before the first
};

}  // namespace dravik
