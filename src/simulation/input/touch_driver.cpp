#include "simulation/input/touch_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "simulation/input/race_controls.h"
#include "simulation/race_host.h"

namespace dravik {

using State = CarLogic::State;

bool TouchDriver::RaceStarted() const {
  return car && car->CurrentState() >= State::Launching;
}

bool TouchDriver::RaceFinished() const {
  return !car || car->CurrentState() >= State::Finished;
}

void TouchDriver::OnEnable() { script::SetRaceDriver(Ref<script::RaceDriver>(this)); }

void TouchDriver::OnDisable() {
  if (script::GetRaceDriver().Get() == this) script::SetRaceDriver({});
}

float TouchDriver::MetresPerPixel() const {
  float k = car->IsDrifting() && car->IsInCorner() ? 8.0f : car->DragSensitivity() * 8.0f;
  return k / RaceControls::GetDpadPixels();
}

float TouchDriver::WantedLane() const {
  // Lanes are positive to the right and a Left corner is +1: its inside is a negative lane.
  return -1.5f * static_cast<float>(car->CornerTurnHere());
}

std::optional<Vec2> TouchDriver::Pixels(Vec2 pixels) const {
  Vec2 screen = Vec2(Input::Get().ScreenSize());
  return Vec2(Clamp01(pixels.x / screen.x), Clamp01(pixels.y / screen.y));
}

const CarTrack::Feature* TouchDriver::PadAhead() const {
  const CarTrack* track = car->Track();
  if (!track || track->Length() <= 0) return nullptr;
  float p = car->RelativeSplinePosition();
  float reach = PAD_LOOKAHEAD / track->Length();
  const auto& used = car->UsedBoosts();
  for (const auto& f : track->Features()) {
    if (f.kind != CarTrack::Feature::Kind::Boost || f.autoTrigger || f.splineEnd < p || f.splineStart > p + reach) continue;
    if (std::find(used.begin(), used.end(), f.boostId) == used.end()) return &f;
  }
  return nullptr;
}

void TouchDriver::StartLift(int taps) {
  gesture = Gesture::Lift;
  tapsLeft = taps;
  gestureFrames = 0;
}

std::optional<Vec2> TouchDriver::Finger() {
  if (!car || !Input::Exists() || car->CurrentState() != State::Running) {
    down = false;
    gesture = Gesture::Hold;
    return std::nullopt;
  }
  // A tutorial pause that says "let go" waits for the finger to leave the screen.
  if (auto* host = RaceHost::Current(); host && host->ShownFingerHint() == FingerHint::Up) {
    down = false;
    gesture = Gesture::Hold;
    return std::nullopt;
  }
  Vec2 screen = Vec2(Input::Get().ScreenSize());
  double now = Time::Realtime();
  auto press = [&] {
    if (!down) lastDown = now;
    down = true;
    return Pixels(finger);
  };
  if (!down && gesture == Gesture::Hold && !waitingForPad) {
    finger = {screen.x * 0.5f, screen.y * 0.3f};
    return press();
  }

  if (gesture == Gesture::Lift) {
    // Up for a frame, down for a frame, as many times as there are taps.
    if (down) {
      down = false;
      return std::nullopt;
    }
    finger = {screen.x * 0.5f, screen.y * 0.3f};
    if (--tapsLeft <= 0) gesture = Gesture::Hold;
    return press();
  }

  if (gesture == Gesture::Swipe) {
    finger.x += static_cast<float>(swipeDirection) * SWIPE_PIXELS;
    if (++gestureFrames >= SWIPE_FRAMES) gesture = Gesture::Hold;
    return press();
  }

  bool grounded = !car->Airborne();
  bool touchedLately = now - lastDown < PlayerCarLogic::DOUBLE_TAP_SENSITIVITY + 0.05;
  // A pad is taken by a touch down on it: the finger goes up before it and comes down on it. The car
  // judges its features by the place it read last step, which is the place it shows now.
  waitingForPad = false;
  if (const auto* pad = style.boostPads ? PadAhead() : nullptr) {
    float p = car->RelativeSplinePosition();
    if (pad->splineStart < p && p <= pad->splineEnd) {
      if (!down) return press();
    } else {
      waitingForPad = true;
      down = false;
      finger = {screen.x * 0.5f, screen.y * 0.3f};
      return std::nullopt;
    }
  }
  // A full tank, or what is left near the end, burns on a double tap (never right after a swipe).
  const CarData& data = car->Data();
  bool nitroReady = car->NitroLeft() >= data.maxNitro * 0.999f ||
                    (car->NitroLeft() >= data.nitroActivationLimit && car->RelativeSplinePosition() > 0.8f);
  if (style.nitro && nitroReady && grounded && !car->IsNitroing() && RaceControls::TimeSinceLastSwipe() > 0.3) {
    StartLift(2);
    return Finger();
  }
  // Into each corner with the swipe its drift asks for (toward its inside, unless the player inverted
  // the drift controls); the drift holds until the corner ends.
  int corner = car->CornerDirectionHere();
  if (style.drift && corner != 0 && grounded && !car->IsDrifting() && RaceControls::TimeSinceLastSwipe() > 0.3) {
    swipeDirection = -corner;
    float reach = static_cast<float>(swipeDirection) * SWIPE_PIXELS * SWIPE_FRAMES;
    if (finger.x + reach < screen.x * 0.05f || finger.x + reach > screen.x * 0.95f) {
      if (!touchedLately) {
        StartLift(1);
        return Finger();
      }
    } else {
      gesture = Gesture::Swipe;
      gestureFrames = 0;
      return Finger();
    }
  }

  // Otherwise drag slowly toward the wanted lane, and put the finger back in the middle when it nears an edge.
  float error = WantedLane() - car->TargetLane();
  float step = Clamp(error / MetresPerPixel(), -STEER_PIXELS, STEER_PIXELS);
  if (std::abs(error) < 0.05f) step = 0;
  if ((finger.x + step < screen.x * 0.1f || finger.x + step > screen.x * 0.9f) && !touchedLately) {
    StartLift(1);
    return Finger();
  }
  finger.x = Clamp(finger.x + step, 0, screen.x);
  return press();
}

}  // namespace dravik
