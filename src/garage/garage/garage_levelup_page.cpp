#include "garage/garage/garage_levelup_page.h"

#include "audio/ui_sounds.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "online/connection_manager.h"
#include "engine/core/log.h"
#include "toolbox/core/logs.h"

namespace dravik {

void GarageLevelupPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  UISounds::Play(AudioEnum::GarageLevelup);
  closeRoutine.Stop();
  if (animator) {
    animator->SetSpeed(1);
    animator->ResetTrigger("Close");
    animator->Play(LEVEL_UP_ANIMATION);
  }
  if (auto* identity = TryGetCache<PlayerIdentity>(); identity && levelWidget) levelWidget->SetContent(*identity);
  if (AttentionMarkerManager::HasInstance())
    AttentionMarkerManager::Instance()->AddAttentionTarget(
        AttentionData(AttentionCategory::GarageLevel, {std::string(ButtonIds::Overlay::GARAGE_LEVEL)}, {}, 0), true);
}

// The speed stays until the next showing, so a close after a skip runs fast too.
void GarageLevelupPage::Skip() {
  if (animator) animator->SetSpeed(SKIP_SPEED);
}

bool GarageLevelupPage::IsAnimationPlaying(std::string_view animation) const {
  return animator && animator->IsInState(animation) && animator->NormalizedTime() < 1;
}

void GarageLevelupPage::OnClick_Close() {
  Log::Info(Logs::UI, "LEVELUP CLOSE");
  if (IsAnimationPlaying(LEVEL_UP_ANIMATION)) {
    Skip();
    return;
  }
  if (!closeRoutine.IsRunning()) closeRoutine = StartTask(task_Close());
}

Task GarageLevelupPage::task_Close() {
  if (animator) animator->SetTrigger("Close");
  // The trigger is seen at the animator's next update, so a check in this frame finds the close
  // animation not yet playing and pops at once.
  while (IsAnimationPlaying(CLOSE_ANIMATION)) co_await NextFrame{};
  if (PageManager::HasInstance()) PageManager::Require().Pop(PageId());
}

}  // namespace dravik
