/*
 * Fills the step bar from the mini-game's state and moves it to the current step. Initialize
 * clears the old items, creates one per step and calls Refresh, which writes the counter and has
 * ScrollToLevel start the scroll task. A new scroll stops the one before it, so two tasks never
 * pull at the strip together.
 */
#include "frontend/widgets/events/zelva_level_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace dravik {

void ZelvaLevelItem::Initialize(int number, ZelvaStepType type) {
  if (levelText) levelText->SetText(std::to_string(number));
  if (layoutRegular) layoutRegular->SetActive(type == ZelvaStepType::Regular);
  if (layoutJackpot) layoutJackpot->SetActive(type == ZelvaStepType::Jackpot);
  if (layoutGrandPrice) layoutGrandPrice->SetActive(type == ZelvaStepType::GrandPrice);
}

void ZelvaLevelBar::Initialize(const DataZelvaState& state) {
  Reset();
  if (scroller) scroller->interactable = false;
  auto& steps = state.Steps();
  if (levelItemContainer && levelItemPrefab)
    for (size_t i = 0; i < steps.size(); ++i)
      if (auto item = levelItemPrefab(ui::Node(levelItemContainer))) {
        item->Initialize(static_cast<int>(i) + 1, steps[i].Type());
        levelItems.push_back(item);
      }
  // Back to the first step at once, so the scroll that Refresh starts sets out from the beginning.
  if (scroller) scroller->FocusOnChild(0);
  // Must be set before Refresh, which prints it: with 8 steps and currentStep 2 the counter reads
  // "3/8".
  maxLevel = static_cast<int>(steps.size());
  Refresh(state.currentStep);
  initialized = true;
}

void ZelvaLevelBar::Reset() {
  initialized = false;
  scrollRoutine.Stop();
  if (levelItemContainer) levelItemContainer->DestroyChildren();
  levelItems.clear();
}

void ZelvaLevelBar::Refresh(int index) {
  if (levelCounter)
    levelCounter->SetText(std::to_string(index + 1) + "/" + std::to_string(maxLevel));
  ScrollToLevel(index);
}

void ZelvaLevelBar::ScrollToLevel(int index) {
  if (!scroller || index < 0 || index >= static_cast<int>(levelItems.size()) || !levelItems[index]) return;
  float target = scroller->GetNormalizedPositionToCenterOnChild(levelItems[index]->Owner().Get<ui::Rect>()).x;
  scrollRoutine.Stop();
  scrollRoutine = StartTask(task_ScrollToItem(target, SCROLL_SECONDS));
}

Task ZelvaLevelBar::task_ScrollToItem(float target, float duration) {
  // The starting position is read after this frame's wait, while the target was worked out before
  // it.
  co_await NextFrame();
  if (!scroller) co_return;
  float origin = scroller->HorizontalNormalizedPosition();
  float t = 0;
  while (scroller && std::abs(scroller->HorizontalNormalizedPosition() - target) > 1e-4f) {
    // Progress is a share of the duration: at 1 second, a frame of 0.02 s adds 0.02.
    t += Time::Delta() / duration;
    float curve = scrollCurve.Evaluate(std::min(t, 1.0f));
    scroller->SetHorizontalNormalizedPosition(std::clamp(origin + (target - origin) * curve, 0.0f, 1.0f));
    // A curve that stops short of 1 would never arrive: end once the time is spent.
    if (t >= 1) break;
    co_await NextFrame();
  }
}

}  // namespace dravik
