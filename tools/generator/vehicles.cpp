#include "tools/generator/vehicles.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <stdexcept>

#include "tools/generator/kit/gltf_writer.h"
#include "tools/generator/kit/solids.h"

namespace dravik::kit {
namespace {

using Json = nlohmann::json;
constexpr float TAU = 6.28318530718f;

Color ColorText(const std::string& text) {
  auto c = Color::Parse(text);
  if (!c) throw std::runtime_error("bad colour " + text);
  return *c;
}

glm::vec3 Vec(const Json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
glm::vec3 MirrorX(glm::vec3 p) { return {-p.x, p.y, p.z}; }

// The car's surfaces. Paint is white in the vertices and coloured by its material, so a new paint tints it.
std::map<std::string, GltfMaterial> CarMaterials(const Json& item) {
  auto colour = [&](const char* key, const char* fallback) { return ColorText(item.value(key, std::string(fallback))); };
  std::map<std::string, GltfMaterial> m;
  m["paint"] = {"Paint", 0.2f, 0.45f, colour("paint", "#C0392B"), Color::Black()};
  m["accent"] = {"Accent", 0.1f, 0.6f, colour("accent", "#E8E4DA"), Color::Black()};
  m["trim"] = {"Trim", 0.0f, 0.8f, colour("trim", "#2A2C31"), Color::Black()};
  m["cage"] = {"Cage", 0.6f, 0.5f, colour("cage", "#3A3D44"), Color::Black()};
  m["metal"] = {"Metal", 0.8f, 0.35f, Color::Rgb(0xA7ADB5), Color::Black()};
  m["glass"] = {"Glass", 0.3f, 0.1f, Color::Rgb(0x22313F), Color::Black()};
  m["seat"] = {"Seat", 0.0f, 0.9f, Color::Rgb(0x1B1C20), Color::Black()};
  m["light"] = {"Light", 0.0f, 0.3f, Color::Rgb(0xFFF6D8), Color::Rgb(0xFFE9B0)};
  m["tail"] = {"TailLight", 0.0f, 0.3f, Color::Rgb(0xE0301E), Color::Rgb(0xC01810)};
  return m;
}

// One part of a body description, added to the mesh of its material (twice, across x, when mirrored).
void AddPart(const Json& p, std::map<std::string, Mesh>& meshes) {
  auto kind = p.at("part").get<std::string>();
  auto material = p.value("material", std::string("paint"));
  Color white = Color::White();
  Mesh m;
  if (kind == "profile") {
    std::vector<glm::vec2> points;
    for (auto& q : p.at("points")) points.emplace_back(q.at(0).get<float>(), q.at(1).get<float>());
    m = Prism(points, p.at("width").get<float>() / 2, p.value("taper", 0.0f), p.value("bevel", 0.04f), white);
    if (p.contains("x")) {
      Mesh moved;
      moved.Append(m, glm::translate(glm::mat4(1), glm::vec3(p["x"].get<float>(), 0, 0)));
      m = moved;
    }
  } else if (kind == "box") {
    glm::vec3 at = Vec(p.at("at"));
    Mesh box = RoundedBox(Vec(p.at("size")), p.value("radius", 0.0f), p.value("steps", 1), white);
    glm::mat4 t = glm::translate(glm::mat4(1), at);
    if (p.contains("pitch")) t = glm::rotate(t, glm::radians(p["pitch"].get<float>()), glm::vec3(1, 0, 0));
    if (p.contains("roll")) t = glm::rotate(t, glm::radians(p["roll"].get<float>()), glm::vec3(0, 0, 1));
    m.Append(box, t);
  } else if (kind == "tubes") {
    float r = p.value("radius", 0.035f);
    auto& pts = p.at("points");
    for (size_t i = 0; i + 1 < pts.size(); ++i) m.Append(Tube(Vec(pts[i]), Vec(pts[i + 1]), r, 6, white));
  } else if (kind == "lamp") {
    float facing = p.value("facing", 1.0f);
    m.Append(Lamp(p.at("radius").get<float>(), p.value("depth", 0.06f), glm::vec3(0, 0, facing), white),
             glm::translate(glm::mat4(1), Vec(p.at("at"))));
  } else if (kind == "tyre") {
    // A spare tyre lying or standing on the body: a plain treadless ring.
    float r = p.at("radius").get<float>(), w = p.value("width", 0.25f);
    Mesh tyre = Cylinder(r, w, 14, Color::Rgb(0x2A2A2E), Color::Rgb(0x1E1E22));
    tyre.Append(Cylinder(r * 0.55f, w * 1.05f, 10, Color::Rgb(0xB8BEC6), Color::Rgb(0xC8CCD2)));
    glm::mat4 t = glm::translate(glm::mat4(1), Vec(p.at("at")));
    if (p.value("lying", false)) t = glm::rotate(t, glm::radians(90.0f), glm::vec3(0, 0, 1));
    else t = glm::rotate(t, glm::radians(90.0f), glm::vec3(0, 1, 0));
    m.Append(tyre, t);
    material = "trim_coloured";
  } else {
    throw std::runtime_error("unknown car part \"" + kind + "\"");
  }
  meshes[material].Append(m);
  if (p.value("mirror", false)) {
    // A mirror turns the winding: rebuild each triangle the other way round.
    Mesh mirrored;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      glm::vec3 a = MirrorX(m.positions[m.indices[i]]), b = MirrorX(m.positions[m.indices[i + 1]]),
                c = MirrorX(m.positions[m.indices[i + 2]]);
      mirrored.AddTriangle(a, c, b, m.colors[m.indices[i]]);
    }
    meshes[material].Append(mirrored);
  }
}

}  // namespace

std::vector<std::string> MakeCar(const Json& item, const std::filesystem::path& out) {
  auto address = item.at("address").get<std::string>();
  auto name = std::filesystem::path(address).filename().string();
  auto materials = CarMaterials(item);
  materials["trim_coloured"] = {"TrimColoured", 0.0f, 0.8f, Color::White(), Color::Black()};

  std::map<std::string, Mesh> meshes;
  for (auto& p : item.at("parts")) AddPart(p, meshes);
  GltfScene body;
  body.nodes.push_back({name + "_body", -1, glm::vec3(0), {}});
  for (auto& [key, mesh] : meshes) {
    auto found = materials.find(key);
    if (found == materials.end()) throw std::runtime_error("unknown car material \"" + key + "\"");
    body.nodes[0].parts.push_back({mesh, found->second, {}});
  }
  WriteGltf(out / (address + "/body.gltf"), body);

  // The rig: the nose along +z, wheels' centres at their radius above the ground, the driver on the seat.
  float radius = item.at("wheelRadius").get<float>(), track = item.at("track").get<float>();
  float base = item.at("wheelbase").get<float>(), shift = item.value("wheelShift", 0.0f);
  glm::vec3 seat = Vec(item.at("seat"));
  GltfScene rig;
  rig.nodes.push_back({name, -1, glm::vec3(0), {}});
  rig.nodes.push_back({"BODY", 0, glm::vec3(0), {}});
  float hx = track / 2, fz = shift + base / 2, bz = shift - base / 2;
  rig.nodes.push_back({"WHEEL_LF", 0, {-hx, radius, fz}, {}});
  rig.nodes.push_back({"WHEEL_LB", 0, {-hx, radius, bz}, {}});
  rig.nodes.push_back({"WHEEL_RF", 0, {hx, radius, fz}, {}});
  rig.nodes.push_back({"WHEEL_RB", 0, {hx, radius, bz}, {}});
  rig.nodes.push_back({"DRIVER", 0, seat, {}});
  // Boost flames leave from two exhausts at the tail: given, or under the rear-most point of the hull.
  std::vector<glm::vec3> exhausts;
  if (item.contains("exhausts"))
    for (auto& e : item.at("exhausts")) exhausts.push_back(Vec(e));
  if (exhausts.empty()) {
    glm::vec2 rear{0, 0.5f};
    bool found = false;
    for (auto& p : item.at("parts"))
      if (p.value("part", "") == "profile") {
        for (auto& q : p.at("points"))
          if (!found || q.at(0).get<float>() < rear.x) {
            rear = {q.at(0).get<float>(), q.at(1).get<float>()};
            found = true;
          }
        break;
      }
    for (float x : {-0.28f, 0.28f}) exhausts.push_back({x, std::max(rear.y, radius * 0.9f), rear.x - 0.05f});
  }
  for (auto& e : exhausts) rig.nodes.push_back({"EXHAUST", 0, e, {}});
  // The lamps' light flares: the head lamps ahead, the tail lamps behind, each at the lamp's face.
  for (auto& p : item.at("parts")) {
    if (p.value("part", "") != "lamp") continue;
    glm::vec3 at = Vec(p.at("at"));
    float facing = p.value("facing", 1.0f);
    at.z += facing * p.value("depth", 0.06f);
    const char* node = facing >= 0 ? "FLARE_FRONT" : "FLARE_REAR";
    rig.nodes.push_back({node, 0, at, {}});
    if (p.value("mirror", false)) rig.nodes.push_back({node, 0, MirrorX(at), {}});
  }
  // The body's paint table (flake tiling per paint, decal scale per decal) rides on the rig's root.
  if (item.contains("paintConfig")) rig.nodes[0].extras = Json{{"paintConfig", item.at("paintConfig")}}.dump();
  WriteGltf(out / (address + "/combiner.gltf"), rig);
  return {address + "/body", address + "/combiner"};
}

// A wheel's three surfaces at one level of detail: 0 is the full wheel; 1, for a few metres off,
// has half the segments around and drops the tread blocks' faces into the groove between their
// rows; 2, for far away, is one row of open blocks on a plain drum with flat sidewalls and bare
// rim faces, which at that size read the same.
struct WheelParts {
  Mesh tyre, rim, hub;
};

WheelParts BuildWheel(const Json& item, int detail) {
  float radius = item.value("radius", 0.42f), width = item.value("width", 0.32f), depth = item.value("depth", 0.05f);
  int treads = item.value("treads", 18), spokes = item.value("spokes", 5);
  float rimRadius = radius * item.value("rim", 0.58f);
  Color white = Color::White();
  int around = detail == 0 ? treads * 2 : treads;
  auto at = [](float a, float r, float x) { return glm::vec3(x, std::cos(a) * r, std::sin(a) * r); };
  auto angle = [&](int i) { return TAU * static_cast<float>(i) / static_cast<float>(around); };
  WheelParts w;
  // The tread band: a drum without ends, which the sidewalls and the rim cover.
  float outerR = radius - depth;
  for (int i = 0; i < around; ++i) {
    glm::vec3 l = at(angle(i), outerR, -width * 0.48f), r = at(angle(i + 1), outerR, -width * 0.48f);
    glm::vec3 shift(width * 0.96f, 0, 0);
    w.tyre.AddQuadFacing(l, r, r + shift, l + shift, white, at((angle(i) + angle(i + 1)) / 2, 1, 0));
  }
  // Sidewalls: a bulged ring between the tread and the rim on each side (flat far away).
  for (int i = 0; i < around; ++i) {
    float a0 = angle(i), a1 = angle(i + 1);
    for (float s : {-1.0f, 1.0f}) {
      float midR = (outerR + rimRadius) / 2;
      glm::vec3 p0 = at(a0, outerR, s * width * 0.48f), p1 = at(a1, outerR, s * width * 0.48f);
      glm::vec3 q0 = at(a0, midR, s * width * 0.54f), q1 = at(a1, midR, s * width * 0.54f);
      glm::vec3 r0 = at(a0, rimRadius, s * width * 0.5f), r1 = at(a1, rimRadius, s * width * 0.5f);
      glm::vec3 radial = at((a0 + a1) / 2, 1, 0);
      if (detail == 2) {
        w.tyre.AddQuadFacing(p0, p1, r1, r0, Shade(white, 0.85f), glm::vec3(s, 0, 0) + radial * 0.4f);
        continue;
      }
      w.tyre.AddQuadFacing(p0, p1, q1, q0, Shade(white, 0.9f), glm::vec3(s * 0.7f, 0, 0) + radial * 0.7f);
      w.tyre.AddQuadFacing(q0, q1, r1, r0, Shade(white, 0.8f), glm::vec3(s, 0, 0) + radial * 0.2f);
    }
  }
  // Two rows of blocks, the second half a pitch on, like an off-road tread; far away one row across.
  for (int row = 0; row < (detail == 2 ? 1 : 2); ++row) {
    float x0 = row ? 0.03f * width : -0.47f * width, x1 = row ? 0.47f * width : -0.03f * width;
    if (detail == 2) x1 = 0.47f * width;
    for (int i = 0; i < treads; ++i) {
      float start = static_cast<float>(i) + (row ? 0.5f : 0.0f);
      float a0 = TAU * (start + 0.08f) / static_cast<float>(treads), a1 = TAU * (start + 0.62f) / static_cast<float>(treads);
      float in = radius - depth * 1.3f, outR = radius;
      glm::vec3 c[8] = {at(a0, in, x0),   at(a1, in, x0),   at(a1, in, x1),   at(a0, in, x1),
                        at(a0, outR, x0), at(a1, outR, x0), at(a1, outR, x1), at(a0, outR, x1)};
      glm::vec3 mid(0);
      for (auto p : c) mid += p / 8.0f;
      auto face = [&](int a, int b, int e, int d, float shade) {
        w.tyre.AddQuadFacing(c[a], c[b], c[e], c[d], Shade(white, shade), (c[a] + c[b] + c[e] + c[d]) / 4.0f - mid);
      };
      face(4, 5, 6, 7, 1.15f);
      face(0, 4, 7, 3, 1.0f);
      face(1, 2, 6, 5, 1.0f);
      if (detail == 2) continue;
      // The faces along the axle: the one into the groove between the rows shows only up close.
      if (detail == 0 || row == 0) face(0, 1, 5, 4, 0.95f);
      if (detail == 0 || row == 1) face(3, 7, 6, 2, 0.95f);
    }
  }
  // The rim: a dish on each face with raised spokes, and a dark hub.
  int rimSides = detail == 2 ? 8 : 12;
  if (detail == 2) {
    // Only the dishes: the rim's band hides inside the tyre.
    for (int i = 0; i < rimSides; ++i) {
      float a0 = TAU * static_cast<float>(i) / static_cast<float>(rimSides);
      float a1 = TAU * static_cast<float>(i + 1) / static_cast<float>(rimSides);
      for (float s : {-1.0f, 1.0f}) {
        glm::vec3 centre(s * width * 0.49f, 0, 0);
        w.rim.AddTriangleFacing(centre, at(a0, rimRadius, s * width * 0.49f), at(a1, rimRadius, s * width * 0.49f),
                                white, glm::vec3(s, 0, 0));
      }
    }
  } else {
    w.rim = Cylinder(rimRadius, width * 0.98f, rimSides, Shade(white, 0.8f), white);
  }
  for (float s : {-1.0f, 1.0f}) {
    if (detail < 2)
      for (int k = 0; k < spokes; ++k) {
        float a = TAU * static_cast<float>(k) / static_cast<float>(spokes);
        glm::vec3 dir(0, std::cos(a), std::sin(a));
        w.rim.Append(Tube(glm::vec3(s * width * 0.5f, 0, 0) + dir * rimRadius * 0.25f,
                          glm::vec3(s * width * 0.5f, 0, 0) + dir * rimRadius * 0.88f, rimRadius * 0.09f,
                          detail == 0 ? 4 : 3, Shade(white, 1.05f)));
      }
    w.hub.Append(Cylinder(rimRadius * 0.3f, 0.04f, detail == 0 ? 8 : 6, white, Shade(white, 1.1f)),
                 glm::translate(glm::mat4(1), glm::vec3(s * width * 0.5f, 0, 0)));
  }
  return w;
}

// The wheel node, and its coarser copies beside it as "<name>_LOD1" and "<name>_LOD2" outside the
// scene: the game draws them in its place from a few metres and from far away.
void MakeWheel(const Json& item, const std::filesystem::path& out) {
  auto address = item.at("address").get<std::string>();
  GltfScene scene;
  auto name = std::filesystem::path(address).filename().string();
  GltfMaterial tyre{"Tyre", 0, 0.95f, ColorText(item.value("tyre", std::string("#2B2B2F"))), Color::Black()};
  GltfMaterial rim{"Rim", 0.7f, 0.35f, ColorText(item.value("rimColor", std::string("#BFC5CC"))), Color::Black()};
  GltfMaterial hub{"Hub", 0.5f, 0.5f, ColorText(item.value("hub", std::string("#3A3D44"))), Color::Black()};
  for (int detail = 0; detail < 3; ++detail) {
    auto parts = BuildWheel(item, detail);
    GltfNode node{detail == 0 ? name : name + "_LOD" + std::to_string(detail), -1, glm::vec3(0), {}};
    node.parts = {{parts.tyre, tyre, {}}, {parts.rim, rim, {}}, {parts.hub, hub, {}}};
    node.inScene = detail == 0;
    scene.nodes.push_back(std::move(node));
  }
  WriteGltf(out / (address + ".gltf"), scene);
}

std::vector<std::string> MakeCar(const std::string& itemJson, const std::filesystem::path& out) {
  return MakeCar(Json::parse(itemJson), out);
}

void MakeWheel(const std::string& itemJson, const std::filesystem::path& out) { MakeWheel(Json::parse(itemJson), out); }

}  // namespace dravik::kit
