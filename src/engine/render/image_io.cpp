/*
 * Converts between encoded picture files and bottom-up images, flipping the rows in both
 * directions. Loading a texture goes through reading the file, decoding and wrapping the image,
 * and any failure on the way is thrown. Writing reports failure by its result instead.
 */
#include "engine/render/image_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {

Image DecodeImage(std::span<const uint8_t> bytes, std::string_view name) {
  if (bytes.empty()) throw PictureError(fmt::format("picture '{}' is empty", name));
  int w = 0, h = 0, channels = 0;
  // STBI_rgb_alpha forces four channels whatever the file holds, which is why a row below is w * 4
  // bytes.
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
  if (!data) throw PictureError(fmt::format("picture '{}' can't be decoded: {}", name, stbi_failure_reason()));
  Image image(w, h, PixelFormat::Rgba8);
  // Files store the top row first; images keep the bottom row first.
  auto row = static_cast<size_t>(w) * 4;
  // In a picture 3 high, file row 0 goes to image row 2, and row 1 stays in place.
  for (int y = 0; y < h; ++y)
    std::memcpy(image.pixels.data() + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(y) * row, row);
  stbi_image_free(data);
  return image;
}

Image LoadImageFile(const std::filesystem::path& path, std::string_view name) {
  auto text = files::Read(path);
  if (!text) throw PictureError(fmt::format("picture '{}' can't be read from {}", name, path.string()));
  // The span only views text's buffer, which lives until the decoded copy is returned.
  return DecodeImage({reinterpret_cast<const uint8_t*>(text->data()), text->size()}, name);
}

std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path, std::string_view name) {
  return std::make_shared<Texture>(LoadImageFile(path, name), std::string(name));
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  // An empty result is how the caller learns that nothing could be encoded.
  if (image.Empty() || image.format == PixelFormat::R16) return out;
  int bpp = Image::BytesPerPixel(image.format);
  auto row = static_cast<size_t>(image.width) * static_cast<size_t>(bpp);
  // Files store the top row first.
  std::vector<uint8_t> flipped(image.pixels.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(image.height - 1 - y) * row,
                image.pixels.data() + static_cast<size_t>(y) * row, row);
  // The callback may run several times, each call appending a piece. It captures nothing, as a
  // plain function pointer requires, so out travels through the context argument.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(context);
        auto* b = static_cast<uint8_t*>(data);
        o->insert(o->end(), b, b + size);
      },
      &out, image.width, image.height, bpp, flipped.data(), static_cast<int>(row));
  return out;
}

bool WritePng(const std::filesystem::path& path, const Image& image) {
  auto bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Error("Render", "can't encode a {}x{} picture as PNG for {}", image.width, image.height, path.string());
    return false;
  }
  return files::WriteAtomic(path, std::as_bytes(std::span(bytes)));
}

}  // namespace dravik
