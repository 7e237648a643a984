// Films for the sample content and tests: RGBA frames encoded as Theora in Ogg (.ogv).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/image.h"

namespace dravik::kit {

// All frames must share one size (even width and height). Throws std::runtime_error when it can't encode.
std::vector<uint8_t> EncodeTheora(const std::vector<Image>& frames, int framesPerSecond, int serial = 1);
void WriteTheora(const std::filesystem::path& path, const std::vector<Image>& frames, int framesPerSecond);

}  // namespace dravik::kit
