// The development page of the pages scene: a tab strip over three views. "Dialogs" opens each kind of
// dialog; "Widgets" shows the sliding switch, icon values and the spinner button; "Menus" shows the
// header at work: gains that fly to its counters and the first-time flow's dimmer and highlight.
#pragma once

#include "data/enums/resource_type.h"
#include "engine/core/task.h"
#include "frontend/buttons/ui_button.h"
#include "frontend/pages/page.h"
#include "frontend/ui/layout_view.h"
#include "frontend/ui/toggle_widget.h"
#include "frontend/widgets/events/event_reward_tiers_view.h"
#include "frontend/widgets/events/zelva_level_bar.h"
#include "frontend/widgets/tab_group.h"

namespace dravik::devtools {

class DevPage : public Page {
 public:
  void OnShow(const std::string& extraParam) override;
  void Navigate(const std::string& extraParam) override;

  void OnClick_Confirm();
  void OnClick_Input();
  void OnClick_Retry();
  void OnClick_Orientation();
  void OnClick_Comic();
  void OnClick_MessageBox();
  // The consent banner (the consent service is started first when it is not yet) and the tracking question.
  void OnClick_Privacy();
  void OnClick_Tracking();
  void OnClick_Spinner();
  void OnClick_Settings();
  void OnClick_Tooltip();
  // The menus view: a gain flies to the header's counter; the first-time flow dims and points.
  void Debug_Gain(ResourceType type, int64_t amount);
  void Debug_GainBlueprints(const std::string& carId, int32_t count);
  void OnClick_Highlight();
  void OnClick_Mentor();
  void OnClick_MentorQuestion();
  void OnClick_Mentors();
  void OnClick_MentorRewards();
  // Three pages of track pictures with their words.
  void OnClick_Tutorial();
  // The out-of-fuel page for the selected car (it closes by itself while that tank is full).
  void OnClick_NoFuel();
  // The reveal: two plain rewards, then two boxes (a crate of three items and a chest of one).
  void OnClick_LootBox();
  // The shop's next offer that asks for a confirmation and is not sold out, bought for real on the
  // server once confirmed.
  void OnClick_Purchase();
  void FillEventSamples();
  // The garage view: driver creation and the first-car choice as the first-time flow opens them (the
  // choice moves the flow on, unlocks the car and reveals it), a reveal of the selected car, the perks.
  void OnClick_CharacterSelect();
  void OnClick_FirstCar();
  void SendFirstCar(int32_t index, Callback<> done);
  void OnClick_CarUnlock();
  void OnClick_ActivePerks();
  // The profile's mentors tab on a page of its own, and the first mentor's info page.
  void OnClick_MentorsTab();
  void OnClick_MentorInfo();

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_ShowPrivacy();
  Ref<TabGroup> tabs;
  Ref<LayoutView> views;
  Ref<SpinnerButton> spinner;
  Ref<ToggleWidget> toggle;
  Ref<EventRewardTiersView> tiers;
  Ref<ZelvaLevelBar> levels;
};

}  // namespace dravik::devtools
