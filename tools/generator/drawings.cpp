/*
 * Turns a JSON list of shapes into a picture, painting in list order so that later shapes land on
 * earlier ones. The public entry parses the text and hands it to the overload that draws, which
 * picks a branch by each entry's shape name. Required fields are read with at(), which throws when
 * one is absent, while value() supplies the defaults of optional ones.
 */
#include "tools/generator/drawings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/generator/kit/picture.h"

namespace dravik::kit {
namespace {

using Json = nlohmann::json;

// White when the key is absent. A shape's alpha replaces whatever alpha its colour text gave, so
// in a gradient it applies to both ends.
Color ColorOf(const Json& shape, const char* key = "color") {
  auto c = Color::Parse(shape.value(key, std::string("#FFFFFF")));
  if (!c) throw std::runtime_error(std::string("bad colour in a drawing's ") + key);
  if (shape.contains("alpha")) c->a = shape["alpha"].get<float>();
  return *c;
}

}  // namespace

Image Drawing(const Json& shapes, int width, int height, uint64_t seed) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, {0, 0, 0, 0});
  // On a 200 x 100 picture unit is 100: a radius of 0.1 becomes 10 pixels, while the point (0.5,
  // 0.5) becomes (100, 50).
  float w = static_cast<float>(width), h = static_cast<float>(height), unit = std::min(w, h);
  auto point = [&](const Json& p) { return glm::vec2(p.at(0).get<float>() * w, p.at(1).get<float>() * h); };
  for (const auto& s : shapes) {
    auto kind = s.at("shape").get<std::string>();
    if (kind == "gradient") {
      Image g(width, height);
      FillGradient(g, ColorOf(s, "bottom"), ColorOf(s, "top"));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Blend(image, x, y, g.GetPixel(x, y), 1);
    } else if (kind == "rect") {
      FillRoundedRect(image, point(s.at("min")), point(s.at("max")), s.value("radius", 0.0f) * unit, ColorOf(s));
    } else if (kind == "circle") {
      FillCircle(image, point(s.at("at")), s.at("radius").get<float>() * unit, ColorOf(s));
    } else if (kind == "ring") {
      FillRing(image, point(s.at("at")), s.at("radius").get<float>() * unit, s.at("thickness").get<float>() * unit,
               ColorOf(s));
    } else if (kind == "polygon") {
      std::vector<glm::vec2> pts;
      for (auto& p : s.at("points")) pts.push_back(point(p));
      FillPolygon(image, pts, ColorOf(s));
    } else if (kind == "spokes") {
      // Thin quads from a centre outwards, evenly turned: wheel spokes, sun rays, a star.
      glm::vec2 c = point(s.at("at"));
      int n = s.at("count").get<int>();
      float r0 = s.value("inner", 0.0f) * unit, r1 = s.at("radius").get<float>() * unit, half = s.at("width").get<float>() * unit / 2;
      float turn = s.value("turn", 0.0f);
      for (int i = 0; i < n; ++i) {
        // turn counts whole turns, not radians: with 5 spokes and a turn of 0.25 the first points
        // straight up and the others follow 72 degrees apart.
        float a = 6.2831853f * (static_cast<float>(i) / static_cast<float>(n) + turn);
        glm::vec2 d(std::cos(a), std::sin(a)), side(-d.y, d.x);
        // The corners go around the quad in order, so its outline doesn't cross itself.
        glm::vec2 q[4] = {c + d * r0 - side * half, c + d * r1 - side * half, c + d * r1 + side * half, c + d * r0 + side * half};
        FillPolygon(image, q, ColorOf(s));
      }
    } else if (kind == "checker") {
      // Squares of one colour on every other cell, over the rectangle given (default: the whole picture).
      glm::vec2 lo = s.contains("min") ? point(s["min"]) : glm::vec2(0), hi = s.contains("max") ? point(s["max"]) : glm::vec2(w, h);
      int cells = s.at("cells").get<int>();
      float cell = (hi.x - lo.x) / static_cast<float>(cells);
      // Cells are square and sized from the width alone, so the rows are rounded to fit: 4 cells
      // over 200 x 100 pixels give 50-pixel cells and 2 rows.
      int rows = static_cast<int>(std::round((hi.y - lo.y) / cell));
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cells; ++i)
          if ((i + j) % 2 == 0)
            FillRoundedRect(image, lo + glm::vec2(static_cast<float>(i), static_cast<float>(j)) * cell,
                            lo + glm::vec2(static_cast<float>(i + 1), static_cast<float>(j + 1)) * cell, 0, ColorOf(s));
    } else if (kind == "noise") {
      // Noise entries that leave out their own seed all share the picture's.
      AddNoise(image, s.at("amount").get<float>(), seed + s.value("seed", 0ull));
    } else {
      throw std::runtime_error("unknown shape \"" + kind + "\"");
    }
  }
  return image;
}

Image Drawing(const std::string& shapesJson, int width, int height, uint64_t seed) {
  return Drawing(Json::parse(shapesJson), width, height, seed);
}

}  // namespace dravik::kit
