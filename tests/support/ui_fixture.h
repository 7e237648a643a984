// A world with input and the canvas system, a root overlay canvas on a 1080 x 1920 screen, and touches
// fed as a finger would make them.
#pragma once

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "support/world_fixture.h"

namespace dravik::testing {

class UiTest : public WorldTest {
 protected:
  UiTest() {
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    root = Object::Create("Canvas");
    canvas = root->Add<ui::Canvas>();
    root->Add<ui::Raycaster>();
  }
  ~UiTest() override {
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }

  // A node with a raycast image, at a centre point and size in canvas units (bottom-left anchors).
  Ref<Object> Box(const std::string& name, Ref<Object> parent, Vec2 centre, Vec2 size) {
    auto o = Object::Create(name, parent);
    auto r = o->Add<ui::Rect>();
    r->SetAnchors(Vec2(0), Vec2(0));
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(centre);
    o->Add<ui::Image>();
    return o;
  }

  void Feed(InputEventKind kind, Vec2 at, int finger = 0) {
    time += 0.016;
    input.Feed({.kind = kind, .finger = finger, .position = at, .time = time});
  }
  void Down(Vec2 at, int finger = 0) {
    Feed(InputEventKind::FingerDown, at, finger);
    Step();
  }
  void Move(Vec2 at, int finger = 0) {
    Feed(InputEventKind::FingerMove, at, finger);
    Step();
  }
  void Up(Vec2 at, int finger = 0) {
    Feed(InputEventKind::FingerUp, at, finger);
    Step();
  }
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
  }
  // A drag in even steps, one frame each.
  void Drag(Vec2 from, Vec2 to, int steps = 6) {
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Up(to);
  }
  void Key(dravik::Key key) {
    input.Feed({.kind = InputEventKind::KeyDown, .key = key});
    input.Feed({.kind = InputEventKind::KeyUp, .key = key});
  }
  void Type(std::string text) { input.Feed({.kind = InputEventKind::Text, .text = std::move(text)}); }

  Input input;
  ui::UiSystem ui;
  Ref<Object> root;
  Ref<ui::Canvas> canvas;
  double time = 0;
};

}  // namespace dravik::testing
