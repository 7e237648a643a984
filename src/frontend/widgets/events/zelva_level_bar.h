// The step bar of the rev-timing mini-game: one item per step (regular, jackpot or grand prize) in a
// horizontal strip, a counter "current / steps", and a curve-driven scroll that centres the current step.
//
//   auto bar = event_layout::LevelBar(page, "Levels");
//   bar->Initialize(state);       // after each answer
//   bar->Refresh(state.currentStep);
#pragma once

#include <functional>
#include <vector>

#include "data/player/zelva_state.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {

class ZelvaLevelItem : public Component {
 public:
  Ref<Object> layoutJackpot, layoutRegular, layoutGrandPrice;
  Ref<ui::Text> levelText;

  void Initialize(int number, ZelvaStepType type);
};

class ZelvaLevelBar : public Component {
 public:
  static constexpr float SCROLL_SECONDS = 1;

  std::function<Ref<ZelvaLevelItem>(ui::Node parent)> levelItemPrefab;
  Ref<Object> levelItemContainer;
  Ref<AutoScrollRect> scroller;
  Curve scrollCurve{{0, 0}, {1, 1}};  // over the scroll's progress 0..1; must reach 1
  Ref<ui::Text> levelCounter;

  void Initialize(const DataZelvaState& state);
  void Reset();
  // Shows "index + 1 / steps" and scrolls to the step; a step outside the bar keeps the view where it is.
  void Refresh(int index);
  void ScrollToLevel(int index);
  bool Initialized() const { return initialized; }
  int MaxLevel() const { return maxLevel; }
  const std::vector<Ref<ZelvaLevelItem>>& Items() const { return levelItems; }
  bool Scrolling() const { return scrollRoutine.IsRunning(); }

 private:
  Task task_ScrollToItem(float target, float duration);

  std::vector<Ref<ZelvaLevelItem>> levelItems;
  TaskHandle scrollRoutine;
  int maxLevel = -1;
  bool initialized = false;
};

namespace event_layout {
// The bar across its parent's width: the counter above a strip of round step badges.
ui::Placed<ZelvaLevelBar> LevelBar(ui::Node parent, std::string name);
}  // namespace event_layout

}  // namespace dravik
