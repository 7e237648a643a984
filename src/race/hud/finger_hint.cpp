/*
 * Plays the finger hint's gestures and its fade. A new gesture fires a trigger, which stores a
 * name and the real time; Animate works the pose out from these two in LateUpdate, so no motion is
 * carried from frame to frame. Going to Hidden fires nothing and starts a countdown that
 * LateUpdate turns into alpha, while the last gesture plays on until the hand is gone. Show and
 * SetCorrect clear the fast fade, so SetFastFade has to come after them.
 */
#include "race/hud/finger_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {
namespace {

using Mode = FtueFingerUI::FingerMode;

// What the caption under the hand says for a gesture.
std::string_view CaptionOf(Mode mode) {
  switch (mode) {
    case Mode::Up: return "FINGER_HINT_UP";
    case Mode::Down: return "FINGER_HINT_DOWN";
    case Mode::Tap: return "FINGER_HINT_TAP";
    case Mode::DoubleTap:
    case Mode::DoubleTapSlow: return "FINGER_HINT_DOUBLE_TAP";
    case Mode::Swipe: return "FINGER_HINT_SWIPE_LEFT";
    case Mode::SwipeRight: return "FINGER_HINT_SWIPE_RIGHT";
    case Mode::Drag: return "FINGER_HINT_DRAG";
    default: return "";
  }
}

// A press pulse: 1 at rest, dipping to 0 over a press at `at` seconds into the cycle.
float Press(float t, float at, float length) {
  // The value is 0 outside the press and peaks at 1 halfway through: with a start of 0.2 and a
  // length of 0.3, t = 0.35 gives u = 0.5 and sin(pi/2) = 1.
  float u = (t - at) / length;
  return u < 0 || u > 1 ? 0.0f : std::sin(u * 3.14159265f);
}

}  // namespace

std::string_view FtueFingerUI::TriggerOf(FingerMode mode) {
  switch (mode) {
    case Mode::Up: return "Up";
    case Mode::Down: return "Down";
    case Mode::Tap: return "Tap";
    case Mode::DoubleTap: return "DoubleTap";
    case Mode::Swipe: return "Swipe";
    case Mode::SwipeRight: return "SwipeRight";
    case Mode::Drag: return "Drag";
    case Mode::DoubleTapSlow: return "DoubleTapSlow";
    default: return "";
  }
}

void FtueFingerUI::Show(FingerMode mode) {
  if (hand && !hand->ActiveSelf()) hand->SetActive(true);
  SetFingerAnimation(mode);
  correct = false;
  fastFade = false;
}

void FtueFingerUI::SetFingerAnimation(FingerMode mode) {
  if (mode == currentFingerMode) return;
  currentFingerMode = mode;
  if (mode == Mode::Undefined || mode == Mode::Hidden) {
    hideTime = HIDE_DURATION;
    return;
  }
  SetHandAlpha(1);
  Fire(TriggerOf(mode));
  if (label) {
    if (auto localized = label->Owner().Get<TextLocalized>()) localized->SetTag(std::string(CaptionOf(mode)));
  }
}

void FtueFingerUI::SetCorrect(bool value) {
  correct = value;
  if (value) Fire("Correct");
  fastFade = false;
}

// The name is kept as a view, not copied, so its text has to outlive the hint; the callers here
// pass string literals.
void FtueFingerUI::Fire(std::string_view trigger) {
  lastTrigger = trigger;
  ++triggerCount;
  triggerTime = Time::Realtime();
}

float FtueFingerUI::HandAlpha() const { return group ? group->alpha : 0; }

void FtueFingerUI::SetHandAlpha(float alpha) {
  if (group) group->alpha = alpha;
}

void FtueFingerUI::LateUpdate() {
  if (currentFingerMode == Mode::Hidden && hideTime > 0) {
    SetHandAlpha(std::clamp(hideTime, 0.0f, 1.0f));
    // hideTime starts at 1 and serves directly as alpha; with the fast fade it runs down three
    // times as quickly, in a third of a second.
    hideTime -= Time::UnscaledDelta() * (fastFade ? 3.0f : 1.0f);
    if (hideTime <= 0) {
      SetHandAlpha(0);
      // Back to the resting pose.
      lastTrigger = {};
    }
  }
  Animate();
}

// The gesture's motion, on real time from the trigger: the hand presses, lifts, slides or holds.
void FtueFingerUI::Animate() {
  if (!finger || !ring) return;
  float t = static_cast<float>(Time::Realtime() - triggerTime);
  float cycle = 1.2f;
  float press = 0, slide = 0;
  bool ringOn = false;
  if (lastTrigger == "Tap") {
    press = Press(std::fmod(t, cycle), 0.2f, 0.3f);
  } else if (lastTrigger == "DoubleTap" || lastTrigger == "DoubleTapSlow") {
    // The second press starts one gap after the first, at 0.42 s or, when slow, 0.65 s. The cycle
    // grows by the same gap, so the rest after it keeps its length.
    float gap = lastTrigger == "DoubleTap" ? 0.22f : 0.45f;
    float u = std::fmod(t, cycle + gap);
    press = std::max(Press(u, 0.2f, 0.18f), Press(u, 0.2f + gap, 0.18f));
  } else if (lastTrigger == "Swipe" || lastTrigger == "SwipeRight") {
    // The slide takes 0.7 s of each 1.2 s cycle and eases at both ends: 0.35 s in, u = 0.5 and the
    // hand is 140 units out. It then waits at 280, unpressed, until the cycle restarts.
    float u = std::clamp(std::fmod(t, cycle) / 0.7f, 0.0f, 1.0f);
    slide = (lastTrigger == "Swipe" ? -1.0f : 1.0f) * (u * u * (3 - 2 * u)) * 280;
    press = u > 0 && u < 1 ? 0.6f : 0;
  } else if (lastTrigger == "Drag") {
    slide = std::sin(t * 2.2f) * 220;
    press = 0.6f;
  } else if (lastTrigger == "Down") {
    press = std::min(t / 0.25f, 1.0f);
    ringOn = true;
  } else if (lastTrigger == "Up") {
    press = std::max(1 - t / 0.25f, 0.0f);
  }
  ringOn = ringOn || press > 0.5f;
  finger->SetLocalScale(Vec3(1 - 0.18f * press));
  if (auto rect = finger->Get<ui::Rect>()) rect->SetAnchoredPosition(restPosition + Vec2(slide, -30 * press));
  ring->SetActive(ringOn);
  if (auto rect = ring->Get<ui::Rect>()) rect->SetAnchoredPosition(Vec2(slide, 45));
  if (correctMark) correctMark->SetActive(correct && t < 1.2f && lastTrigger == "Correct");
}

}  // namespace dravik
