// Raw input as the window delivers it, in window pixels with the origin bottom-left (y up).
// The mouse's left button is finger 0.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace dravik {

enum class InputEventKind {
  FingerDown,
  FingerMove,
  FingerUp,
  FingerCancel,
  KeyDown,  // key holds the key; Escape is Back
  KeyUp,
  Text,   // text holds UTF-8 typed text
  Wheel,  // delta holds the scroll amount (y positive away from the user)
};

enum class Key {
  Unknown,
  Back,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Tab,
  Space,
  Shift,
  F1,
  F2,
  F3,
  F12
};

struct InputEvent {
  InputEventKind kind = InputEventKind::FingerDown;
  int finger = 0;
  Vec2 position{0};  // window pixels, y up
  Vec2 delta{0};
  double time = 0;  // real seconds
  Key key = Key::Unknown;
  std::string text;
};

}  // namespace dravik
