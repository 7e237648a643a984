/*
 * Update gathers unscaled time and calls Refresh about once a second; Refresh compares the end
 * with the server's time and picks the label. Expiry is found there too, and it stops the timer,
 * so the callback runs once per Initialize.
 */
#include "frontend/widgets/counters/timer_view.h"

#include "engine/core/world.h"
#include "online/connection_manager.h"

namespace dravik {

void TimerView::Initialize(int64_t endTime, std::string timerTag, std::string endTag, std::function<void()> onExpired) {
  endTimestamp = endTime;
  timerFormatTag = std::move(timerTag);
  timerEndedTag = std::move(endTag);
  onTimerExpired = std::move(onExpired);
  running = true;
  // Fills the label without waiting for the first tick. If the end has already passed, the
  // callback can run before Initialize returns.
  Refresh();
}

void TimerView::ResetTimer() {
  endTimestamp.reset();
  running = false;
}

void TimerView::Update() {
  if (!running || !endTimestamp || !ConnectionManager::TimeReady()) return;
  updateTimer += World::Get().Timing().unscaledDeltaTime;
  if (updateTimer > UPDATE_RATE) {
    Refresh();
    updateTimer = 0;
  }
}

void TimerView::Refresh() {
  if (!endTimestamp || !running || !timerText) return;
  auto manager = ConnectionManager::Instance();
  auto now = manager ? manager->ServerBackedTimestamp() : std::nullopt;
  if (!now) {
    // The timer stays running, so a later refresh tries again.
    timerText->SetTag("GENERAL_FETCHING_TIMER");
    return;
  }
  int64_t remaining = *endTimestamp - *now;
  if (remaining > 0) {
    timerText->SetFormat(timerFormatTag.empty() ? "FORMAT_EMPTY" : timerFormatTag,
                         {TimeUtils::GetFormattedTime(static_cast<double>(remaining), timerFormat)});
    return;
  }
  // Stopped and showing its end before the callback, so a callback that starts it again keeps running.
  running = false;
  if (!timerEndedTag.empty())
    timerText->SetTag(timerEndedTag);
  else
    timerText->SetFormat("FORMAT_EMPTY", {TimeUtils::GetFormattedTime(0.0, timerFormat)});
  // Called through a copy, because a callback that calls Initialize replaces onTimerExpired while
  // it is still executing.
  if (auto expired = onTimerExpired) expired();
}

}  // namespace dravik
