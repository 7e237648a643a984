// Three dots that light up one after another: the busy sign of loading screens and the video player.
#pragma once

#include <string>

#include "engine/ui/node.h"

namespace dravik {

// A centred row of dots of the given size, under parent.
ui::Node LoadingSpinner(ui::Node parent, std::string name, float dotSize = 28);

}  // namespace dravik
