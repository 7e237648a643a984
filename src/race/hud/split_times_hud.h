// The split times of the race HUD: at each checkpoint the local player passes, the racers' times in
// the order they passed it, the leader's race time first and the gaps behind it after; racers arriving
// while the panel shows join at once. Rows come in one after another and go after a few seconds.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "data/identity/player_details.h"
#include "engine/core/color.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "race/hud/countdown_root.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class UISplitTimeItem : public Component {
 public:
  Ref<ui::Image> imageBackground;
  Ref<TextLocalized> textName;
  Ref<ui::Text> textPlacement, textTime;
  Color highlightBaseColor, highlightTextColor;

  // The row's time text: the race time for the leader, else the gap behind.
  static std::string TimeText(int32_t placement, float raceTime);
  // One row of the panel, hidden.
  static Ref<UISplitTimeItem> Create(ui::Node parent, std::string name);
  void Initialize(int32_t placement, const PlayerDetails& details, float raceTime);

 private:
  std::optional<Color> baseColor, textColor;
};

class SplitTimesHUD : public Component {
 public:
  static constexpr float DISPLAY_DURATION = 4.0f, ITEM_SPACING_DELAY = 0.15f;  // seconds
  // Canvas units: narrow enough to leave the top right corner to the star messages in portrait.
  static constexpr float WIDTH = 560;
  struct CheckpointTime {
    PlayerDetails playerDetails;
    float time = 0;
  };

  static ui::Placed<SplitTimesHUD> Create(ui::Node parent);

  void Initialize(int32_t playerCount, int32_t checkpoints);
  void RecordTime(int32_t checkpointIndex, const PlayerDetails& player, float time);
  bool Visible() const;
  void SetVisible(bool value);
  const std::vector<Ref<UISplitTimeItem>>& Items() const { return items; }
  const TextLocalized* CheckpointText() const { return textCheckpointCount.Get(); }
  const ui::Text* DifferenceText() const { return textTimeDifference.Get(); }
  bool Displaying() const { return displayRoutine.IsRunning(); }

  void Awake() override;

 private:
  Task task_DisplayTimes();
  void HideRows();

  Ref<TextLocalized> textCheckpointCount;
  Ref<ui::Text> textTimeDifference;
  Ref<Object> header;
  Ref<Object> rowsRoot;  // rows are made under it
  std::vector<Ref<UISplitTimeItem>> items;
  TaskHandle displayRoutine;
  std::map<int32_t, std::vector<CheckpointTime>> recordedTimes;
  int32_t checkpointCount = 0, activeCheckpoint = -1;
  bool initialized = false;
};

}  // namespace dravik
