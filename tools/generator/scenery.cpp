#include "tools/generator/scenery.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/generator/kit/gltf_writer.h"
#include "tools/generator/kit/solids.h"

namespace dravik::kit {
namespace {

using Json = nlohmann::json;
constexpr float TAU = 6.28318530718f;

Color ColorOf(const Json& item, const char* key, const char* fallback) {
  auto c = Color::Parse(item.value(key, std::string(fallback)));
  if (!c) throw std::runtime_error(std::string("bad colour in ") + key);
  return *c;
}

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }

// A cylinder standing on y = bottom, `height` tall.
Mesh Column(float radius, float bottom, float height, int sides, Color side, Color cap) {
  Mesh m;
  m.Append(Cylinder(radius, height, sides, side, cap),
           At({0, bottom + height / 2, 0}) * glm::rotate(glm::mat4(1), TAU / 4, glm::vec3(0, 0, 1)));
  return m;
}

// A cone of `sides` facets from a ring at y0 to an apex at y1, with a flat underside.
Mesh Cone(float radius, float y0, float y1, int sides, float turn, Color side, Color under) {
  Mesh m;
  glm::vec3 apex(0, y1, 0), centre(0, y0, 0), inside(0, y0 + (y1 - y0) * 0.25f, 0);
  for (int i = 0; i < sides; ++i) {
    float a0 = turn + TAU * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = turn + TAU * static_cast<float>(i + 1) / static_cast<float>(sides);
    glm::vec3 p0(std::cos(a0) * radius, y0, std::sin(a0) * radius), p1(std::cos(a1) * radius, y0, std::sin(a1) * radius);
    // Alternate facets a touch lighter, so the low-poly cone reads in flat light.
    m.AddTriangleFacing(apex, p0, p1, Shade(side, i % 2 ? 1.0f : 0.92f), (apex + p0 + p1) / 3.0f - inside);
    m.AddTriangleFacing(centre, p1, p0, under, glm::vec3(0, -1, 0));
  }
  return m;
}

// A faceted ball: an octahedron subdivided `level` times, scaled per axis.
Mesh Ball(glm::vec3 radii, int level, Color color) {
  auto faces = SphereFaces(level);
  Mesh m;
  for (auto& f : faces) m.AddTriangleFacing(f[0] * radii, f[1] * radii, f[2] * radii, color, f[0] + f[1] + f[2]);
  return m;
}

// The trees and boulders also come as a coarse copy for far away (`far`): fewer sides and facets,
// the same outline.
Mesh Cactus(const Json& item, bool far) {
  float h = item.value("height", 3.2f);
  Color body = ColorOf(item, "body", "#5F8A3A"), dark = ColorOf(item, "dark", "#4A7430"),
        flower = ColorOf(item, "flower", "#E8A33A");
  Mesh m;
  float r = h * 0.1f;
  m.Append(Column(r, -0.3f, h + 0.3f - r, far ? 5 : 8, body, body));
  m.Append(Ball({r, r, r}, far ? 0 : 1, body), At({0, h - r, 0}));
  // Two arms: out, then up, each ending in a round tip.
  struct Arm {
    float side, at, out, up;
  };
  for (Arm a : {Arm{1, 0.45f, 0.55f, 0.32f}, Arm{-1, 0.32f, 0.45f, 0.26f}}) {
    float ar = r * 0.72f, y = h * a.at, x = a.side * h * a.out * 0.4f;
    m.Append(Tube({a.side * r * 0.6f, y, 0}, {x, y, 0}, ar, far ? 4 : 7, dark));
    m.Append(Tube({x, y, 0}, {x, y + h * a.up, 0}, ar, far ? 4 : 7, dark));
  }
  m.Append(Ball({r * 0.5f, r * 0.35f, r * 0.5f}, far ? 0 : 1, flower), At({0, h, 0}));
  return m;
}

Mesh Pine(const Json& item, bool far) {
  float h = item.value("height", 6.0f);
  Color trunk = ColorOf(item, "trunk", "#5E4330"), leaves = ColorOf(item, "leaves", "#2F6B34");
  bool snowy = item.contains("snow");
  Color snow = ColorOf(item, "snow", "#EEF3F8");
  KitRandom rng(item.value("seed", 1ull));
  Mesh m = Column(h * 0.045f, -0.3f, h * 0.3f + 0.3f, far ? 4 : 6, trunk, trunk);
  for (int k = 0; k < 3; ++k) {
    float base = h * (0.2f + 0.22f * static_cast<float>(k)), top = base + h * (0.42f - 0.04f * static_cast<float>(k));
    float radius = h * (0.3f - 0.075f * static_cast<float>(k));
    Color c = Shade(leaves, 0.92f + 0.06f * static_cast<float>(k));
    float turn = rng.Range(0, TAU);
    m.Append(Cone(radius, base, top, far ? 6 : 8, turn, c, Shade(c, 0.65f)));
    if (snowy) {
      // A snow cap over the top third of each tier.
      float capBase = base + (top - base) * (k == 2 ? 0.45f : 0.62f);
      float capRadius = radius * (top - capBase) / (top - base) * 1.06f;
      m.Append(Cone(capRadius, capBase - 0.02f, top + 0.04f, far ? 6 : 8, turn, snow, Shade(snow, 0.8f)));
    }
  }
  return m;
}

Mesh Broadleaf(const Json& item, bool far) {
  float h = item.value("height", 6.0f);
  Color trunk = ColorOf(item, "trunk", "#5A3E28"), leaves = ColorOf(item, "leaves", "#2F8A3A"),
        dark = ColorOf(item, "dark", "#1F6A2C");
  uint64_t seed = item.value("seed", 1ull);
  Mesh m;
  // A tube reaches its radius past its ends: the foot starts that much higher.
  m.Append(Tube({0, h * 0.05f - 0.3f, 0}, {0.15f, h * 0.8f, 0.05f}, h * 0.05f, far ? 4 : 6, trunk));
  m.Append(Tube({0.1f, h * 0.55f, 0}, {h * 0.2f, h * 0.75f, h * 0.08f}, h * 0.028f, far ? 3 : 5, trunk));
  struct Blob {
    glm::vec3 at;
    float r;
    bool darker;
  };
  for (Blob b : {Blob{{0.1f, 0.9f, 0}, 0.38f, false}, Blob{{0.22f, 0.78f, 0.1f}, 0.26f, true},
                 Blob{{-0.16f, 0.8f, -0.1f}, 0.25f, false}, Blob{{0.04f, 0.74f, -0.2f}, 0.22f, true}}) {
    Mesh blob = Rock(h * b.r, seed++, b.darker ? dark : leaves, far ? 1 : 2);
    m.Append(blob, At(b.at * h));
  }
  return m;
}

Mesh GrassTuft(const Json& item) {
  Color base = ColorOf(item, "base", "#8C8C8C"), tip = ColorOf(item, "tip", "#FFFFFF");
  float height = item.value("height", 0.55f);
  int blades = item.value("blades", 5);
  Mesh m;
  // Blades are single triangles (the grass material draws both faces); their normals point up, so a
  // tuft is lit as the ground it stands on. The shader sways a point by its height.
  for (int b = 0; b < blades; ++b) {
    float a = static_cast<float>(b) * TAU / static_cast<float>(blades) + 0.3f;
    glm::vec3 side(std::cos(a) * 0.09f, 0, std::sin(a) * 0.09f);
    glm::vec3 lean(std::sin(a) * 0.12f, 0, -std::cos(a) * 0.12f);
    float tall = height * (0.8f + 0.4f * static_cast<float>((b * 7) % 5) / 4.0f);
    auto first = static_cast<uint32_t>(m.positions.size());
    for (auto p : {-side, side, lean + glm::vec3(0, tall, 0)}) {
      m.positions.push_back(p);
      m.normals.push_back({0, 1, 0});
    }
    m.colors.insert(m.colors.end(), {base, base, tip});
    m.indices.insert(m.indices.end(), {first, first + 2, first + 1});
  }
  return m;
}

Mesh Banner(const Json& item) {
  Color a = ColorOf(item, "cloth", "#FF6A1A"), b = ColorOf(item, "stripe", "#25303C"), post = ColorOf(item, "post", "#30343A");
  Mesh m;
  for (float x : {-1.9f, 1.9f}) m.Append(Column(0.06f, -0.3f, 2.1f, 6, post, post), At({x, 0, 0}));
  m.Append(RoundedBox({3.8f, 0.9f, 0.06f}, 0.02f, 1, a), At({0, 1.25f, 0}));
  m.Append(Box({2.6f, 0.3f, 0.08f}, b), At({0, 1.25f, 0}));
  m.Append(Box({3.8f, 0.08f, 0.08f}, Shade(a, 0.7f)), At({0, 1.74f, 0}));
  return m;
}

Mesh Fence(const Json& item) {
  Color wood = ColorOf(item, "wood", "#7A5A3A");
  float length = item.value("length", 3.0f);
  Mesh m;
  m.Append(RoundedBox({0.14f, 1.4f, 0.14f}, 0.02f, 1, Shade(wood, 0.85f)), At({0, 0.4f, 0}));
  for (float y : {0.8f, 0.4f}) m.Append(Box({0.08f, 0.12f, length}, wood), At({0, y, length / 2}));
  return m;
}

Mesh StartArch(const Json& item) {
  float half = item.value("span", 9.4f) / 2, tall = item.value("height", 8.2f);
  Color a = ColorOf(item, "cloth", "#FF6A1A"), b = ColorOf(item, "stripe", "#25303C"),
        pillar = ColorOf(item, "pillar", "#2A2E36");
  Mesh m;
  for (float x : {-half, half}) {
    m.Append(RoundedBox({0.7f, tall + 0.6f, 0.7f}, 0.06f, 1, pillar), At({x, tall / 2, 0}));
    m.Append(RoundedBox({1.2f, 0.9f, 1.2f}, 0.08f, 1, Shade(pillar, 1.25f)), At({x, 0.15f, 0}));
  }
  float y = tall + 0.2f;
  m.Append(RoundedBox({2 * half + 0.7f, 1.6f, 0.5f}, 0.08f, 1, a), At({0, y, 0}));
  m.Append(Box({2 * half - 1.5f, 0.9f, 0.54f}, b), At({0, y, 0}));
  for (int k = -5; k <= 5; ++k)
    m.Append(Box({0.6f, 0.6f, 0.58f}, k % 2 ? Color::Rgb(0xF5F5F5) : Color::Rgb(0x151515)),
             At({static_cast<float>(k) * 1.4f * (half - 1) / 8.2f, y, 0}));
  return m;
}

Mesh Barrel(const Json& item) {
  Color body = ColorOf(item, "body", "#D8402A"), band = ColorOf(item, "band", "#F2F2F2");
  Mesh m = Column(0.4f, 0, 1, 12, body, Shade(body, 0.85f));
  for (float y : {0.26f, 0.66f}) m.Append(Column(0.412f, y, 0.08f, 12, band, band));
  return m;
}

Mesh TrafficCone(const Json& item) {
  Color body = ColorOf(item, "body", "#FF7A1A"), band = ColorOf(item, "band", "#F5F5F5");
  Mesh m;
  m.Append(Box({0.5f, 0.04f, 0.5f}, Color::Rgb(0x303030)), At({0, 0.02f, 0}));
  m.Append(Cone(0.2f, 0.04f, 0.72f, 10, 0, body, body));
  m.Append(Column(0.125f, 0.36f, 0.1f, 10, band, band));
  return m;
}

// A nitro can floating over the road: a blue canister with white bands, a red cap and a lightning
// flash on either side, 0.9 m tall, standing on y = 0.
Mesh NitroCan(const Json& item) {
  Color body = ColorOf(item, "body", "#1E7BFF"), band = ColorOf(item, "band", "#F4F7FF"),
        cap = ColorOf(item, "cap", "#FF3B2E"), flash = ColorOf(item, "flash", "#FFD21A");
  Mesh m = Column(0.28f, 0.05f, 0.7f, 14, body, Shade(body, 0.8f));
  for (float y : {0.14f, 0.62f}) m.Append(Column(0.29f, y, 0.06f, 14, band, band));
  m.Append(Column(0.24f, 0, 0.05f, 14, Shade(band, 0.7f), Shade(band, 0.7f)));
  m.Append(Column(0.12f, 0.75f, 0.1f, 10, cap, cap));
  // The flash: two slanted bars, on the front and the back.
  for (float z : {0.29f, -0.29f}) {
    m.Append(Box({0.09f, 0.26f, 0.02f}, flash), At({0.03f, 0.48f, z}) * glm::rotate(glm::mat4(1), -0.45f, glm::vec3(0, 0, 1)));
    m.Append(Box({0.09f, 0.26f, 0.02f}, flash), At({-0.03f, 0.3f, z}) * glm::rotate(glm::mat4(1), -0.45f, glm::vec3(0, 0, 1)));
  }
  return m;
}

// A boost marker: a floating sign of two bright chevrons pointing along +z on a dark panel, 1.8 m
// wide and 1 m tall, lying a little tilted toward the driver, standing on y = 0.
Mesh BoostMarker(const Json& item) {
  Color panel = ColorOf(item, "panel", "#25303C"), chevron = ColorOf(item, "chevron", "#FFC21A"),
        rim = ColorOf(item, "rim", "#FF6A1A");
  Mesh sign;
  sign.Append(RoundedBox({1.8f, 1.0f, 0.08f}, 0.04f, 1, panel), At({0, 0.5f, 0}));
  sign.Append(Box({1.9f, 0.08f, 0.1f}, rim), At({0, 0.02f, 0}));
  sign.Append(Box({1.9f, 0.08f, 0.1f}, rim), At({0, 0.98f, 0}));
  // Chevrons "^" seen by an oncoming driver: two bars each, meeting at the top.
  for (float y : {0.3f, 0.6f})
    for (float side : {-1.0f, 1.0f})
      sign.Append(Box({0.62f, 0.14f, 0.04f}, chevron),
                  At({side * 0.24f, y, -0.06f}) * glm::rotate(glm::mat4(1), side * -0.5f, glm::vec3(0, 0, 1)));
  Mesh m;
  m.Append(sign, glm::rotate(glm::mat4(1), 0.2f, glm::vec3(1, 0, 0)));
  return m;
}

Mesh Board(const Json& item) {
  Color a = ColorOf(item, "cloth", "#FF6A1A"), b = ColorOf(item, "stripe", "#25303C"), leg = ColorOf(item, "post", "#30343A");
  Mesh m;
  m.Append(RoundedBox({2.0f, 1.1f, 0.08f}, 0.02f, 1, a), At({0, 0.6f, 0}));
  m.Append(Box({1.5f, 0.4f, 0.1f}, b), At({0, 0.65f, 0}));
  for (float x : {-0.9f, 0.9f}) m.Append(Box({0.08f, 0.6f, 0.2f}, leg), At({x, 0.3f, 0.1f}));
  return m;
}

Mesh Boulder(const Json& item, bool far) {
  return Rock(item.value("radius", 1.0f), item.value("seed", 1ull), ColorOf(item, "color", "#8A8478"), far ? 1 : 2);
}

const std::map<std::string, std::function<Mesh(const Json&, bool)>>& WithFarCopies() {
  static const std::map<std::string, std::function<Mesh(const Json&, bool)>> builders = {
      {"cactus", Cactus}, {"pine", Pine}, {"broadleaf", Broadleaf}, {"boulder", Boulder}};
  return builders;
}

// A trackside figure: every clothing alternative is its own node, so that the dressing can switch
// them. Parts are white: the spectator material colours them.
GltfScene Spectator() {
  GltfScene scene;
  Color white = Color::White();
  auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    scene.nodes.push_back({name, -1, at, {{RoundedBox(size, std::min({size.x, size.y, size.z}) * 0.18f, 1, white), {"Figure"}, {}}}});
  };
  auto ball = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    scene.nodes.push_back({name, -1, at, {{Ball(size * 0.5f, 1, white), {"Figure"}, {}}}});
  };
  ball("Head", {0, 1.62f, 0}, glm::vec3(0.26f));
  box("ShirtA", {0, 1.18f, 0}, {0.42f, 0.56f, 0.24f});
  box("ShirtB", {0, 1.2f, 0}, {0.46f, 0.6f, 0.26f});
  box("LongSleeves", {0, 1.2f, 0}, {0.64f, 0.5f, 0.16f});
  box("ShortSleeves", {0, 1.33f, 0}, {0.62f, 0.22f, 0.16f});
  box("Arms", {0, 1.22f, 0}, {0.6f, 0.46f, 0.12f});
  box("Hoodie", {0, 1.45f, -0.12f}, {0.34f, 0.2f, 0.1f});
  box("Trousers", {0, 0.46f, 0}, {0.38f, 0.92f, 0.22f});
  box("Shorts", {0, 0.5f, 0}, {0.36f, 0.84f, 0.2f});
  box("Cap", {0, 1.8f, 0.04f}, {0.28f, 0.1f, 0.34f});
  ball("Hat", {0, 1.78f, 0}, {0.38f, 0.14f, 0.38f});
  ball("Beanie", {0, 1.76f, 0}, {0.3f, 0.22f, 0.3f});
  ball("HairTop", {0, 1.72f, -0.02f}, {0.28f, 0.14f, 0.28f});
  box("HairBack", {0, 1.6f, -0.1f}, {0.24f, 0.2f, 0.08f});
  box("Beard", {0, 1.52f, 0.1f}, {0.16f, 0.1f, 0.06f});
  box("Glasses", {0, 1.65f, 0.12f}, {0.22f, 0.05f, 0.03f});
  return scene;
}

