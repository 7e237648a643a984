// The panel box that the car upgrade page's three pages share, and its height by page: the Power page
// fires "Shrink", the Tuning page "Expand" (room for the parts held) and the Customize page "Full"
// (its lists alone, leaving more of the car in sight); the box eases to the new height.
#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/animator.h"

namespace dravik::upgrade {

inline constexpr float BOX_SHRUNK = 680, BOX_EXPANDED = 760, BOX_FULL = 620;  // canvas units
inline constexpr float BOX_EASE_SECONDS = 0.3f;

// Drives the preferred height of the LayoutElement on the animator's own object.
std::shared_ptr<const AnimatorController> BoxController();
// Fires one of "Shrink", "Expand" and "Full"; nothing without a box.
void FireBox(const Ref<Animator>& box, std::string_view trigger);

}  // namespace dravik::upgrade
