// Reading PNG and JPEG pictures and writing PNG. A picture that can't be read is a PictureError
// naming what was asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace dravik {

class PictureError : public EngineError {
 public:
  using EngineError::EngineError;
};

// Decodes PNG or JPEG bytes into an Rgba8 image (bottom row first); name goes into errors.
Image DecodeImage(std::span<const uint8_t> bytes, std::string_view name);
Image LoadImageFile(const std::filesystem::path& path, std::string_view name);
std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path, std::string_view name);

// PNG bytes of an Rgba8 or R8 image.
std::vector<uint8_t> EncodePng(const Image& image);
// Writes a PNG; false (and a log line) on failure.
bool WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace dravik