// A loot box: a crate whose faces take the look's texture (material "Crate"), metal bands and a lock
// (material "Trim"), and its lid as the child node "Lid", hinged at the back edge of the top so that
// turning it about x opens the box. The box stands on y = 0 and its front faces -z, towards a
// camera in front of it.
GltfScene Lootbox(const Json& item) {
  auto size = item.value("size", std::vector<float>{1.0f, 0.62f, 0.8f});
  float lidHeight = item.value("lid", 0.24f);
  Color trim = ColorOf(item, "trim", "#F2C230"), dark = ColorOf(item, "keyhole", "#3A2A10");
  glm::vec3 body(size.at(0), size.at(1), size.at(2));
  GltfMaterial crate{"Crate", 0, 0.75f};
  GltfMaterial metal{"Trim", 0.2f, 0.45f};
  Mesh box;
  box.Append(TexturedBox(body, Color::White()), At({0, body.y / 2, 0}));
  Mesh bands;
  for (float x : {-0.3f, 0.3f}) bands.Append(Box({0.09f, body.y + 0.01f, body.z + 0.03f}, trim), At({x * body.x, body.y / 2, 0}));
  bands.Append(Box({body.x + 0.03f, 0.06f, body.z + 0.03f}, Shade(trim, 0.85f)), At({0, 0.05f, 0}));
  // The lock hangs from the lid's front edge over the body.
  Mesh lock;
  lock.Append(RoundedBox({0.2f, 0.22f, 0.06f}, 0.03f, 1, trim), At({0, body.y - 0.04f, -body.z / 2 - 0.03f}));
  lock.Append(Box({0.05f, 0.08f, 0.02f}, dark), At({0, body.y - 0.06f, -body.z / 2 - 0.065f}));
  // The lid's parts about its hinge at the back of the top.
  glm::vec3 lidSize(body.x + 0.04f, lidHeight, body.z + 0.04f);
  glm::vec3 lidCentre(0, lidHeight / 2, -lidSize.z / 2 + 0.02f);
  Mesh lid;
  lid.Append(TexturedBox(lidSize, Color::White()), At(lidCentre));
  Mesh lidBands;
  for (float x : {-0.3f, 0.3f})
    lidBands.Append(Box({0.09f, lidHeight + 0.01f, lidSize.z + 0.02f}, trim), At({x * body.x, lidCentre.y, lidCentre.z}));
  lidBands.Append(RoundedBox({0.24f, 0.1f, 0.05f}, 0.02f, 1, trim), At({0, 0.02f, -lidSize.z + 0.02f}));
  GltfScene scene;
  auto name = item.value("name", std::string("Lootbox"));
  scene.nodes.push_back({name, -1, glm::vec3(0), {{box, crate, {}}, {bands, metal, {}}, {lock, metal, {}}}});
  scene.nodes.push_back({"Lid", 0, glm::vec3(0, body.y, body.z / 2), {{lid, crate, {}}, {lidBands, metal, {}}}});
  return scene;
}

