// Pictures for the sample content, drawn from primitives with soft (anti-aliased) edges, and written
// as PNG. Coordinates are pixels with y up, like the engine's Image.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"

namespace dravik::kit {

// Blends colour over the picture by a coverage of 0..1.
void Blend(Image& image, int x, int y, Color color, float coverage);
// Vertical gradient from bottom to top.
void FillGradient(Image& image, Color bottom, Color top);
void FillRoundedRect(Image& image, glm::vec2 min, glm::vec2 max, float radius, Color color);
void FillCircle(Image& image, glm::vec2 centre, float radius, Color color);
void FillRing(Image& image, glm::vec2 centre, float radius, float thickness, Color color);
// A convex or concave polygon, by the even-odd rule.
void FillPolygon(Image& image, std::span<const glm::vec2> points, Color color);
// Adds grain: each pixel's colour scaled by 1 +- amount, repeatable for a seed.
void AddNoise(Image& image, float amount, uint64_t seed);

// The game's icons, on a transparent square of `size` pixels.
Image CoinIcon(int size);
Image FuelIcon(int size);
Image GemIcon(int size);

// Throws std::runtime_error when it cannot write.
void WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace dravik::kit
