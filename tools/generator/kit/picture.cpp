/*
 * Draws pictures by measuring, for each pixel centre, the signed distance to a shape's edge,
 * turning it into coverage and blending the colour over what is there. The fill functions for
 * shapes differ just in their distance formula and share one pixel loop. The icons start from a
 * clear square and stack shapes, so the order of calls decides what stays visible. WritePng
 * encodes the finished picture in memory and then stores it.
 */
#include "tools/generator/kit/picture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {
namespace {

// Coverage of a pixel from a signed distance (negative inside), over about one pixel.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// `distance` takes a point in pixels and must return pixels, or the soft edge gets the wrong
// width. A pixel centre 0.2 inside gets coverage 0.7; one 0.5 or more outside is left untouched.
// The whole image is visited, whatever the size of the shape.
template <class F>
void FillByDistance(Image& image, F distance, Color color) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      float c = Coverage(distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
      if (c > 0) Blend(image, x, y, color, c);
    }
  }
}

}  // namespace

void Blend(Image& image, int x, int y, Color color, float coverage) {
  Color under = image.GetPixel(x, y);
  float a = color.a * coverage;
  // Colours are stored without alpha multiplied in, so the mix is divided by the resulting alpha.
  // Half coverage of an opaque colour over a clear pixel gives alpha 0.5 and the full colour, not
  // a darkened edge. If both are clear there is nothing to divide by, and the pixel is left alone.
  float outA = a + under.a * (1 - a);
  if (outA <= 0) return;
  auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / outA; };
  image.SetPixel(x, y, {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), outA});
}

void FillGradient(Image& image, Color bottom, Color top) {
  for (int y = 0; y < image.height; ++y) {
    // A picture one row high takes the bottom colour, which avoids 0 / 0.
    Color c = Lerp(bottom, top, image.height > 1 ? static_cast<float>(y) / static_cast<float>(image.height - 1) : 0);
    for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, c);
  }
}

void FillRoundedRect(Image& image, glm::vec2 min, glm::vec2 max, float radius, Color color) {
  glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  FillByDistance(
      image,
      [&](glm::vec2 p) {
        // Distance to a rectangle shrunk by the radius, less the radius. With half size (50, 30),
        // radius 10 and a point 55 right of the centre, q is (15, -20) and the result 15 - 10 = 5
        // outside. The min term counts inside, where the length is 0: the centre gives -20 - 10 =
        // -30. The radius should not exceed the smaller half size.
        glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      },
      color);
}

void FillCircle(Image& image, glm::vec2 centre, float radius, Color color) {
  FillByDistance(image, [&](glm::vec2 p) { return glm::length(p - centre) - radius; }, color);
}

// `radius` is the middle of the band, which reaches half the thickness to either side.
void FillRing(Image& image, glm::vec2 centre, float radius, float thickness, Color color) {
  FillByDistance(image, [&](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness / 2; }, color);
}

void FillPolygon(Image& image, std::span<const glm::vec2> points, Color color) {
  FillByDistance(
      image,
      [&](glm::vec2 p) {
        float d = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included. With no points
        // the loop does not run and the huge distance draws nothing.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          glm::vec2 a = points[j], b = points[i], e = b - a;
          // The nearest point of the edge to p, clamped so that beyond an end the end itself
          // counts.
          float t = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
          d = std::min(d, glm::length(p - a - e * t));
          // Counts edges crossed by a ray towards +x; an odd number means inside. The strict
          // comparison on both ends counts a shared corner once and skips level edges, so the
          // division never meets a zero height.
          if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * e.x) inside = !inside;
        }
        return inside ? -d : d;
      },
      color);
}

void AddNoise(Image& image, float amount, uint64_t seed) {
  KitRandom rng(seed);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Color c = image.GetPixel(x, y);
      // One draw serves the three channels, so grain changes brightness rather than tint. Draws
      // follow the pixels row by row, so the same seed gives another pattern at another width.
      float f = 1 + rng.Range(-amount, amount);
      image.SetPixel(x, y, {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a});
    }
  }
}

