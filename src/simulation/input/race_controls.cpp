/*
 * Turns the first touch on the screen into touch-down, held, touch-up and swipe calls for the
 * registered listeners. Update compares this frame's press with the last one and keeps a window of
 * sideways movement from which swipes are read. A swipe is sent before the frame's other event,
 * and the time stamps are written only after the listeners have run. The static helpers work on
 * the current instance and fall back to harmless answers without one; the joystick's parts move
 * only when a caller asks.
 */
#include "simulation/input/race_controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace dravik {

// A second registration is ignored, so a listener gets each event once. Without an instance the
// call has no effect, so the controls must exist first. The list holds plain pointers: a listener
// has to unregister before it is destroyed.
void RaceControls::Register(ControlListener* listener) {
  auto self = Instance();
  if (!self || !listener) return;
  if (std::find(self->listeners.begin(), self->listeners.end(), listener) == self->listeners.end())
    self->listeners.push_back(listener);
}

void RaceControls::Unregister(ControlListener* listener) {
  if (auto self = Instance()) std::erase(self->listeners, listener);
}

// A stamp of 0 means "has not happened yet" and reads as infinitely long ago, so a test such as
// "longer than half a second ago" passes before the first event.
double RaceControls::Since(double stamp) {
  return stamp == 0 ? std::numeric_limits<double>::infinity() : Time::Realtime() - stamp;
}

double RaceControls::TimeSinceLastTouchDown() {
  auto self = Instance();
  return self ? Since(self->lastTouchDown) : std::numeric_limits<double>::infinity();
}

double RaceControls::TimeSinceLastTouchUp() {
  auto self = Instance();
  return self ? Since(self->lastTouchUp) : std::numeric_limits<double>::infinity();
}

double RaceControls::TimeSinceLastSwipe() {
  auto self = Instance();
  return self ? Since(self->lastSwipe) : std::numeric_limits<double>::infinity();
}

float RaceControls::GetDpadPixels() {
  // A screen that reports no density reads as an ordinary phone's.
  float dpi = Input::Exists() && Input::Get().Dpi() > 0 ? Input::Get().Dpi() : 160;
  // 1.25 inches in whole pixels: 160 dpi gives 200, and 401 dpi gives 501 (501.25 rounded down).
  return std::floor(dpi * 1.25f);
}

// Only hits on images, buttons and scroll views count. A graphic of another type, such as a plain
// label, lets the touch through to the car.
bool RaceControls::IsPositionOnUIElement(Vec2 position) {
  if (!ui::UiSystem::Exists()) return false;
  for (const auto& hit : ui::UiSystem::Get().RaycastAll(position)) {
    if (!hit.graphic) continue;
    const Object& object = hit.graphic->Owner();
    if (dynamic_cast<const ui::Image*>(hit.graphic.Get()) || dynamic_cast<const ui::RawImage*>(hit.graphic.Get()) ||
        dynamic_cast<const ui::BlurredImage*>(hit.graphic.Get()) || object.Get<ui::Button>() ||
        object.Get<ui::ScrollView>())
      return true;
  }
  return false;
}

void RaceControls::SetJoystick(Joystick parts) {
  joystick = parts;
  if (joystick.root) joystick.root->Owner().SetActive(false);
}

void RaceControls::ShowJoystick(Vec2 screenPoint) {
  auto self = Instance();
  if (!self) return;
  const Joystick& j = self->joystick;
  if (!j.canvas || !j.root) return;
  // The root's anchor is the canvas's bottom middle: offsets are taken from there.
  if (auto local = j.canvas->ScreenToLocal(screenPoint)) {
    ui::Rectangle area = j.canvas->LocalRect();
    // For a canvas whose local area runs from −540 to 540 and from −960 to 960, a touch at local
    // (100, −700) gives an offset of (100, 260). If the point cannot be converted, the joystick
    // appears where it last was.
    j.root->SetAnchoredPosition({local->x - area.Center().x, local->y - area.min.y});
  }
  j.root->Owner().SetActive(true);
  SetJoystickFill(0);
}

