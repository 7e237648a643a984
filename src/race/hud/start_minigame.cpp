/*
 * Runs the rev game of the countdown and turns the engine's revs into a launch value from 0 to 1.
 * BeginMinigame sets the limits, puts the revs at idle and starts a task that brings in the gauge,
 * waits for the launch and ends the game. While that task runs, SetNormalizedRpm moves the revs
 * and FixedUpdate passes them to the gauge. Once it has stopped, further revs are ignored, so the
 * launch value can still be read from the last ones.
 */
#include "race/hud/start_minigame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "race/hud/rpm_gauge.h"
#include "simulation/input/in_game_debug_keys.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

// Each limit belongs to the band above it. Under GameLimits 1499 revs are None, 1500 is
// BelowGreenArea, 7000 is GreenArea and 8000 is AboveGreenArea.
StartMinigameController::MinigameResult StartMinigameController::BandOf(const RpmLimits& limits, float revs) {
  if (revs < limits.idleRevs + 500) return MinigameResult::None;
  if (revs < limits.whiteLineRevs) return MinigameResult::BelowGreenArea;
  if (revs < limits.greenLineRevs) return MinigameResult::GreenArea;
  return MinigameResult::AboveGreenArea;
}

// Under GameLimits the value falls over 0.5 * (7000 - 1000) = 3000 revs below the white line and
// 0.5 * (10000 - 8000) = 1000 above the green one: 5500 and 8500 both give 0.5, 4000 and 9000 give
// 0. Exactly 8000 still gives 1, though BandOf already puts it in AboveGreenArea.
float StartMinigameController::ResultOf(const RpmLimits& limits, float revs) {
  const float d = START_MINIGAME_DIFFICULTY;
  if (revs < limits.whiteLineRevs)
    return 1 - std::clamp((limits.whiteLineRevs - revs) / (d * (limits.whiteLineRevs - limits.idleRevs)), 0.0f, 1.0f);
  if (revs < limits.greenLineRevs) return 1;
  return 1 - std::clamp((revs - limits.greenLineRevs) / (d * (limits.redLineRevs - limits.greenLineRevs)), 0.0f, 1.0f);
}

StartMinigameController::RpmLimits StartMinigameController::GameLimits() {
  RpmLimits limits;
  limits.whiteLineRevs += (limits.greenLineRevs - limits.whiteLineRevs) * 0.5f;
  return limits;
}

void StartMinigameController::Start() {
  if (!registered) RaceControls::Register(this);
  registered = true;
}

void StartMinigameController::OnDestroy() {
  if (registered) RaceControls::Unregister(this);
  registered = false;
  Singleton::OnDestroy();
}

// InitializeGauge has to come first, since it fills rpmLimits, from which the starting revs are
// taken.
void StartMinigameController::BeginMinigame(float timeToLaunch, float minigameDuration, bool tutorial) {
  InitializeGauge(1);
  if (rpmGauge) rpmGauge->StartMinigameBegin(tutorial);
  if (rpmLimits) currentRevs = rpmLimits->idleRevs;
  routine = StartTask(task_RunMinigame(timeToLaunch, minigameDuration));
}

void StartMinigameController::InitializeGauge(float /*animationSpeed*/) {
  const auto& limits = rpmLimits.emplace(GameLimits());
  if (rpmGauge) rpmGauge->SetValues(limits.redLineRevs, limits.greenLineRevs, limits.whiteLineRevs, redlineCrossing);
}

// The two waits add up to timeToLaunch. With 5 seconds to the launch and a 3 second game the gauge
// comes after 2 and stays for 3; with only 2 seconds to go the first wait is skipped and the gauge
// comes at once. EndMinigame must stay the last step, as it stops the very task that calls it
// here.
Task StartMinigameController::task_RunMinigame(float timeToLaunch, float minigameDuration) {
  float wait = timeToLaunch - minigameDuration;
  float after = timeToLaunch - std::max(wait, 0.0f);
  // Fixed seconds: the step is taken off once a step, so a paused race holds the count.
  for (float left = wait; left > 0; left -= Time::FixedDelta()) co_await FixedStep{};
  StartCountdown();
  for (float left = after; left > 0; left -= Time::FixedDelta()) co_await FixedStep{};
  // A development tool may keep the gauge live for inspection.
  if (!InGameDebugKeys::ShowIngameRpm) EndMinigame(false);
}

void StartMinigameController::FixedUpdate() {
  if (Running() && rpmGauge) rpmGauge->UpdateGauge(currentRevs, CurrentResult(), Time::FixedDelta());
}

bool StartMinigameController::Running() { return HasInstance() && Instance()->routine.IsRunning(); }
bool StartMinigameController::ThrottleEngaged() { return HasInstance() && Instance()->touch; }

void StartMinigameController::SetNormalizedRpm(float value) {
  if (!Running()) return;
  Instance()->ApplyRpm(value);
}

void StartMinigameController::ApplyRpm(float v) {
  if (!rpmLimits) return;
  float idle = rpmLimits->idleRevs, red = rpmLimits->redLineRevs;
  // The needle wanders a little at idle, and not at all 1000 revs above it.
  float perlin = std::clamp(PerlinNoise(10 * static_cast<float>(Time::Now()), 1), 0.0f, 1.0f);
  // At idle the wobble is at most 0.025 of the range, 225 of 9000 revs, and at 1500 revs half of
  // that. It depends on the revs of the step before and is left out while a finger is down.
  float wobble = perlin * 0.025f * (1 - std::clamp((currentRevs - idle) / 1000, 0.0f, 1.0f));
  if (!touch) v += wobble;
  currentRevs = idle + (red - idle) * std::clamp(v, 0.0f, 1.0f);
}

StartMinigameController::MinigameResult StartMinigameController::CurrentResult() const {
  return rpmLimits ? BandOf(*rpmLimits, currentRevs) : MinigameResult::Undefined;
}

float StartMinigameController::FloatResult() const { return rpmLimits ? ResultOf(*rpmLimits, currentRevs) : 0; }

float StartMinigameController::FinalResult() {
  if (!HasInstance()) return 0;
  auto& self = *Instance();
  if (PlatformHelper::EnableDev() && self.resultOverride) return *self.resultOverride;
  return self.FloatResult();
}

void StartMinigameController::EndMinigame(bool instant, std::optional<float> forcedResult) {
  if (!Running()) return;
  // Stored before FinalResult is read below, so the gauge gets the forced value when development
  // features are on. A call without one clears an earlier override.
  resultOverride = forcedResult;
  if (!PlatformHelper::DisableDev() && InGameDebugKeys::ShowIngameRpm) return;
  routine.Stop();
  routine = {};
  if (rpmGauge) {
    rpmGauge->UpdateGauge(currentRevs, CurrentResult(), 0);
    rpmGauge->StartMinigameEnded(FinalResult());
  }
  StartTask(task_HideGauge(instant));
}

// Runs apart from routine, so Running() is already false while the gauge lingers.
Task StartMinigameController::task_HideGauge(bool instant) {
  for (float left = instant ? 0 : TIME_AFTER_GAME; left > 0; left -= Time::FixedDelta()) co_await FixedStep{};
  HideGauge();
}

void StartMinigameController::HideGauge() {
  if (InGameDebugKeys::ShowIngameRpm) return;
  if (rpmGauge) rpmGauge->Animate(false);
}

void StartMinigameController::StartCountdown() {
  if (rpmGauge) rpmGauge->Animate(true);
}

}  // namespace dravik
