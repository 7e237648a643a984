// The race HUD's readings: speed, race time and placement, with the split times and the minimap, which
// it hands the racers once the countdown starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "frontend/ui/canvas_behavior.h"
#include "race/hud/minimap_hud.h"
#include "race/hud/split_times_hud.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class CarLogic;

class StatsHUD : public CanvasBehavior {
 public:
  static constexpr float VISUAL_SPEED_MULTIPLIER = 2.5f;
  static constexpr float PLACEMENT_CHANGE_COOLDOWN = 0.25f;  // real seconds

  // The shown speed for a speed in metres a second.
  static int32_t VisualSpeed(float metresPerSecond) { return static_cast<int32_t>(metresPerSecond * VISUAL_SPEED_MULTIPLIER); }
  // 1 + the racers ahead of the player along the track.
  static int32_t PlacementOf(float player, const std::vector<float>& opponents);

  static Ref<StatsHUD> Create(ui::Node parent, bool landscape);

  Ref<SplitTimesHUD> SplitTimes() const { return splitTimesHUD; }
  Ref<MinimapHUD> Minimap() const { return minimapHUD; }
  int32_t CurrentPlacement() const { return currentPlacement; }

  void Start() override;
  void LateUpdate() override;

 private:
  Task task_Initialize();

  Ref<ui::Text> speedText, speedUnits, timeText, positionText;
  Ref<TextLocalized> positionMax;
  Ref<Object> debugRoot;
  Ref<ui::Text> debugTextVersion, debugTextTrack;
  Ref<SplitTimesHUD> splitTimesHUD;
  Ref<MinimapHUD> minimapHUD;
  CarRef player;
  std::vector<CarRef> opponents;
  double placementTimestamp = -1;
  int32_t currentPlacement = 0;
  bool landscape = false;
};

}  // namespace dravik
