// The race's countdown numbers and finish banner. Countdown item k shows while k whole seconds
// (rounded up) remain before the start, so item 0 is the start signal; each pops in once and fades,
// and the countdown sound plays once, with the first item shown. The finish banner pops in once the
// local player is over the line (in portrait racing; the landscape view keeps the road clear).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace dravik {

// An item's entrance: a pop from large to its size, then a fade after `holdSeconds` of game time.
// The pop starts at MAX_START_SCALE, or smaller where its text would then run past its parent's
// sides, so a long word stays on screen from its first frame.
class HudPop : public Component {
 public:
  static constexpr float MAX_START_SCALE = 1.7f;
  float holdSeconds = 0.75f;
  void Restart();
  void Update() override;

 private:
  float StartScale();
  double startTime = 0;
};

class CountdownRoot : public Component {
 public:
  static constexpr float HIDE_DELAY = 2.0f;        // seconds after the start
  static constexpr float ANIMATION_ADJUST = 0.1f;  // seconds

  // The item index for a race time (negative before the start).
  static int32_t IndexFor(float raceTime);

  // In landscape the numbers stand smaller, in the band under the top of the screen.
  static Ref<CountdownRoot> Create(ui::Node parent, bool landscape = false);

  void SetItemsActive(bool value);
  void ActivateItem(int32_t index);
  // The "get ready" line of the very first tutorial race.
  void ActivateIntroText();
  bool ShowIntroText() const { return showIntroText; }
  void StartCountDown();
  bool Finished() const { return finished; }
  bool CountdownSet() const { return countdownSet; }
  const std::vector<Ref<Object>>& Items() const { return countdownItems; }

  void Start() override { SetItemsActive(false); }
  void Update() override;

 private:
  std::vector<Ref<Object>> countdownItems;
  Ref<Object> countDownIntroText;
  bool showIntroText = false, countdownSet = false, finished = false;
};

class FinishRoot : public Component {
 public:
  static Ref<FinishRoot> Create(ui::Node parent);
  void StartFinishAnimation();
  bool Finished() const { return finished; }

  void Start() override;
  void Update() override;

 private:
  Ref<Object> finishText;
  bool finished = false;
};

}  // namespace dravik
