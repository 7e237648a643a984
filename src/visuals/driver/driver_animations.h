// The driver's moves: a state machine over the seated rig's bones (paths from the rig's root), with
// steering to either side scrubbed by the car's turn, the gear-tab idle, the matchmaking look-around
// (standing, out of the car) and the podium poses. Frame 0 of "turn_left" is the neutral seated pose.
#pragma once

#include <memory>

#include "engine/animation/animator_controller.h"

namespace dravik {

// m from the feet up to the hips, whose joint is the rig's origin, of a figure standing in the
// matchmaking pose.
inline constexpr float STANDING_HIP_HEIGHT = 0.9f;

std::shared_ptr<const AnimatorController> DriverAnimations();

}  // namespace dravik
