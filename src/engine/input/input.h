// Touches, keys and typed text, gathered once a frame from the window (or from a script).
// Positions are window pixels with the origin bottom-left (y up). The mouse's left button is finger 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_event.h"

namespace dravik {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};       // now
  Vec2 pressPosition{0};  // where it went down
  Vec2 delta{0};          // movement since the last frame
  float deltaTime = 0;    // real seconds since its last change
  double downTime = 0;    // real seconds at which it went down
};

class Input final : public EngineSystem {
 public:
  Input();
  ~Input() override;
  static Input& Get();
  static bool Exists();

  // Events reach the next frame's state, in order. The window and the script player call this.
  void Feed(InputEvent event);

  // This frame's touches, ended ones included for the frame in which they ended.
  const std::vector<Touch>& Touches() const { return touches; }
  const Touch* FindTouch(int finger) const;
  int TouchCount() const { return static_cast<int>(touches.size()); }
  // The first finger's position, kept after release until the next press.
  Vec2 PointerPosition() const { return pointer; }
  bool PointerHeld() const;
  bool KeyPressed(Key key) const;  // went down this frame
  bool KeyHeld(Key key) const;
  bool BackPressed() const { return KeyPressed(Key::Back); }
  const std::string& TypedText() const { return typed; }  // UTF-8 typed this frame
  int Backspaces() const { return backspaces; }
  Vec2 WheelDelta() const { return wheel; }

  // Screen metrics, set by the window.
  Vec2i ScreenSize() const { return screen; }
  void SetScreenSize(Vec2i size) { screen = size; }
  float Dpi() const { return dpi; }
  void SetDpi(float value) { dpi = value; }

  void BeginFrame() override;

 private:
  void Apply(const InputEvent& e, std::vector<InputEvent>& later);

  std::vector<InputEvent> queue;
  std::vector<double> lastChange;  // per touch, real seconds of its last change
  std::vector<Touch> touches;
  std::vector<Key> pressed;
  std::vector<Key> held;
  std::string typed;
  int backspaces = 0;
  Vec2 wheel{0};
  Vec2 pointer{0};
  Vec2i screen{1080, 1920};
  float dpi = 160;
};

}  // namespace dravik