Image CoinIcon(int size) {
  Image img(size, size);
  img.Fill(Color::Clear());
  float s = static_cast<float>(size);
  glm::vec2 c(s / 2);
  // Shifted down by 0.03 of the size and then mostly covered by the face, so just a crescent shows
  // at the bottom.
  FillCircle(img, c + glm::vec2(0, -s * 0.03f), s * 0.44f, Color::Rgb(0xA86A08));  // the rim's depth
  FillCircle(img, c, s * 0.44f, Color::Rgb(0xF5B820));
  FillRing(img, c, s * 0.33f, s * 0.05f, Color::Rgb(0xFFD75A));
  // A bold "C"-like mark: a thick ring with a gap on the right.
  FillRing(img, c, s * 0.17f, s * 0.09f, Color::Rgb(0xB8800E));
  // The gap is painted in the face's colour, as blending a clear colour would change nothing. It
  // has to come after the ring it cuts.
  FillRoundedRect(img, c + glm::vec2(s * 0.06f, -s * 0.07f), c + glm::vec2(s * 0.3f, s * 0.07f), 0,
                  Color::Rgb(0xF5B820));
  return img;
}

Image FuelIcon(int size) {
  Image img(size, size);
  img.Fill(Color::Clear());
  float s = static_cast<float>(size);
  Color red = Color::Rgb(0xE8412C), dark = Color::Rgb(0x9E2417);
  // A jerrycan: body, handle, spout and an embossed cross.
  FillRoundedRect(img, {s * 0.18f, s * 0.08f}, {s * 0.8f, s * 0.78f}, s * 0.1f, red);
  FillRoundedRect(img, {s * 0.3f, s * 0.76f}, {s * 0.62f, s * 0.9f}, s * 0.05f, dark);
  const glm::vec2 spout[] = {
      {s * 0.66f, s * 0.74f}, {s * 0.78f, s * 0.94f}, {s * 0.86f, s * 0.9f}, {s * 0.78f, s * 0.7f}};
  FillPolygon(img, spout, dark);
  // Two slanted bars, mirror images about x = 0.49, the middle of the body.
  const glm::vec2 a[] = {{s * 0.3f, s * 0.22f}, {s * 0.36f, s * 0.18f}, {s * 0.68f, s * 0.6f}, {s * 0.62f, s * 0.64f}};
  const glm::vec2 b[] = {{s * 0.62f, s * 0.18f}, {s * 0.68f, s * 0.22f}, {s * 0.36f, s * 0.64f}, {s * 0.3f, s * 0.6f}};
  FillPolygon(img, a, dark);
  FillPolygon(img, b, dark);
  return img;
}

Image GemIcon(int size) {
  Image img(size, size);
  img.Fill(Color::Clear());
  float s = static_cast<float>(size);
  // A cut gem: a crown over a pavilion, each in facets of two shades.
  glm::vec2 top0(s * 0.3f, s * 0.8f), top1(s * 0.7f, s * 0.8f), girdle0(s * 0.1f, s * 0.58f),
      girdle1(s * 0.9f, s * 0.58f), bottom(s * 0.5f, s * 0.08f), mid(s * 0.5f, s * 0.58f);
  // Neighbouring facets reuse the same named corners, so moving one point keeps their edges
  // together.
  const glm::vec2 crownL[] = {top0, mid, girdle0};
  const glm::vec2 crownM[] = {top0, top1, mid};
  const glm::vec2 crownR[] = {top1, girdle1, mid};
  const glm::vec2 pavL[] = {girdle0, mid, bottom};
  const glm::vec2 pavR[] = {mid, girdle1, bottom};
  FillPolygon(img, crownL, Color::Rgb(0x7FE3FF));
  FillPolygon(img, crownM, Color::Rgb(0xB8F1FF));
  FillPolygon(img, crownR, Color::Rgb(0x4CC8F0));
  FillPolygon(img, pavL, Color::Rgb(0x2AA5D8));
  FillPolygon(img, pavR, Color::Rgb(0x1577B0));
  return img;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
  // The row size and the encoder call below both count on four bytes a pixel.
  if (image.format != PixelFormat::Rgba8 || image.Empty())
    throw std::runtime_error("only RGBA pictures: " + path.string());
  // PNG rows run top down; the Image's run bottom up.
  std::vector<uint8_t> flipped(image.pixels.size());
  size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // Row 0 of a picture 3 high goes to row 2.
    std::copy_n(image.pixels.begin() + static_cast<long>(static_cast<size_t>(y) * row), row,
                flipped.begin() + static_cast<long>(static_cast<size_t>(image.height - 1 - y) * row));
  }
  std::vector<uint8_t> png;
  // The encoder hands over its output through this callback, which appends to the vector passed as
  // context, so it works whether the bytes come in one piece or several.
  auto sink = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(sink, &png, image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
    throw std::runtime_error("cannot encode " + path.string());
  }
  std::filesystem::create_directories(path.parent_path());
  // The old file is truncated here, after encoding has succeeded, so a failed encode leaves it as
  // it was.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Also catches a file that did not open, since writing to such a stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace dravik::kit
