/*
 * Builds one shared controller that holds the box at one of three heights and eases it between
 * them, and fires the triggers that pick the height. Every ordered pair of different looks gets
 * its own move state, which starts on the target's trigger and ends in the target's resting state.
 * FireBox clears all three triggers before setting one, so an older request cannot act after a
 * newer one.
 */
#include "garage/upgrade/upgrade_box.h"

#include <string>
#include <utility>

#include "engine/animation/animation_clip.h"

namespace dravik::upgrade {

std::shared_ptr<const AnimatorController> BoxController() {
  static const auto made = [] {
    struct Look {
      const char* state;
      const char* trigger;
      float height;
    };
    const Look looks[] = {{"Shrunk", "Shrink", BOX_SHRUNK}, {"Expanded", "Expand", BOX_EXPANDED}, {"Full", "Full", BOX_FULL}};
    auto c = std::make_shared<AnimatorController>();
    for (auto& look : looks) c->Trigger(look.trigger);
    for (auto& look : looks) {
      auto rest = std::make_shared<AnimationClip>(look.state, 0.01f);
      rest->Property("", "LayoutElement", "preferredHeight", Curve::Constant(look.height));
      c->State(look.state, rest);
    }
    for (auto& from : looks)
      for (auto& to : looks) {
        if (&from == &to) {
          // A trigger for the look the box already has is used up, not kept for later.
          c->Transition(from.state, from.state).When(to.trigger);
          continue;
        }
        // For example "ShrunkToExpanded" eases from 680 to 760 in 0.3 s; three looks make six such
        // moves.
        std::string move = std::string(from.state) + "To" + to.state;
        auto ease = std::make_shared<AnimationClip>(move, BOX_EASE_SECONDS);
        ease->Property("", "LayoutElement", "preferredHeight",
                       Curve::EaseInOut(0, from.height, BOX_EASE_SECONDS, to.height));
        c->State(move, ease);
        c->Transition(from.state, move).When(to.trigger);
        // This is a move's only way out, so a trigger fired during it can act only once the
        // resting look is reached.
        c->Transition(move, to.state).ExitTime(1);
      }
    c->SetDefault("Shrunk");
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return made;
}

void FireBox(const Ref<Animator>& box, std::string_view trigger) {
  if (!box) return;
  // Only the latest page's look counts.
  for (const char* t : {"Shrink", "Expand", "Full"}) box->ResetTrigger(t);
  box->SetTrigger(trigger);
}

}  // namespace dravik::upgrade
