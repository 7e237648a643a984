// Colour lookup tables for the post pass (PostSettings::lut): a strip of size squares of
// size x size pixels; red runs across each square, green up it, and blue picks the square.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace dravik {

// A table that maps each colour through grade; the identity when grade is null. Size 2..64.
std::shared_ptr<Texture> MakeColorLut(int size = 16, const std::function<Color(Color)>& grade = {});

}  // namespace dravik
