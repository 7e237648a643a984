// The overlay above every page that shows perk-activation toasts, one at a time, and keeps deferred
// overlay actions: each waits in a buffer with its condition, which is checked once a second.
//
//   OverlayMessages::Instance()->DisplayPerkActivation(perkId);
//   OverlayMessages::Instance()->BufferAction([] { return InMainMenu(); }, [] { ShowToast(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/text.h"
#include "toolbox/core/singleton.h"

namespace dravik {

// The toast: a perk's title and effect, shown for a while and then hidden by itself.
class UIPerkActivation : public Component {
 public:
  static constexpr float SHOW_SECONDS = 2.5f;
  Ref<ui::Text> title, effect;
  // Shows the perk's texts; nothing for a perk the static data does not know (or before it loads).
  void Display(const std::string& perkId);
  bool IsShowing() const { return Owner().ActiveSelf(); }

 private:
  Task task_Show();
  TaskHandle showing;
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
