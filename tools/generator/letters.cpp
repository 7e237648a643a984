#include "tools/generator/letters.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "tools/generator/kit/gltf_writer.h"

namespace dravik::kit {
namespace {

using Json = nlohmann::json;
constexpr float GRID_HEIGHT = 6;  // stroke units from the baseline to the cap line

Color ColorOf(const Json& item, const char* key) {
  auto c = Color::Parse(item.at(key).get<std::string>());
  if (!c) throw std::runtime_error(std::string("bad colour in the letters' ") + key);
  return *c;
}

// A bar from a to b (in the letter's plane: x and z) of the given thickness, square-capped, spanning
// y from -depth to 0 at `back` behind that.
void AddBar(Mesh& mesh, glm::vec2 a, glm::vec2 b, float thickness, float depth, float back, Color color) {
  glm::vec2 d = b - a;
  float length = glm::length(d);
  glm::vec2 dir = length > 1e-6f ? d / length : glm::vec2(1, 0);
  glm::vec2 mid = (a + b) * 0.5f;
  // The bar's long axis (x of the box) turned onto the stroke, about the depth axis (y).
  auto pose = glm::translate(glm::mat4(1), glm::vec3(mid.x, -back - depth / 2, mid.y)) *
              glm::rotate(glm::mat4(1), std::atan2(-dir.y, dir.x), glm::vec3(0, 1, 0));
  mesh.Append(Box({length + thickness, depth, thickness}, color), pose);
}

}  // namespace

void MakeLetters(const std::string& itemJson, const std::filesystem::path& out) {
  Json item = Json::parse(itemJson);
  auto address = item.at("address").get<std::string>();
  float height = item.at("height").get<float>(), depth = item.at("depth").get<float>();
  float stroke = item.at("stroke").get<float>(), rim = item.at("rim").get<float>();
  float unit = (height - stroke) / GRID_HEIGHT;
  Color face = ColorOf(item, "face"), outline = ColorOf(item, "outline");

  GltfScene scene;
  GltfNode root{"Letters", -1, glm::vec3(0), {}};
  std::string order = " ";  // entry 0 is the space, which has no model
  Json kerning = Json::object();
  for (auto& [name, glyph] : item.at("glyphs").items()) {
    if (name.size() != 1) throw std::runtime_error("a glyph's name is one character, not \"" + name + "\"");
    order += name;
    if (glyph.contains("kerning")) kerning[name] = glyph["kerning"];
    // Letters read along -x from their origin and stand from z = 0 (baseline) to -height (cap line);
    // their face looks along +y. The stroke's half thickness keeps the ink inside that box.
    auto at = [&](float x, float y) { return glm::vec2(-(stroke / 2 + x * unit), -(stroke / 2 + y * unit)); };
    Mesh ink, shade;
    for (auto& s : glyph.at("strokes")) {
      auto v = s.get<std::vector<float>>();
      if (v.size() != 4) throw std::runtime_error("a stroke of \"" + name + "\" is not x0, y0, x1, y1");
      AddBar(ink, at(v[0], v[1]), at(v[2], v[3]), stroke, depth, 0, face);
      AddBar(shade, at(v[0], v[1]), at(v[2], v[3]), stroke + 2 * rim, depth, rim, outline);
    }
    if (ink.indices.empty()) throw std::runtime_error("the glyph \"" + name + "\" has no strokes");
    GltfNode node{name, 0, glm::vec3(0), {}};
    node.parts.push_back({std::move(ink), {.name = "Face"}, {}});
    node.parts.push_back({std::move(shade), {.name = "Outline"}, {}});
    scene.nodes.push_back(std::move(node));
  }
  root.extras = Json{{"glyphs", order},
                     {"fontHeight", height},
                     {"fontDepth", depth + rim},
                     {"fontOverrideKerning", item.value("overrideKerning", 0.0f)},
                     {"kerning", kerning},
                     {"languages", item.at("languages")}}
                    .dump();
  scene.nodes.insert(scene.nodes.begin(), std::move(root));
  auto path = out / (address + ".gltf");
  std::filesystem::create_directories(path.parent_path());
  WriteGltf(path, scene);
}

}  // namespace dravik::kit
