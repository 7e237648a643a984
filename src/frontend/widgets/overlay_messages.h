// The overlay above every page that shows perk-activation toasts, one at a time, and keeps deferred
// overlay actions: each waits in a buffer with its condition, which is checked once a second.
//
//   OverlayMessages::Instance()->DisplayPerkActivation(perkId);
//   OverlayMessages::Instance()->BufferAction([] { return InMainMenu(); }, [] { ShowToast(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/task.h"
#include "engine/ui/text.h"
#include "toolbox/core/singleton.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

// The toast: a perk's title and effect, played by its animator's "perk_activated" state, whose clip
// hides the toast at its end (the event "AnimEvent_Hide").
class UIPerkActivation : public Component, public AnimationEventReceiver {
 public:
  static constexpr float SHOW_SECONDS = 2.5f;
  static constexpr const char* STATE_ACTIVATED = "perk_activated";
  static constexpr const char* EVENT_HIDE = "AnimEvent_Hide";
  Ref<TextLocalized> textPerkTitle, textPerkEffect;

  // Idle, then the toast popping in, holding for SHOW_SECONDS of real time and hiding itself.
  static std::shared_ptr<const AnimatorController> MakeController();
  // Shows the perk's texts; nothing for a perk the static data does not know (or before it loads).
  void Display(const std::string& perkId);
  void AnimEvent_Hide();
  bool IsShowing() const { return Owner().ActiveSelf(); }
  void OnAnimationEvent(std::string_view name) override;

 private:
  Ref<Animator> animator;
  bool lookedUp = false;
};

class OverlayMessages : public Singleton<OverlayMessages> {
 public:
  static constexpr float BUFFER_REFRESH_DELAY = 1.0f;
  struct BufferedAction {
    std::function<bool()> condition;
    std::function<void()> action;
  };

  // The overlay on its own canvas above the pages.
  static Ref<OverlayMessages> Create();

  Ref<UIPerkActivation> perkActivation;

  void BufferAction(std::function<bool()> condition, std::function<void()> action);
  // Now when the toast is free, else buffered until it is; an empty id shows nothing.
  void DisplayPerkActivation(const std::string& perkId);
  size_t BufferedCount() const { return bufferedActions.size(); }

  void Awake() override;
  void Update() override;

 private:
  double refreshTimestamp = 0;
  std::vector<BufferedAction> bufferedActions;  // oldest first
};

}  // namespace dravik
