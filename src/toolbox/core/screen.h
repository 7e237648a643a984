// The screen's orientation. The host plugs in the window's switch at start-up; until it does, a change
// is only remembered, which is all that tests and off-screen play need.
#pragma once

#include <functional>

#include "engine/host/application.h"

namespace dravik::Screen {

void PlugOrientation(std::function<void(Orientation)> apply);
// Applies the orientation when it differs from the current one.
void SetOrientation(Orientation orientation);
Orientation CurrentOrientation();

}  // namespace dravik::Screen
