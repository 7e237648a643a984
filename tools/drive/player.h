// Plays a script against the running game through the input path of a real finger, one frame at a
// time on a virtual clock that stands still while an HTTP exchange is in flight (or, at the wall clock's
// pace, runs on as a live room's does). After every frame it
// checks that no exception was caught and that no missing text ("NF: ", "NL: ") is on screen.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "tools/drive/script.h"
#include "engine/core/random.h"
#include "engine/input/input_event.h"

namespace dravik::drive {

inline constexpr double FRAME_SECONDS = 1.0 / 60;
inline constexpr double WAIT_LIMIT = 180;  // game seconds before a wait fails
inline constexpr double DEAD_END_SECONDS = 120;  // game seconds on one screen that no touch can leave

class Player {
 public:
  // Starts the game (with its first scene opening) at once and again at each restart.
  using StartGame = std::function<std::unique_ptr<GameHost>()>;
  // realTime: each frame waits for the wall clock to reach the game's, as in a live room.
  Player(StartGame startGame, ManualClock& clock, uint64_t seed, bool realTime = false);
  // Runs the script; on a failed step prints "SCRIPT:LINE: COMMAND: why" and returns 1.
  int Run(const Script& script);

 private:
  void Step(const Command& c);
  // Whether one of the pages in `ids` (separated by '|') is on top: the top of the stack, or the
  // current main tab beneath an empty one.
  bool PageShowing(std::string_view ids) const;
  // A text with this key or these words that a player can read: in the window, under nothing else.
  bool TextShowing(const std::string& key) const;
  // Why the text with this key, if any is drawn, can't be read; empty when it can or none is drawn.
  std::string WhyTextHidden(const std::string& key) const;
  // One frame, then the checks.
  void Frame();
  void Frames(int count);
  // Runs frames until done() holds; false after `limit` game seconds.
  bool WaitUntil(const std::function<bool()>& done, double limit = WAIT_LIMIT);
  void Touch(InputEventKind kind, Vec2 pixels);
  void PressKey(Key key);
  Vec2 Pixels(float x, float y) const;
  void Tap(const std::string& name);
  void Monkey(int count);
  // One random action of the monkey.
  void MonkeyAction();
  // Throws when the screen has been a dead end for DEAD_END_SECONDS: the same scene and pages, with
  // no control that a touch reaches.
  void CheckDeadEnd();
  // Arms the local server with a random fault for the next call, about one call in faultEvery.
  void MaybeInjectFault();
  // Races to the finish, or for `seconds` of racing when above 0, leaving the race running.
  void Drive(double seconds);
  // The game's picture, or with `above` > 0 the race seen straight down from that many metres over
  // the car the race camera follows (its forward pointing up the picture).
  void Shot(const std::string& file, double above);
  void Tree();
  // Prints the memory in use: the heap's live bytes and the resident set.
  void Memory();
  // The local server's record of what it was sent.
  void Requests(const std::string& prefix);
  void Restart();

  StartGame startGame;
  std::unique_ptr<GameHost> game;
  ManualClock& clock;
  Random random;
  int exceptionsBefore = 0;
  Vec2 finger{0};
  bool fingerDown = false;
  bool realTime = false;
  double gameSeconds = 0;  // the virtual time played, for the wall-clock pace
  std::chrono::steady_clock::time_point wallStart;
  int faultEvery = 0;  // 0: the server answers as it would
  std::string lastScreen;
  double lastScreenSince = 0;
};

}  // namespace dravik::drive
