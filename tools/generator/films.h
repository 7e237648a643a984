// Films of the sample content, drawn frame by frame.
#pragma once

#include <vector>

#include "engine/render/image.h"

namespace dravik::kit {

// The intro: dawn over the dunes while a buggy races across them, throwing dust, then a fade out.
std::vector<Image> IntroFilm(int width, int height, float seconds, int framesPerSecond);

}  // namespace dravik::kit
