/*
 * Runs a callback from the per-frame update against a deadline in nextRun, which starts negative
 * so that the first enabled frame fires at once.
 */
#include "toolbox/time/recurring_action.h"

#include "engine/core/time.h"

namespace dravik {

Ref<RecurringAction> RecurringAction::Create(Ref<Component> target, float intervalSeconds,
                                             std::function<void()> action) {
  return target->Owner().Add<RecurringAction>(target, intervalSeconds, std::move(action));
}

RecurringAction::RecurringAction(Ref<Component> target, float intervalSeconds, std::function<void()> action)
    : target(target), interval(intervalSeconds), action(std::move(action)) {}

void RecurringAction::Update() {
  if (!target) {
    Object::Destroy(Ref<Component>(this));
    return;
  }
  if (!target->IsActiveAndEnabled()) return;
  double now = Time::UnscaledNow();
  if (nextRun >= 0 && now < nextRun) return;
  // Counted from now, not from the old deadline, so a long disabled spell is followed by one run
  // and not a burst.
  nextRun = now + interval;
  action();
}

}  // namespace dravik
