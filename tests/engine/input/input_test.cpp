/*
 * Feeds hand-made events to Input and checks the state it shows frame by frame. Each test queues
 * events with Feed, calls BeginFrame to turn them into the new frame's touches, keys, text and
 * wheel, and then reads the result. Phases and counts belong to one frame, while held keys and the
 * pointer position carry over.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The defaults suit tests with one finger that do not look at timing.
InputEvent Finger(InputEventKind kind, Vec2 p, double time = 0, int finger = 0) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = p;
  e.time = time;
  return e;
}
InputEvent KeyEvent(InputEventKind kind, Key k) {
  InputEvent e;
  e.kind = kind;
  e.key = k;
  return e;
}

TEST(Input, TouchGoesThroughItsPhasesWithDeltasAndKeepsThePointer) {
  Input input;
  input.Feed(Finger(InputEventKind::FingerDown, {10, 20}, 1.0));
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(input.PointerHeld());

  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);

  input.Feed(Finger(InputEventKind::FingerMove, {15, 20}, 1.1));
  input.Feed(Finger(InputEventKind::FingerMove, {18, 24}, 1.2));
  input.BeginFrame();
  // The reference points into the input's own list, so it is read before the next BeginFrame.
  const Touch& t = input.Touches()[0];
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // Both moves are summed: from (10, 20) to (18, 24) is (8, 4). The time is the last step alone,
  // 1.2 - 1.1 = 0.1.
  EXPECT_EQ(t.delta, Vec2(8, 4));
  EXPECT_NEAR(t.deltaTime, 0.1f, 1e-5);
  EXPECT_EQ(t.pressPosition, Vec2(10, 20));

  // No move leads up to this point, so the release itself must carry the pointer to (30, 40). The
  // ended touch stays listed for this frame, though the pointer no longer counts as held.
  input.Feed(Finger(InputEventKind::FingerUp, {30, 40}, 1.3));
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vec2(30, 40));

  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.PointerPosition(), Vec2(30, 40));  // kept until the next press
}

TEST(Input, ATapWithinOneFrameIsSeenAsPressThenRelease) {
  Input input;
  input.Feed(Finger(InputEventKind::FingerDown, {5, 5}));
  // The release waits for the next frame, otherwise code that polls once a frame would miss the
  // tap.
  input.Feed(Finger(InputEventKind::FingerUp, {5, 5}));
  input.Feed(Finger(InputEventKind::FingerDown, {50, 50}, 0, 1));  // another finger is not held back
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  input.BeginFrame();
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
  input.Feed(Finger(InputEventKind::FingerCancel, {50, 50}, 0, 1));
  input.BeginFrame();
  // Finger 0 showed Ended in the frame before, so it is gone now and the lookup gives null.
  EXPECT_EQ(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Canceled);
}

TEST(Input, KeysTextBackspacesAndWheelLastOneFrame) {
  Input input;
  input.Feed(KeyEvent(InputEventKind::KeyDown, Key::Back));
  input.Feed(KeyEvent(InputEventKind::KeyDown, Key::Backspace));
  input.Feed(KeyEvent(InputEventKind::KeyDown, Key::Backspace));  // key repeat
  InputEvent text;
  text.kind = InputEventKind::Text;
  text.text = "h\xC3\xA9";
  input.Feed(text);
  InputEvent wheel;
  wheel.kind = InputEventKind::Wheel;
  wheel.delta = {0, 2};
  input.Feed(wheel);
  input.BeginFrame();
  EXPECT_TRUE(input.BackPressed());
  EXPECT_TRUE(input.KeyHeld(Key::Back));
  EXPECT_EQ(input.Backspaces(), 2);
  EXPECT_EQ(input.TypedText(), "h\xC3\xA9");
  EXPECT_EQ(input.WheelDelta(), Vec2(0, 2));

  input.Feed(KeyEvent(InputEventKind::KeyUp, Key::Back));
  input.BeginFrame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_FALSE(input.KeyHeld(Key::Back));
  // Backspace got no KeyUp, so it is still held, while its press count starts again from zero.
  EXPECT_TRUE(input.KeyHeld(Key::Backspace));
  EXPECT_EQ(input.Backspaces(), 0);
  EXPECT_EQ(input.TypedText(), "");
  EXPECT_EQ(input.WheelDelta(), Vec2(0));
}

}  // namespace
}  // namespace dravik
