// The parameters of a fade to black and back, shared by the full-screen fader of scene changes and
// the in-race fader. Durations are seconds; hooks are optional.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "engine/host/application.h"
#include "toolbox/fade/fade_camera.h"

namespace dravik {

// What the full-screen fader shows while the screen is black.
enum class FadeVisual { Black = 0, Logo = 1, Image = 2 };

struct FadeArgs {
  FadeArgs() = default;
  // Both ways in the same time.
  explicit FadeArgs(float fadeSpeed) : FadeInDuration(fadeSpeed), FadeOutDuration(fadeSpeed) {}

  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  std::function<void()> OnFadeToBlack;    // the screen has become black
  std::function<void()> OnFadeFromBlack;  // the fade back begins
  std::function<Task()> OnBlackAction;    // makes a task that runs to its end while black
  std::string DebugDescription;
  float FadeInDuration = 0;
  float FadeOutDuration = 0;
  float PreDelay = 0;  // real seconds before the fade to black
  FadeVisual Visual = FadeVisual::Black;
  std::function<bool()> CustomFadeOutDelay;  // the fade back waits until this is true
  std::optional<Orientation> ScreenOrientation;  // applied at black
  // Where the plugged race camera is put, in Path state, once the screen is black; nothing without
  // a camera plugged.
  std::optional<FadeCameraView> CameraView;
  // NOLINTEND(readability-identifier-naming)
};

}  // namespace dravik
