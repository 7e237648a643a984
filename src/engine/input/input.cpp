/*
 * Turns a queue of events into a per-frame picture of touches, keys, text and wheel. Feed only
 * stores events; BeginFrame clears last frame's state and applies them in order, so queries give
 * the same answers until the next BeginFrame. Events that would hide a press or a release from the
 * frame are held for the next one. `touches` and `lastChange` are parallel lists and must change
 * together.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/errors.h"

namespace dravik {
namespace {
// The instance created last; Get and Exists use it.
Input* current = nullptr;

bool Contains(const std::vector<Key>& keys, Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }
bool IsFingerEvent(InputEventKind k) {
  return k == InputEventKind::FingerDown || k == InputEventKind::FingerMove || k == InputEventKind::FingerUp ||
         k == InputEventKind::FingerCancel;
}
}  // namespace

Input::Input() { current = this; }

Input::~Input() {
  // An older instance must not clear a newer one's registration.
  if (current == this) current = nullptr;
}

Input& Input::Get() {
  if (!current) throw EngineError("no input system is running");
  return *current;
}

bool Input::Exists() { return current != nullptr; }

void Input::Feed(InputEvent event) { queue.push_back(std::move(event)); }

const Touch* Input::FindTouch(int finger) const {
  for (auto& t : touches)
    if (t.finger == finger) return &t;
  return nullptr;
}

// False in the frame of the release, though the touch is still listed then.
bool Input::PointerHeld() const {
  const Touch* t = FindTouch(0);
  return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::KeyPressed(Key key) const { return Contains(pressed, key); }
bool Input::KeyHeld(Key key) const { return Contains(held, key); }

void Input::BeginFrame() {
  // Touches that ended last frame go; the rest stand still until an event moves them.
  for (size_t i = touches.size(); i-- > 0;) {
    if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) {
      touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
      lastChange.erase(lastChange.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (auto& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0);
  }
  // These last one frame; `held` stays until the key's release.
  pressed.clear();
  typed.clear();
  backspaces = 0;
  wheel = Vec2(0);

  auto events = std::move(queue);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  queue.clear();
  std::vector<InputEvent> later;
  for (auto& e : events) Apply(e, later);
  // Events held back (a release in the frame of its press) reach the next frame, before newer ones.
  later.insert(later.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
  queue = std::move(later);
}

// Applies one event or puts it in `later`. A press and release arriving together take three
// frames: Began, then Ended, then gone.
void Input::Apply(const InputEvent& e, std::vector<InputEvent>& later) {
  if (IsFingerEvent(e.kind)) {
    // Once one event of a finger waits, its later events wait behind it to keep their order.
    for (auto& w : later)
      if (IsFingerEvent(w.kind) && w.finger == e.finger) {
        later.push_back(e);
        return;
      }
  }
  auto find = [&](int finger) -> std::ptrdiff_t {
    for (size_t i = 0; i < touches.size(); ++i)
      if (touches[i].finger == finger) return static_cast<std::ptrdiff_t>(i);
    return -1;
  };
  switch (e.kind) {
    case InputEventKind::FingerDown: {
      std::ptrdiff_t i = find(e.finger);
      if (i >= 0) {
        TouchPhase p = touches[static_cast<size_t>(i)].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
          later.push_back(e);  // a new press of a finger that lifted this frame
          return;
        }
        touches.erase(touches.begin() + i);  // a press without its release: start over
        lastChange.erase(lastChange.begin() + i);
      }
      Touch t;
      t.finger = e.finger;
      t.phase = TouchPhase::Began;
      t.position = t.pressPosition = e.position;
      t.downTime = e.time;
      touches.push_back(t);
      lastChange.push_back(e.time);
      if (e.finger == 0) pointer = e.position;
      break;
    }
    case InputEventKind::FingerMove:
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel: {
      std::ptrdiff_t i = find(e.finger);
      if (i < 0) {
        if (e.finger == 0) pointer = e.position;  // hovering mouse
        break;
      }
      auto& t = touches[static_cast<size_t>(i)];
      auto& last = lastChange[static_cast<size_t>(i)];
      // A touch that is over ignores further events until BeginFrame removes it.
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
      if (e.kind != InputEventKind::FingerMove && t.phase == TouchPhase::Began) {
        // The press must be seen for a frame before its release.
        later.push_back(e);
        return;
      }
      // Adds up over the frame: moves from 10 to 14 to 19 give a delta of 9. A touch moved in its
      // first frame gets the new position but stays Began.
      t.delta += e.position - t.position;
      t.position = e.position;
      t.deltaTime = static_cast<float>(e.time - last);
      last = e.time;
      if (e.kind == InputEventKind::FingerUp)
        t.phase = TouchPhase::Ended;
      else if (e.kind == InputEventKind::FingerCancel)
        t.phase = TouchPhase::Canceled;
      else if (t.phase != TouchPhase::Began)
        t.phase = TouchPhase::Moved;
      if (e.finger == 0) pointer = e.position;
      break;
    }
    case InputEventKind::KeyDown:
      // Key repeats come here too: the key counts as pressed again in that frame, is listed once,
      // and each Backspace adds to the count.
      if (!Contains(pressed, e.key)) pressed.push_back(e.key);
      if (!Contains(held, e.key)) held.push_back(e.key);
      if (e.key == Key::Backspace) ++backspaces;
      break;
    // `pressed` is left alone, so a key tapped within one frame is still seen as pressed, but not
    // as held.
    case InputEventKind::KeyUp: std::erase(held, e.key); break;
    case InputEventKind::Text: typed += e.text; break;
    case InputEventKind::Wheel: wheel += e.delta; break;
  }
}

}  // namespace dravik
