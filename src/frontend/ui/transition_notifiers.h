// Animation states that tell code where a reveal stands: while a state marked skippable plays, the
// animator's flag "InSkippableTransition" is true (a tap may hurry it); while a state marked finished
// plays, "InFinishedTransition" is (the reveal is over). Declare the flag on the controller too.
//
//   NotifySkippableTransition(c->State("Open", open));
//   NotifyFinishedTransition(c->State("Summary", summary).Loop());
#pragma once

#include "engine/animation/animator_controller.h"

namespace dravik {

inline constexpr const char* IN_FINISHED_TRANSITION = "InFinishedTransition";
inline constexpr const char* IN_SKIPPABLE_TRANSITION = "InSkippableTransition";

inline AnimatorState& NotifyFinishedTransition(AnimatorState& state) {
  return state.WriteOnEnter(IN_FINISHED_TRANSITION, true).WriteOnExit(IN_FINISHED_TRANSITION, false);
}

inline AnimatorState& NotifySkippableTransition(AnimatorState& state) {
  return state.WriteOnEnter(IN_SKIPPABLE_TRANSITION, true).WriteOnExit(IN_SKIPPABLE_TRANSITION, false);
}

}  // namespace dravik
