/*
 * Feeds the race HUD's texts from the current race and the local player's car. Start blanks the
 * readings and launches a task that waits for the countdown, sorts the racers into player and
 * opponents and sets up the split times and the minimap. LateUpdate does nothing until that task
 * has found the player and the car is running. From then on it writes time and speed each frame,
 * and checks the placement at most once per cooldown.
 */
#include "race/hud/stats_hud.h"

#include <algorithm>

#include "engine/core/time.h"
#include "race/hud/hud_race.h"
#include "simulation/car/car_logic.h"
#include "toolbox/core/build_info.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/text/text_util.h"
#include "toolbox/time/time_utils.h"

namespace dravik {

// Only racers strictly ahead count, so a tie shares the better place: a player at 0.5 against 0.6,
// 0.5 and 0.3 is 2nd. Without opponents the result is 1.
int32_t StatsHUD::PlacementOf(float player, const std::vector<float>& opponents) {
  return 1 + static_cast<int32_t>(std::count_if(opponents.begin(), opponents.end(), [player](float o) { return o > player; }));
}

void StatsHUD::Start() {
  for (auto& text : {speedText, timeText, speedUnits, positionText})
    if (text) text->SetText("");
  if (positionMax) positionMax->SetTag("");
  if (debugRoot) {
    bool dev = !PlatformHelper::DisableDev();
    debugRoot->SetActive(dev);
    auto* race = HudRace::Current();
    if (debugTextVersion) debugTextVersion->SetText(dev ? BuildInfo::AsShortString() : "");
    if (debugTextTrack) debugTextTrack->SetText(dev && race ? race->TrackId() : "");
  }
  if (minimapHUD) minimapHUD->Owner().SetActive(false);
  StartTask(task_Initialize());
}

Task StatsHUD::task_Initialize() {
  co_await Until([] { return HudRace::Current() && HudRace::Current()->SessionState() >= HudRace::State::Countdown; });
  auto* race = HudRace::Current();
  auto racers = race->Racers();
  for (auto& racer : racers) {
    if (!racer) continue;
    if (racer->Details().IsLocalPlayer())
      player = racer;
    else
      opponents.push_back(racer);
  }
  int32_t count = race->PlayerCount();
  if (splitTimesHUD) splitTimesHUD->Initialize(count, race->CheckpointCount());
  if (minimapHUD) {
    minimapHUD->Initialize(racers, landscape);
    minimapHUD->Owner().SetActive(count > 1);
  }
}

void StatsHUD::LateUpdate() {
  if (!player || player->CurrentState() != CarLogic::State::Running) return;
  if (auto* race = HudRace::Current(); race && timeText) timeText->SetText(TimeUtils::GetFormattedSmallTime(race->RaceTime()));
  if (speedText) speedText->SetText(std::to_string(VisualSpeed(glm::length(player->Velocity()))));
  if (speedUnits) speedUnits->SetText(" km\n/h");
  double now = Time::Realtime();
  // The negative start value lets the first check through at once, and currentPlacement starts at
  // 0, which no placement equals, so the first result is not skipped as unchanged.
  if (placementTimestamp >= 0 && now - placementTimestamp < PLACEMENT_CHANGE_COOLDOWN) return;
  placementTimestamp = now;
  // Takes in the opponents behind as well as those in front; PlacementOf does the picking.
  std::vector<float> ahead;
  for (auto& o : opponents)
    if (o) ahead.push_back(o->RelativeSplinePosition());
  int32_t placement = PlacementOf(player->RelativeSplinePosition(), ahead);
  if (placement == currentPlacement) return;
  currentPlacement = placement;
  if (positionText) positionText->SetText(std::to_string(placement));
  if (positionMax) TextUtil::SetLocalizedPlacement(*positionMax, placement, true, "PLACEMENT_FORMAT");
}

}  // namespace dravik