// The sign picks the side: −0.4 fills the left bar to 0.4, empties the right one and moves the
// knob 0.4 of its travel to the left.
void RaceControls::SetJoystickFill(float value) {
  auto self = Instance();
  if (!self) return;
  const Joystick& j = self->joystick;
  if (j.leftFill) j.leftFill->SetFillAmount(value < 0 ? std::abs(value) : 0);
  if (j.rightFill) j.rightFill->SetFillAmount(std::max(value, 0.0f));
  if (j.knob) j.knob->SetAnchoredPosition({Clamp(value, -1.0f, 1.0f) * j.knobTravel, 0});
}

void RaceControls::HideJoystick() {
  auto self = Instance();
  if (self && self->joystick.root) self->joystick.root->Owner().SetActive(false);
}

// The curve sees only the magnitude, capped at 1, and the sign is put back afterwards, so left and
// right respond alike. Without an instance the response is linear.
float RaceControls::GetJoystickResponse(float value) {
  float magnitude = std::min(std::abs(value), 1.0f);
  auto self = Instance();
  float response = self ? self->joystickResponse.Evaluate(magnitude) : magnitude;
  return value >= 0 ? response : -response;
}

template <class F>
void RaceControls::Dispatch(F call) {
  // A listener may unregister itself (or another) while it is called: walk by index over the live list.
  for (size_t i = 0; i < listeners.size(); ++i) call(*listeners[i]);
}

void RaceControls::Update() {
  // While this returns early the press state stays frozen, and the next full pass compares against
  // the last frame that was handled. An unset raceLoaded does not hold input back.
  if (listeners.empty() || !Input::Exists() || (raceLoaded && !raceLoaded())) return;
  const Input& input = Input::Get();
  double now = Time::Realtime();
  const Touch* primary = input.Touches().empty() ? nullptr : &input.Touches().front();
  // With no touch left, the pointer's position stands in, so the touch-up still has a point to
  // report.
  Vec2 p = primary ? primary->position : input.PointerPosition();
  // The interface test is repeated each frame: a finger that slides onto a button ends its press
  // with a touch-up, and sliding off again starts a new one.
  bool pressed = primary && primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled &&
                 !IsPositionOnUIElement(p);
  bool was = controlDown;
  controlDown = pressed;

  // Also runs in the frame of release, so the finger's last movement can still complete a swipe.
  if (was || pressed) {
    if (lastX) {
      dx.Add(p.x - *lastX);
      float sum = 0;
      for (size_t i = 0; i < dx.Length(); ++i) sum += dx[i];
      float average = sum / static_cast<float>(dx.Length());
      float pad = GetDpadPixels();
      // The sum is net travel, so +30 and −30 pixels cancel out. With a 200 pixel pad the average
      // must also exceed 0.02 pixels a sample. The window is not emptied by a swipe; the time
      // limit is what spaces out repeats.
      if (std::abs(average) > pad * 0.0001f && std::abs(sum) > std::floor(pad * DPAD_SWIPE_THRESHOLD) &&
          Since(lastSwipe) > SWIPE_SENSITIVTY) {
        int direction = sum < 0 ? -1 : 1;
        Dispatch([&](ControlListener& l) { l.OnSwipe(p, direction); });
        lastSwipe = now;
      }
    }
    lastX = p.x;
  }
  if (pressed) {
    if (was) {
      Vec2 delta = p - lastPosition;
      Dispatch([&](ControlListener& l) { l.OnTouchHeld(p, delta); });
    } else {
      Dispatch([&](ControlListener& l) { l.OnTouchDown(p); });
      // Written after the calls, so a listener asking for the time since the last touch-down gets
      // the previous one, as a double tap test needs.
      lastTouchDown = now;
    }
    lastPosition = p;
  } else {
    if (was) {
      // Has to come after the swipe step, which has just stored this frame's position. Otherwise
      // the next press would count the jump between the two touches as movement.
      lastX.reset();
      Dispatch([&](ControlListener& l) { l.OnTouchUp(p); });
      lastTouchUp = now;
    }
    dx.Clear();
  }
}

}  // namespace dravik
