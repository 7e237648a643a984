// The start game of the countdown: the player revs the engine by holding a finger down, and the revs
// at the start decide the launch. A perfect start (1) lies between the white and the green line; the
// value falls off linearly on both sides, to 0 well below the white line and near the red line. The
// controller listens to the race's touches and is fed the engine's revs each fixed step.
#pragma once

#include <optional>

#include "engine/core/task.h"
#include "simulation/input/race_controls.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RpmGauge;

class StartMinigameController final : public Singleton<StartMinigameController>, public ControlListener {
 public:
  static constexpr float TIME_AFTER_GAME = 1.0f;             // seconds before the gauge leaves
  static constexpr float START_MINIGAME_DIFFICULTY = 0.5f;   // share of each side band over which 1 falls to 0

  struct RpmLimits {
    float redLineRevs = 10000, greenLineRevs = 8000, whiteLineRevs = 6000, idleRevs = 1000;
  };
  enum class MinigameResult { Undefined = 0, None = 1, BelowGreenArea = 2, GreenArea = 3, AboveGreenArea = 4 };

  // The band and the launch value of revs under limits.
  static MinigameResult BandOf(const RpmLimits& limits, float revs);
  static float ResultOf(const RpmLimits& limits, float revs);
  // The start game's limits: the defaults with the white line halfway to the green one (7000).
  static RpmLimits GameLimits();

  float redlineCrossing = 500;
  Ref<RpmGauge> rpmGauge;

  // Begins the game for the countdown; the gauge comes in `minigameDuration` before the launch.
  void BeginMinigame(float timeToLaunch, float minigameDuration, bool tutorial);
  void InitializeGauge(float animationSpeed);
  void EndMinigame(bool instant, std::optional<float> forcedResult = std::nullopt);
  void HideGauge();
  void StartCountdown();

  static bool Running();
  static bool ThrottleEngaged();
  // The engine's revs as 0 (idle) .. 1 (its maximum), once a fixed step of the countdown.
  static void SetNormalizedRpm(float value);
  // The launch value: 0 without a start game.
  static float FinalResult();

  MinigameResult CurrentResult() const;
  float FloatResult() const;
  float CurrentRevs() const { return currentRevs; }
  bool Touching() const { return touch; }

  void OnTouchDown(Vec2) override { touch = true; }
  void OnTouchHeld(Vec2, Vec2) override {}
  void OnTouchUp(Vec2) override { touch = false; }
  void OnSwipe(Vec2, int) override {}

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  Task task_RunMinigame(float timeToLaunch, float minigameDuration);
  Task task_HideGauge(bool instant);
  void ApplyRpm(float value);

  std::optional<RpmLimits> rpmLimits;
  TaskHandle routine;
  float currentRevs = 0;
  std::optional<float> resultOverride;
  bool touch = false;
  bool registered = false;
};

}  // namespace dravik
