// The driver's moves: a state machine over the seated rig's bones (paths from the rig's root), with
// steering to either side scrubbed by the car's turn, the gear-tab idle, the matchmaking look-around
// and the podium poses. Frame 0 of "turn_left" is the neutral seated pose.
#pragma once

#include <memory>

#include "engine/animation/animator_controller.h"

namespace dravik {

std::shared_ptr<const AnimatorController> DriverAnimations();

}  // namespace dravik