const std::map<std::string, std::function<Mesh(const Json&)>>& Builders() {
  static const std::map<std::string, std::function<Mesh(const Json&)>> builders = {
      {"grass_tuft", GrassTuft}, {"banner", Banner}, {"fence", Fence}, {"start_arch", StartArch},
      {"barrel", Barrel}, {"cone", TrafficCone}, {"board", Board}, {"nitro_can", NitroCan}, {"boost_marker", BoostMarker}};
  return builders;
}

}  // namespace

bool IsSceneryBuilder(const std::string& builder) {
  return builder == "spectator" || builder == "lootbox" || Builders().contains(builder) ||
         WithFarCopies().contains(builder);
}

void MakeScenery(const std::string& itemJson, const std::filesystem::path& out) {
  Json item = Json::parse(itemJson);
  auto address = item.at("address").get<std::string>();
  auto builder = item.at("builder").get<std::string>();
  auto path = out / (address + ".gltf");
  std::filesystem::create_directories(path.parent_path());
  auto name = std::filesystem::path(address).filename().string();
  if (builder == "spectator") {
    WriteGltf(path, Spectator());
    return;
  }
  if (builder == "lootbox") {
    WriteGltf(path, Lootbox(item));
    return;
  }
  if (auto far = WithFarCopies().find(builder); far != WithFarCopies().end()) {
    // The coarse copy lies beside the model as "<name>_LOD1", outside its scene.
    GltfMaterial material;
    GltfScene scene;
    scene.nodes.push_back({name, -1, glm::vec3(0), {{far->second(item, false), material, {}}}});
    scene.nodes.push_back({name + "_LOD1", -1, glm::vec3(0), {{far->second(item, true), material, {}}}});
    scene.nodes.back().inScene = false;
    WriteGltf(path, scene);
    return;
  }
  auto it = Builders().find(builder);
  if (it == Builders().end()) throw std::runtime_error("unknown scenery builder \"" + builder + "\"");
  WriteGltf(path, it->second(item), name);
}

}  // namespace dravik::kit
