// The tutorial's finger hint: a hand on the HUD that shows which gesture to make while the race runs in
// slow motion, confirms it when the player has made it and fades out when normal speed is back. The
// fade runs on real time, so it keeps its pace in slow motion and during a pause.
#pragma once

#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace dravik {

class FtueFingerUI : public Component {
 public:
  static constexpr float HIDE_DURATION = 1.0f;  // seconds of real time

  enum class FingerMode { Undefined = 0, Hidden = 1, Up = 2, Down = 3, Tap = 4, DoubleTap = 5, Swipe = 6, SwipeRight = 7, Drag = 8, DoubleTapSlow = 9 };

  // The animation trigger a mode fires; empty for Undefined and Hidden.
  static std::string_view TriggerOf(FingerMode mode);

  static Ref<FtueFingerUI> Create(ui::Node parent);

  void Show(FingerMode mode);
  void SetFingerAnimation(FingerMode mode);
  void SetCorrect(bool value);
  void SetFastFade(bool value) { fastFade = value; }

  FingerMode CurrentMode() const { return currentFingerMode; }
  bool Correct() const { return correct; }
  bool FastFade() const { return fastFade; }
  float HandAlpha() const;
  // The trigger last fired ("Correct" included) and how many have been fired.
  std::string_view LastTrigger() const { return lastTrigger; }
  int TriggerCount() const { return triggerCount; }

  void LateUpdate() override;

 private:
  void Fire(std::string_view trigger);
  void SetHandAlpha(float alpha);
  void Animate();

  bool correct = false, fastFade = false;
  float hideTime = 0;
  FingerMode currentFingerMode = FingerMode::Undefined;
  std::string_view lastTrigger;
  int triggerCount = 0;
  double triggerTime = 0;  // real seconds when the last trigger fired

  Ref<Object> hand;           // the hand's object, inactive until the first Show
  Ref<ui::CanvasGroup> group;  // its alpha
  Ref<Object> finger, ring, correctMark;
  Ref<ui::Text> label;
  Vec2 restPosition{0};
};

}  // namespace dravik
