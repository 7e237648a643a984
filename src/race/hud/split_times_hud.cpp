/*
 * Shows the order and gaps of the racers at a checkpoint. RecordTime collects times per checkpoint
 * in order of arrival, and the local player's own time starts the task that fills the rows one by
 * one and later hides them. Racers who arrive while the panel is up are added to it directly.
 * Initialize must have built the rows first, or times are dropped.
 */
#include "race/hud/split_times_hud.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "toolbox/time/time_utils.h"

namespace dravik {

std::string UISplitTimeItem::TimeText(int32_t placement, float raceTime) {
  return placement == 1 ? TimeUtils::GetFormattedSmallTime(raceTime) : TimeUtils::GetFormattedTimeDifference(-raceTime);
}

void UISplitTimeItem::Initialize(int32_t placement, const PlayerDetails& details, float raceTime) {
  // The layout's colours are saved once, before the first overwrite. Rows are reused, so a row
  // that was highlighted for the local player needs them to go back to normal.
  if (!baseColor && imageBackground) baseColor = imageBackground->GetColor();
  if (!textColor && textName) textColor = textName->Owner().Get<ui::Text>()->GetColor();
  if (textPlacement) textPlacement->SetText(std::to_string(placement));
  // A name is the player's own text: shown as written, never looked up or read as markup.
  if (textName) textName->Debug_SetText(details.PlayerName());
  if (textTime) textTime->SetText(TimeText(placement, raceTime));
  bool local = details.IsLocalPlayer();
  if (imageBackground) imageBackground->SetColor(local ? highlightBaseColor : baseColor.value_or(Color::White()));
  Color text = local ? highlightTextColor : textColor.value_or(Color::White());
  if (textName) textName->Owner().Get<ui::Text>()->SetColor(text);
  for (auto& t : {textPlacement, textTime})
    if (t) t->SetColor(text);
  if (auto pop = Owner().Get<HudPop>()) pop->Restart();
  Owner().SetActive(true);
}

void SplitTimesHUD::Awake() {
  SetVisible(false);
}

bool SplitTimesHUD::Visible() const {
  auto group = Owner().Get<ui::CanvasGroup>();
  return group && group->alpha > 0;
}

void SplitTimesHUD::SetVisible(bool value) { Owner().GetOrAdd<ui::CanvasGroup>()->alpha = value ? 1.0f : 0.0f; }

void SplitTimesHUD::Initialize(int32_t playerCount, int32_t checkpoints) {
  if (playerCount <= 0 || !rowsRoot) return;
  for (int32_t i = 0; i < playerCount; ++i) items.push_back(UISplitTimeItem::Create(rowsRoot, "Row" + std::to_string(i)));
  checkpointCount = checkpoints;
  initialized = true;
}

// The place in the list is the placement, so times must be reported in the order the racers cross.
void SplitTimesHUD::RecordTime(int32_t checkpointIndex, const PlayerDetails& player, float time) {
  if (!initialized) return;
  auto& list = recordedTimes[checkpointIndex];
  list.push_back({player, time});
  if (player.IsLocalPlayer()) {
    activeCheckpoint = checkpointIndex;
    // A panel still up for an earlier checkpoint is cut short, so two tasks never fill the same
    // rows.
    displayRoutine.Stop();
    displayRoutine = StartTask(task_DisplayTimes());
    return;
  }
  if (checkpointIndex != activeCheckpoint || !displayRoutine.IsRunning()) return;
  size_t placement = list.size();
  // With the leader at 30.0 and the third racer at 32.5, placement 3 fills row 2 with a gap of
  // 2.5.
  if (placement - 1 < items.size() && items[placement - 1])
    items[placement - 1]->Initialize(static_cast<int32_t>(placement), player, time - list.front().time);
}

void SplitTimesHUD::HideRows() {
  for (auto& item : items)
    if (item) item->Owner().SetActive(false);
}

Task SplitTimesHUD::task_DisplayTimes() {
  auto found = recordedTimes.find(activeCheckpoint);
  if (found == recordedTimes.end()) co_return;
  // A copy, because RecordTime can add to the list while this task waits between rows, which could
  // invalidate references into it. Those late times reach the rows through RecordTime instead.
  auto times = found->second;
  if (times.size() > items.size()) co_return;
  auto local = std::find_if(times.begin(), times.end(), [](const CheckpointTime& t) { return t.playerDetails.IsLocalPlayer(); });
  if (local == times.end()) co_return;
  if (textCheckpointCount)
    textCheckpointCount->SetFormat("INGAME_CHECKPOINT_FORMAT", {std::to_string(activeCheckpoint + 1), std::to_string(checkpointCount)});
  bool first = local == times.begin();
  if (textTimeDifference) {
    textTimeDifference->Owner().SetActive(!first);
    textTimeDifference->SetText(TimeUtils::GetFormattedTimeDifference(-(local->time - times.front().time)));
  }
  HideRows();
  SetVisible(true);
  for (size_t i = 0; i < times.size(); ++i) {
    float shown = i == 0 ? times[0].time : times[i].time - times[0].time;
    if (items[i]) items[i]->Initialize(static_cast<int32_t>(i + 1), times[i].playerDetails, shown);
    co_await Seconds{ITEM_SPACING_DELAY};
  }
  // Counted from after the last row's delay, so a larger field keeps the panel up longer in total.
  co_await Seconds{DISPLAY_DURATION};
  HideRows();
  SetVisible(false);
}

}  // namespace dravik
