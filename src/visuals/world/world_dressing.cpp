#include "visuals/world/world_dressing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/random.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "toolbox/core/layers.h"
#include "visuals/world/grass_patch.h"
#include "visuals/world/quality_tiers.h"
#include "visuals/world/road_guides.h"
#include "visuals/world/scene_scripts.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"

namespace dravik {

namespace {

constexpr float HALF_ROAD = TrackPlan::WIDTH * 0.5f;
constexpr float HALF_DRIVABLE = HALF_ROAD + TrackPlan::SHOULDER;
constexpr float TERRAIN_CELL = 5;

struct Palette {
  Color groundLow, groundHigh, groundNear, road, shoulder, rut, rock, trunk, leaves, leavesDark, grass;
  Color fence, bannerA, bannerB;
  bool winter = false;
};

Palette PaletteOf(Landscape l) {
  switch (l) {
    case Landscape::Forest:
      return {Color::Rgb(0x5d8a3c), Color::Rgb(0x7f9950), Color::Rgb(0x6d7f44), Color::Rgb(0x8a6a4a), Color::Rgb(0x7a6446),
              Color::Rgb(0x6e5238), Color::Rgb(0x8d8a84), Color::Rgb(0x5e4330), Color::Rgb(0x2f6b34), Color::Rgb(0x245a2c),
              Color::Rgb(0x6f9a3e), Color::Rgb(0x8a6a4a), Color::Rgb(0xe8462c), Color::Rgb(0xf4f1e8)};
    case Landscape::Arctic:
      return {Color::Rgb(0xe9eff5), Color::Rgb(0xcfdbe8), Color::Rgb(0xdde5ee), Color::Rgb(0xb9c2cc), Color::Rgb(0xd4dce5),
              Color::Rgb(0x9aa4ae), Color::Rgb(0x6e747c), Color::Rgb(0x4f3a2c), Color::Rgb(0x3a5e4a), Color::Rgb(0x2c4c3c),
              Color::Rgb(0xa8b890), Color::Rgb(0x3a4450), Color::Rgb(0x2a7de1), Color::Rgb(0xf4f6f8), true};
    case Landscape::Jungle:
      return {Color::Rgb(0x3f7a2e), Color::Rgb(0x5a8a34), Color::Rgb(0x4e6e2c), Color::Rgb(0x8e5a3a), Color::Rgb(0x7a5232),
              Color::Rgb(0x6a4028), Color::Rgb(0x6f6a5e), Color::Rgb(0x5a3e28), Color::Rgb(0x2f8a3a), Color::Rgb(0x1f6a2c),
              Color::Rgb(0x5aa03a), Color::Rgb(0x6a4a30), Color::Rgb(0xf2b21e), Color::Rgb(0x1e6e3a)};
    case Landscape::Desert:
    default:
      return {Color::Rgb(0xdcb57c), Color::Rgb(0xc9925e), Color::Rgb(0xd2a870), Color::Rgb(0xb2845a), Color::Rgb(0xc89c6a),
              Color::Rgb(0x9a7048), Color::Rgb(0xb0704a), Color::Rgb(0x7a5a3a), Color::Rgb(0x5f8a3a), Color::Rgb(0x4a7430),
              Color::Rgb(0xa8a05a), Color::Rgb(0x7a5a3a), Color::Rgb(0xff6a1a), Color::Rgb(0x25303c)};
  }
}

int LayerIndex(std::string_view name) {
  auto names = Layers::All();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Material> MaterialOf(const char* shader, const std::string& name) {
  return std::make_shared<Material>(Shader::Find(shader), name);
}

// Appends a mesh, moved by a pose and painted one colour, to another.
void Append(Mesh& into, const Mesh& part, const Mat4& pose, Color color) {
  auto base = static_cast<uint32_t>(into.positions.size());
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(pose)));
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(Vec3(pose * Vec4(part.positions[i], 1)));
    into.normals.push_back(part.normals.empty() ? Vec3(0, 1, 0) : Normalize(n * part.normals[i]));
    into.uv.push_back(part.uv.empty() ? Vec2(0) : part.uv[i]);
    into.colors.push_back(color);
  }
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

// Flat shading: every triangle gets its own corners, so that low-poly facets read.
std::shared_ptr<Mesh> Faceted(const Mesh& m, std::string name) {
  auto out = std::make_shared<Mesh>(std::move(name));
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      uint32_t i = m.indices[t + static_cast<size_t>(k)];
      out->positions.push_back(m.positions[i]);
      out->colors.push_back(m.colors.empty() ? Color::White() : m.colors[i]);
      out->uv.push_back(m.uv.empty() ? Vec2(0) : m.uv[i]);
      out->indices.push_back(static_cast<uint32_t>(out->positions.size() - 1));
    }
  out->RecalculateNormals();
  out->Changed();
  return out;
}

std::shared_ptr<Mesh> RockMesh(uint64_t seed, Color color) {
  auto sphere = shapes::Sphere(1, 7, 5);
  Random r(seed);
  Mesh m;
  Append(m, *sphere, Mat4(1), color);
  // Dents by direction (shared corners move together, so no cracks open).
  for (auto& p : m.positions) {
    Vec3 d = Normalize(p);
    float k = 0.75f + 0.35f * PerlinNoise(d.x * 2.1f + static_cast<float>(seed), d.z * 2.3f + d.y * 1.7f);
    p = d * k;
    p.y = p.y > 0 ? p.y * 0.7f : p.y * 0.3f;
  }
  for (auto& c : m.colors) {
    float shade = r.Range(0.88f, 1.08f);
    c = {c.r * shade, c.g * shade, c.b * shade, 1};
  }
  return Faceted(m, "Rock");
}

std::shared_ptr<Mesh> TreeMesh(Landscape l, int variant, const Palette& pal) {
  Mesh m;
  auto trunk = shapes::Cylinder(1, 1, 6);
  auto cone = shapes::Cylinder(1, 1, 7);  // a cylinder whose top ring is pulled in below
  auto blob = shapes::Sphere(1, 7, 5);
  Color leaves = variant % 2 ? pal.leavesDark : pal.leaves;
  if (l == Landscape::Desert) {
    // A saguaro-like cactus: a column with two arms.
    Append(m, *trunk, Trs({0, 1.6f, 0}, IDENTITY, {0.32f, 3.2f, 0.32f}), pal.leaves);
    Append(m, *trunk, Trs({0.55f, 1.6f, 0}, IDENTITY, {0.22f, 0.3f, 0.22f}) * Mat4(glm::rotate(Mat4(1), PI / 2, Vec3(0, 0, 1))),
           pal.leaves);
    Append(m, *trunk, Trs({0.75f, 2.2f, 0}, IDENTITY, {0.2f, 1.2f, 0.2f}), pal.leavesDark);
    Append(m, *trunk, Trs({-0.5f, 1.2f, 0}, IDENTITY, {0.2f, 0.26f, 0.2f}) * Mat4(glm::rotate(Mat4(1), PI / 2, Vec3(0, 0, 1))),
           pal.leaves);
    Append(m, *trunk, Trs({-0.68f, 1.7f, 0}, IDENTITY, {0.18f, 1.0f, 0.18f}), pal.leavesDark);
  } else if (l == Landscape::Jungle) {
    Append(m, *trunk, Trs({0, 2.5f, 0}, IDENTITY, {0.3f, 5, 0.3f}), pal.trunk);
    Append(m, *blob, Trs({0, 5.6f, 0}, IDENTITY, {2.4f, 1.6f, 2.4f}), leaves);
    Append(m, *blob, Trs({1.2f, 4.8f, 0.5f}, IDENTITY, {1.5f, 1.1f, 1.5f}), pal.leavesDark);
    Append(m, *blob, Trs({-1.0f, 5.0f, -0.6f}, IDENTITY, {1.4f, 1.0f, 1.4f}), pal.leaves);
  } else {
    // A pine of stacked cones; snow on the arctic ones.
    Append(m, *trunk, Trs({0, 1.0f, 0}, IDENTITY, {0.28f, 2, 0.28f}), pal.trunk);
    for (int k = 0; k < 3; ++k) {
      float y = 1.6f + static_cast<float>(k) * 1.5f, w = 2.2f - static_cast<float>(k) * 0.55f;
      Color c = pal.winter && k == 2 ? Color::Rgb(0xeef3f8) : leaves;
      Mesh tier;
      Append(tier, *cone, Mat4(1), c);
      for (auto& p : tier.positions) {
        float up = p.y + 0.5f;  // 0 at the bottom ring, 1 at the top
        p.x *= 1 - up;
        p.z *= 1 - up;
      }
      Append(m, tier, Trs({0, y, 0}, IDENTITY, {w, 2.4f, w}), c);
    }
  }
  return Faceted(m, "Tree");
}

// A tuft of blades, for grass patches.
std::shared_ptr<Mesh> GrassTuftMesh() {
  auto m = std::make_shared<Mesh>("GrassTuft");
  for (int b = 0; b < 5; ++b) {
    float a = static_cast<float>(b) * 1.257f;
    Vec3 side{std::cos(a) * 0.09f, 0, std::sin(a) * 0.09f};
    Vec3 lean{std::sin(a) * 0.12f, 0, -std::cos(a) * 0.12f};
    auto base = static_cast<uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(), {-side, side, lean + Vec3(0, 0.55f, 0)});
    m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    m->colors.insert(m->colors.end(), {Color{0.55f, 0.55f, 0.55f, 1}, Color{0.55f, 0.55f, 0.55f, 1}, Color::White()});
    m->normals.insert(m->normals.end(), 3, Vec3(0, 1, 0));
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
  }
  m->Changed();
  return m;
}

class TerrainGrid {
 public:
  explicit TerrainGrid(const TrackPlan& plan) : v(plan.terrain.vertices) {
    if (v.empty()) return;
    lo = {v[0].x, v[0].z};
    while (cols < v.size() && std::abs(v[cols].z - v[0].z) < 1e-3f) ++cols;
    rows = cols ? v.size() / cols : 0;
  }
  float At(float x, float z) const {
    if (cols < 2 || rows < 2) return 0;
    float fx = (x - lo.x) / TERRAIN_CELL, fz = (z - lo.y) / TERRAIN_CELL;
    int i = std::clamp(static_cast<int>(std::floor(fx)), 0, static_cast<int>(cols) - 2);
    int j = std::clamp(static_cast<int>(std::floor(fz)), 0, static_cast<int>(rows) - 2);
    float u = Clamp01(fx - static_cast<float>(i)), w = Clamp01(fz - static_cast<float>(j));
    auto h = [&](int a, int b) { return v[static_cast<size_t>(b) * cols + static_cast<size_t>(a)].y; };
    // The cell's two triangles: (i,j) (i,j+1) (i+1,j) and (i+1,j) (i,j+1) (i+1,j+1).
    if (u + w <= 1) return h(i, j) + (h(i + 1, j) - h(i, j)) * u + (h(i, j + 1) - h(i, j)) * w;
    return h(i + 1, j + 1) + (h(i, j + 1) - h(i + 1, j + 1)) * (1 - u) + (h(i + 1, j) - h(i + 1, j + 1)) * (1 - w);
  }

 private:
  const std::vector<Vec3>& v;
  Vec2 lo{0};
  size_t cols = 0, rows = 0;
};

// Distance from a point to the road's centre line (horizontal), with the nearest metre mark.
struct RoadNear {
  float distance = 1e9f;
  size_t metre = 0;
};
RoadNear NearestRoad(const TrackPlan& plan, Vec2 q) {
  RoadNear best;
  for (size_t i = 0; i < plan.dense.size(); i += 2) {
    Vec2 d = Vec2{plan.dense[i].x, plan.dense[i].z} - q;
    float dd = glm::length(d);
    if (dd < best.distance) best = {dd, i};
  }
  return best;
}

bool InGap(const TrackPlan& plan, float metres) {
  for (Vec2 g : plan.gaps)
    if (metres > g.x - 0.5f && metres < g.y + 0.5f) return true;
  return false;
}

struct Frame {
  Vec3 p, dir, right, up;
};
Frame FrameAt(const TrackPlan& plan, float metres) {
  float t = plan.T(metres);
  Frame f;
  f.p = plan.spline.GetPoint(t);
  f.dir = plan.spline.GetDirection(t);
  f.right = plan.spline.GetTrackRight(t, f.dir);
  f.up = Normalize(glm::cross(f.dir, f.right));
  if (f.up.y < 0) f.up = -f.up;
  return f;
}

Ref<MeshRenderer> AddMesh(Ref<Object> parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                          int layer = -1) {
  auto o = Object::Create(name, parent);
  if (layer >= 0) o->SetLayer(layer);
  return o->Add<MeshRenderer>(std::move(mesh), std::move(mat));
}

// ---- road, markings and overlays ----

void BuildRoad(const TrackPlan& plan, const Palette& pal, Ref<Object> root) {
  auto mesh = std::make_shared<Mesh>("RoadSurface");
  // Across the road: shoulder edge, shoulder, rut, road, centre, road, rut, shoulder, edge.
  const float across[] = {-HALF_DRIVABLE - 1.2f, -HALF_DRIVABLE, -HALF_ROAD, -3.2f, -2.2f, 0, 2.2f, 3.2f, HALF_ROAD, HALF_DRIVABLE, HALF_DRIVABLE + 1.2f};
  constexpr int N = 11;
  auto colorAt = [&](int k, float metres) {
    float noise = 0.93f + 0.1f * PerlinNoise(metres * 0.15f, static_cast<float>(k) * 0.7f);
    Color c = k == 0 || k == N - 1 ? pal.groundNear : k == 1 || k == N - 2 ? pal.shoulder : (k == 3 || k == 7) ? pal.rut : pal.road;
    return Color{c.r * noise, c.g * noise, c.b * noise, 1};
  };
  float step = 1;
  std::vector<float> rowsAt;
  for (float m = 0; m <= plan.length; m += step) rowsAt.push_back(m);
  for (size_t r = 0; r < rowsAt.size(); ++r) {
    Frame f = FrameAt(plan, rowsAt[r]);
    for (int k = 0; k < N; ++k) {
      float x = across[k];
      Vec3 p = f.p + f.right * x;
      if (k == 0 || k == N - 1) p.y -= 0.45f;  // the edge tucks into the ground
      mesh->positions.push_back(p + Vec3(0, 0.015f, 0));
      mesh->normals.push_back(f.up);
      mesh->uv.push_back({x, rowsAt[r]});
      mesh->colors.push_back(colorAt(k, rowsAt[r]));
    }
  }
  for (size_t r = 0; r + 1 < rowsAt.size(); ++r) {
    if (InGap(plan, rowsAt[r]) || InGap(plan, rowsAt[r + 1])) continue;
    for (int k = 0; k + 1 < N; ++k) {
      auto a = static_cast<uint32_t>(r * N + static_cast<size_t>(k));
      uint32_t b = a + 1, c = a + N, d = a + N + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  }
  mesh->Changed();
  auto mat = MaterialOf("terrain", "Road");
  mat->SetFloat("_Detail", 0.5f);
  AddMesh(root, "RoadSurface", mesh, mat, LayerIndex("RoadWorldSpace"));

  // Markings: one mesh a little above the road.
  auto marks = std::make_shared<Mesh>("RoadMarkings");
  auto quad = [&](float metres, float lateral, float halfW, float halfL, float skew, Color c) {
    Frame f = FrameAt(plan, metres);
    Vec3 o = f.p + f.right * lateral + f.up * 0.035f;
    auto base = static_cast<uint32_t>(marks->positions.size());
    // A chevron half: a parallelogram leaning forward by skew.
    marks->positions.insert(marks->positions.end(), {o - f.right * halfW - f.dir * halfL, o + f.right * halfW - f.dir * halfL + f.dir * skew,
                                                     o - f.right * halfW + f.dir * halfL, o + f.right * halfW + f.dir * halfL + f.dir * skew});
    for (int i = 0; i < 4; ++i) {
      marks->normals.push_back(f.up);
      marks->uv.push_back({0, 0});
      marks->colors.push_back(c);
    }
    marks->indices.insert(marks->indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
  };
  auto chevron = [&](float metres, float lateral, float size, Color c, float pointing) {
    quad(metres, lateral - size * 0.5f, size * 0.5f, 0.35f * size, pointing * size * 0.8f, c);
    quad(metres, lateral + size * 0.5f, size * 0.5f, 0.35f * size, -pointing * size * 0.8f, c);
  };
  for (auto& feature : plan.features) {
    float a = feature.start * plan.length, b = feature.end * plan.length;
    switch (feature.type) {
      case TrackFeature::Type::Corner: {
        // Red and white kerb blocks on both edges, and arrows on the outer shoulder.
        float outer = feature.direction > 0 ? 1.0f : -1.0f;  // a left turn's outside is on the right
        int n = 0;
        for (float m = a; m < b; m += 2, ++n) {
          if (InGap(plan, m)) continue;
          Color c = n % 2 ? Color::Rgb(0xf4f1ea) : Color::Rgb(0xd8322a);
          quad(m + 1, outer * (HALF_ROAD + 0.45f), 0.45f, 1, 0, c);
          quad(m + 1, -outer * (HALF_ROAD + 0.45f), 0.45f, 1, 0, c);
        }
        break;
      }
      case TrackFeature::Type::Boost:
        for (float m = a + 1; m < b; m += 2.2f) chevron(m, 0, 2.4f, Color::Rgb(0xffc21a), 1);
        break;
      case TrackFeature::Type::Downhill:
        for (float m = a + 4; m < b - 2; m += 9) {
          if (InGap(plan, m)) continue;
          chevron(m, -3.8f, 1.2f, Color::Rgb(0x3aa0ff, 0.9f), 1);
          chevron(m, 3.8f, 1.2f, Color::Rgb(0x3aa0ff, 0.9f), 1);
        }
        break;
      default:
        break;
    }
  }
  // Mud: dark wet patches where the mud pits lie, and a start line.
  for (auto& t : plan.triggers) {
    if (t.kind != TrackPlan::TriggerKind::Mudpit) continue;
    for (float m = t.start; m < t.end; m += 1.5f) {
      float wobble = 0.6f * PerlinNoise(m * 0.3f, t.lane);
      quad(m, t.lane + wobble, t.width * 0.45f, 0.9f, 0, Color::Rgb(0x4a3322));
      quad(m + 0.5f, t.lane - wobble * 0.5f, t.width * 0.3f, 0.5f, 0, Color::Rgb(0x3a2818));
    }
  }
  for (int k = -6; k < 6; ++k)
    for (int row = 0; row < 2; ++row)
      quad(plan.gridAt + 6 + static_cast<float>(row) * 0.5f, static_cast<float>(k) + 0.5f, 0.25f, 0.25f, 0,
           (k + row) % 2 == 0 ? Color::Rgb(0xf6f6f6) : Color::Rgb(0x1a1a1a));
  marks->Changed();
  auto markMat = MaterialOf("lit", "RoadMarkings");
  markMat->renderQueue = render_queue::OPAQUE + 10;
  AddMesh(root, "RoadMarkings", marks, markMat)->castShadows = false;

  // The guide line's road meshes and the two edge strips, along the drivable centre.
  auto strip = [&](const char* name, float from, float to, bool edge) {
    auto s = std::make_shared<Mesh>(name);
    for (float m = 0; m <= plan.length; m += 2) {
      Frame f = FrameAt(plan, m);
      for (float x : {from, to}) {
        s->positions.push_back(f.p + f.right * x + f.up * (edge ? 0.05f : 0.045f));
        s->normals.push_back(f.up);
        s->uv.push_back({(x - from) / (to - from), m / 8});
        s->colors.push_back(Color::White());
      }
    }
    for (uint32_t i = 0; i + 3 < s->positions.size(); i += 2) {
      float m = static_cast<float>(i / 2) * 2;
      if (InGap(plan, m) || InGap(plan, m + 2)) continue;
      s->indices.insert(s->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
    s->Changed();
    return s;
  };
  auto guideMat = MaterialOf("guide_line", "GuideLine");
  guideMat->blend = BlendMode::Alpha;
  guideMat->depthWrite = false;
  guideMat->SetColor("_BaseColor", {1, 0.95f, 0.2f, 0});
  auto guide = AddMesh(root, "GuideLine", strip("GuideLine", -1.4f, 1.4f, false), guideMat);
  guide->castShadows = false;
  guide->Owner().SetTag("RoadFeedback");
  auto edgeMat = MaterialOf("track_edge", "TrackEdge");
  edgeMat->blend = BlendMode::Alpha;
  edgeMat->depthWrite = false;
  auto left = AddMesh(root, "EdgeLeft", strip("EdgeLeft", -HALF_DRIVABLE, -HALF_DRIVABLE + 2.5f, true), edgeMat);
  auto right = AddMesh(root, "EdgeRight", strip("EdgeRight", HALF_DRIVABLE - 2.5f, HALF_DRIVABLE, true), edgeMat);
  left->castShadows = right->castShadows = false;
  left->SetEnabled(false);
  right->SetEnabled(false);
  auto edges = root->Add<VisualTrackEdges>();
  edges->Editor_AssignLimits(left->OwnerRef(), right->OwnerRef());
  edges->Initialize();
}

// ---- ground ----

void BuildGround(const TrackPlan& plan, const Palette& pal, Ref<Object> root) {
  Mesh m;
  float lowest = 1e9f, highest = -1e9f;
  for (auto& p : plan.terrain.vertices) {
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  for (auto& p : plan.terrain.vertices) {
    m.positions.push_back(p);
    float h = Clamp01((p.y - lowest) / std::max(1.0f, highest - lowest));
    float n = PerlinNoise(p.x * 0.05f, p.z * 0.05f);
    Color c = Lerp(pal.groundLow, pal.groundHigh, Clamp01(h * 0.8f + (n - 0.5f) * 0.6f));
    float near = NearestRoad(plan, {p.x, p.z}).distance;
    c = Lerp(pal.groundNear, c, Clamp01((near - HALF_DRIVABLE) / 18));
    m.colors.push_back(c);
    m.uv.push_back({p.x, p.z});
  }
  m.indices = plan.terrain.indices;
  auto mesh = Faceted(m, "Ground");
  int terrainLayer = -1;
  auto names = Layers::All();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Terrain") terrainLayer = static_cast<int>(i);
  AddMesh(root, "Ground", mesh, MaterialOf("terrain", "Ground"), terrainLayer);
}

// ---- props ----

struct Placer {
  const TrackPlan& plan;
  TerrainGrid grid;
  Random random;
  // A point beside the road, `from`..`to` metres from its centre line, at `metres` along it.
  std::optional<Vec3> Beside(float metres, float from, float to, int side) {
    Frame f = FrameAt(plan, metres);
    float off = random.Range(from, to) * static_cast<float>(side);
    Vec3 p = f.p + Normalize(Vec3{f.right.x, 0, f.right.z}) * off + f.dir * random.Range(-3.0f, 3.0f);
    if (NearestRoad(plan, {p.x, p.z}).distance < from - 0.5f) return std::nullopt;  // a bend brings the road back
    p.y = grid.At(p.x, p.z);
    return p;
  }
};

void BuildScatter(const TrackPlan& plan, Landscape land, const Palette& pal, Ref<Object> root, WorldDressing& out) {
  Placer place{plan, TerrainGrid(plan), Random(std::hash<std::string>{}(plan.name) | 1)};
  auto rockObject = Object::Create("Rocks", root);
  auto rockRenderer = rockObject->Add<InstancedMeshRenderer>();
  rockRenderer->mesh = RockMesh(7, pal.rock);
  rockRenderer->material = MaterialOf("lit", "Rock");
  std::vector<Ref<InstancedMeshRenderer>> trees;
  for (int v = 0; v < 2; ++v) {
    auto o = Object::Create("Trees", root);
    auto r = o->Add<InstancedMeshRenderer>();
    r->mesh = TreeMesh(land, v, pal);
    r->material = MaterialOf("lit", "Tree");
    trees.push_back(r);
  }
  float treeEvery = land == Landscape::Desert ? 22 : land == Landscape::Arctic ? 9 : 6;
  float rockEvery = land == Landscape::Desert ? 10 : 16;
  for (float m = 5; m < plan.length; m += rockEvery)
    for (int side : {-1, 1}) {
      if (place.random.Chance(0.35f)) continue;
      auto p = place.Beside(m, HALF_DRIVABLE + 4, HALF_DRIVABLE + 40, side);
      if (!p) continue;
      float s = place.random.Range(0.6f, 2.4f);
      rockRenderer->instances.push_back(Trs(*p - Vec3(0, 0.25f * s, 0), AngleAxis(place.random.Range(0.0f, 360.0f), axis::UP),
                                            Vec3(s, s * place.random.Range(0.7f, 1.2f), s)));
      ++out.props;
    }
  for (float m = 3; m < plan.length; m += treeEvery)
    for (int side : {-1, 1}) {
      for (int k = 0; k < 2; ++k) {
        auto p = place.Beside(m, HALF_DRIVABLE + 6 + static_cast<float>(k) * 18, HALF_DRIVABLE + 24 + static_cast<float>(k) * 50, side);
        if (!p) continue;
        float s = place.random.Range(0.8f, 1.5f);
        trees[static_cast<size_t>(place.random.Range(0, 2))]->instances.push_back(
            Trs(*p - Vec3(0, 0.2f, 0), AngleAxis(place.random.Range(0.0f, 360.0f), axis::UP), Vec3(s)));
        ++out.props;
      }
    }
  rockRenderer->Changed();
  for (auto& t : trees) t->Changed();

  // Grass patches along the shoulders, 20 m long each, baked here at build time.
  if (land == Landscape::Arctic) return;
  auto tuft = GrassTuftMesh();
  auto grassMat = MaterialOf("grass", "Grass");
  grassMat->cull = CullMode::Off;
  grassMat->SetColor("color", pal.grass);
  int foliage = -1;
  auto names = Layers::All();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "SmallFoliage") foliage = static_cast<int>(i);
  for (float m = 10; m + 20 < plan.length; m += 20)
    for (int side : {-1, 1}) {
      if (InGap(plan, m) || InGap(plan, m + 20)) continue;
      Frame f0 = FrameAt(plan, m), f1 = FrameAt(plan, m + 20);
      Vec3 mid = (f0.p + f1.p) * 0.5f + Normalize(Vec3{f0.right.x, 0, f0.right.z}) * (HALF_DRIVABLE + 6.0f) * static_cast<float>(side);
      auto o = Object::Create("GrassPatch", root);
      if (foliage >= 0) o->SetLayer(foliage);
      o->SetPosition(mid);
      o->SetLocalScale({36, 12, 36});
      auto patch = o->Add<GrassPatch>();
      patch->isBaked = true;
      int count = land == Landscape::Desert ? 30 : 90;
      for (int k = 0; k < count; ++k) {
        auto p = place.Beside(m + place.random.Range(0.0f, 20.0f), HALF_DRIVABLE + 0.6f, HALF_DRIVABLE + 12, side);
        if (!p) continue;
        GrassPatch::RenderableGrass g;
        g.mesh = tuft;
        g.material = grassMat;
        float s = place.random.Range(0.7f, 1.4f);
        g.matrix = Trs(*p, AngleAxis(place.random.Range(0.0f, 360.0f), axis::UP), Vec3(s));
        g.settings.terrainNormal = {0, 1, 0};
        patch->grass.push_back(g);
      }
    }
}

// ---- furniture ----

std::shared_ptr<Mesh> ArchMesh(const Palette& pal) {
  Mesh m;
  auto box = shapes::Box();
  float half = HALF_DRIVABLE + 1.2f;
  for (float x : {-half, half}) {
    Append(m, *box, Trs({x, 3.2f, 0}, IDENTITY, {0.7f, 6.4f, 0.7f}), Color::Rgb(0x2a2e36));
    Append(m, *box, Trs({x, 0.3f, 0}, IDENTITY, {1.2f, 0.6f, 1.2f}), Color::Rgb(0x3a3f48));
  }
  Append(m, *box, Trs({0, 6.6f, 0}, IDENTITY, {2 * half + 0.7f, 1.6f, 0.5f}), pal.bannerA);
  Append(m, *box, Trs({0, 6.6f, -0.01f}, IDENTITY, {2 * half - 1.5f, 0.9f, 0.52f}), pal.bannerB);
  for (int k = -5; k <= 5; ++k)
    Append(m, *box, Trs({static_cast<float>(k) * 1.4f, 6.6f, -0.02f}, IDENTITY, {0.6f, 0.6f, 0.54f}),
           k % 2 ? Color::Rgb(0xf5f5f5) : Color::Rgb(0x151515));
  return Faceted(m, "StartArch");
}

std::shared_ptr<Mesh> BannerMesh(Color a, Color b) {
  Mesh m;
  auto box = shapes::Box();
  Append(m, *box, Trs({-1.9f, 0.9f, 0}, IDENTITY, {0.1f, 1.8f, 0.1f}), Color::Rgb(0x30343a));
  Append(m, *box, Trs({1.9f, 0.9f, 0}, IDENTITY, {0.1f, 1.8f, 0.1f}), Color::Rgb(0x30343a));
  Append(m, *box, Trs({0, 1.25f, 0}, IDENTITY, {3.8f, 0.9f, 0.06f}), a);
  Append(m, *box, Trs({0, 1.25f, -0.01f}, IDENTITY, {2.6f, 0.3f, 0.07f}), b);
  return Faceted(m, "Banner");
}

std::shared_ptr<Mesh> FenceMesh(const Palette& pal) {
  Mesh m;
  auto box = shapes::Box();
  Append(m, *box, Trs({0, 0.55f, 0}, IDENTITY, {0.14f, 1.1f, 0.14f}), pal.fence);
  Append(m, *box, Trs({0, 0.8f, 1.5f}, IDENTITY, {0.08f, 0.12f, 3.0f}), pal.fence);
  Append(m, *box, Trs({0, 0.4f, 1.5f}, IDENTITY, {0.08f, 0.12f, 3.0f}), pal.fence);
  return Faceted(m, "Fence");
}

// A trackside figure with its clothing alternatives as child objects; SpectatorHelper picks.
Ref<Object> BuildSpectator(Ref<Object> parent, Vec3 at, Vec3 facing, bool winter, const std::shared_ptr<Material>& mat) {
  auto o = Object::CreateInactive("Spectator", parent);
  o->SetPosition(at);
  o->SetRotation(LookRotation(Normalize(Vec3{facing.x, 0, facing.z})));
  static auto box = shapes::Box();
  static auto ball = shapes::Sphere(0.5f, 8, 6);
  auto part = [&](const char* name, std::shared_ptr<Mesh> mesh, Vec3 p, Vec3 s, bool shown) {
    auto c = Object::Create(name, o);
    c->SetLocalPosition(p);
    c->SetLocalScale(s);
    c->Add<MeshRenderer>(mesh, mat);
    c->SetActive(shown);
    return c;
  };
  auto h = o->Add<SpectatorHelper>();
  h->b_winter = winter;
  h->head = part("Head", ball, {0, 1.62f, 0}, Vec3(0.26f), true);
  h->shirt = {part("ShirtA", box, {0, 1.18f, 0}, {0.42f, 0.56f, 0.24f}, false), part("ShirtB", box, {0, 1.2f, 0}, {0.46f, 0.6f, 0.26f}, false)};
  h->longsleeves = part("LongSleeves", box, {0, 1.2f, 0}, {0.64f, 0.5f, 0.16f}, false);
  h->shortleeves = part("ShortSleeves", box, {0, 1.33f, 0}, {0.62f, 0.22f, 0.16f}, false);
  h->noleeves = part("Arms", box, {0, 1.22f, 0}, {0.6f, 0.46f, 0.12f}, false);
  h->hoodie = part("Hoodie", box, {0, 1.45f, -0.12f}, {0.34f, 0.2f, 0.1f}, false);
  h->pants = {part("Trousers", box, {0, 0.46f, 0}, {0.38f, 0.92f, 0.22f}, false), part("Shorts", box, {0, 0.5f, 0}, {0.36f, 0.84f, 0.2f}, false)};
  h->hats = {part("Cap", box, {0, 1.8f, 0.04f}, {0.28f, 0.1f, 0.34f}, false), part("Hat", ball, {0, 1.78f, 0}, {0.38f, 0.14f, 0.38f}, false)};
  h->winterhats = {part("Beanie", ball, {0, 1.76f, 0}, {0.3f, 0.22f, 0.3f}, false)};
  h->hair = {part("HairTop", ball, {0, 1.72f, -0.02f}, {0.28f, 0.14f, 0.28f}, false), part("HairBack", box, {0, 1.6f, -0.1f}, {0.24f, 0.2f, 0.08f}, false)};
  h->facialHair = {part("Beard", box, {0, 1.52f, 0.1f}, {0.16f, 0.1f, 0.06f}, false)};
  h->sunglasses = part("Glasses", box, {0, 1.65f, 0.12f}, {0.22f, 0.05f, 0.03f}, false);
  h->SkinRandomColor = {Color::Rgb(0xf1c9a5), Color::Rgb(0xd49a6a), Color::Rgb(0x9a6440), Color::Rgb(0x5e3a24)};
  h->HatRandomColor = {Color::Rgb(0xe23b2e), Color::Rgb(0x2a6fdb), Color::Rgb(0xf2c21b), Color::Rgb(0x202020)};
  h->ShirtRandomColor = {Color::Rgb(0xff7a1a), Color::Rgb(0x2f9e5a), Color::Rgb(0x3a5fcd), Color::Rgb(0xe8e8e8), Color::Rgb(0xc0304a)};
  h->PantsRandomColor = {Color::Rgb(0x2b3a55), Color::Rgb(0x4a4036), Color::Rgb(0x6b6f76), Color::Rgb(0x1e1e22)};
  h->heightVariance = 0.08f;
  o->SetActive(true);
  return o;
}

void BuildFurniture(const TrackPlan& plan, Landscape land, const Palette& pal, Ref<Object> root, WorldDressing& out) {
  TerrainGrid grid(plan);
  auto mat = MaterialOf("lit", "Furniture");
  // The start arch spans the two pillars the track stands there (their colliders are the track's).
  std::vector<const TrackPlan::Prop*> pillars;
  for (auto& p : plan.props)
    if (p.kind == TrackPlan::Prop::Kind::ArchPillar) pillars.push_back(&p);
  if (pillars.size() == 2) {
    Frame start = FrameAt(plan, pillars[0]->metres);
    Vec3 foot = (pillars[0]->position + pillars[1]->position) * 0.5f;
    auto arch = AddMesh(root, "StartArch", ArchMesh(pal), mat);
    arch->Owner().SetPositionAndRotation({foot.x, start.p.y, foot.z}, LookRotation(Normalize(Vec3{start.dir.x, 0, start.dir.z})));
    ++out.props;
  }
  // Banners on both sides near the start and finish and at every corner's entry; fences on the outside of corners.
  auto banners = Object::Create("Banners", root)->Add<InstancedMeshRenderer>();
  banners->mesh = BannerMesh(pal.bannerA, pal.bannerB);
  banners->material = mat;
  auto fences = Object::Create("Fences", root)->Add<InstancedMeshRenderer>();
  fences->mesh = FenceMesh(pal);
  fences->material = mat;
  auto bannerAt = [&](float metres, int side) {
    if (InGap(plan, metres)) return;
    Frame f = FrameAt(plan, metres);
    Vec3 flatRight = Normalize(Vec3{f.right.x, 0, f.right.z});
    Vec3 p = f.p + flatRight * (HALF_DRIVABLE + 1.6f) * static_cast<float>(side);
    p.y = std::min(grid.At(p.x, p.z), f.p.y - 0.1f);
    banners->instances.push_back(Trs(p, LookRotation(-flatRight * static_cast<float>(side)), Vec3(1)));
    ++out.props;
  };
  for (float m = plan.gridAt - 20; m < plan.gridAt + 40; m += 7) {
    bannerAt(m, -1);
    bannerAt(m, 1);
  }
  float goal = 0;
  for (auto& f : plan.features)
    if (f.type == TrackFeature::Type::Goal && !f.flag) goal = f.start * plan.length;
  for (float m = goal - 25; m < goal + 15; m += 8) {
    bannerAt(m, -1);
    bannerAt(m, 1);
  }
  auto spectatorMat = MaterialOf("spectator", "Spectator");
  auto people = Object::Create("Spectators", root);
  Random random(std::hash<std::string>{}(plan.name) ^ 0x51);
  auto crowd = [&](float metres, int side, int count) {
    Frame f = FrameAt(plan, metres);
    Vec3 flatRight = Normalize(Vec3{f.right.x, 0, f.right.z});
    for (int k = 0; k < count; ++k) {
      float along = static_cast<float>(k) * 1.3f + random.Range(-0.3f, 0.3f);
      Vec3 p = f.p + flatRight * (HALF_DRIVABLE + 4.5f + random.Range(0.0f, 1.8f)) * static_cast<float>(side) + f.dir * along;
      if (NearestRoad(plan, {p.x, p.z}).distance < HALF_DRIVABLE + 3) continue;
      p.y = grid.At(p.x, p.z);
      BuildSpectator(people, p, f.p - p, land == Landscape::Arctic, spectatorMat);
      ++out.spectators;
    }
  };
  crowd(plan.gridAt + 12, -1, 6);
  crowd(plan.gridAt + 14, 1, 5);
  crowd(goal - 10, 1, 6);
  for (auto& f : plan.features) {
    if (f.type != TrackFeature::Type::Corner) continue;
    float a = f.start * plan.length, b = f.end * plan.length;
    int outer = f.direction > 0 ? 1 : -1;
    bannerAt(a - 4, -outer);
    bannerAt(a + 4, outer);
    for (float m = a; m < b; m += 3) {
      if (InGap(plan, m)) continue;
      Frame fr = FrameAt(plan, m);
      Vec3 flatRight = Normalize(Vec3{fr.right.x, 0, fr.right.z});
      Vec3 p = fr.p + flatRight * (HALF_DRIVABLE + 2.5f) * static_cast<float>(outer);
      if (NearestRoad(plan, {p.x, p.z}).distance < HALF_DRIVABLE + 1.5f) continue;
      p.y = grid.At(p.x, p.z);
      fences->instances.push_back(Trs(p, LookRotation(Normalize(Vec3{fr.dir.x, 0, fr.dir.z})), Vec3(1)));
      ++out.props;
    }
    crowd((a + b) * 0.5f, outer, 4);
  }
  banners->Changed();
  fences->Changed();
}

// ---- props the track stands beside the road ----

std::shared_ptr<Mesh> PropMesh(TrackPlan::Prop::Kind kind, const Palette& pal) {
  using PK = TrackPlan::Prop::Kind;
  Mesh m;
  auto box = shapes::Box();
  switch (kind) {
    case PK::Barrel: {
      auto drum = shapes::Cylinder(0.4f, 1, 12);
      Append(m, *drum, Trs({0, 0.5f, 0}, IDENTITY, Vec3(1)), Color::Rgb(0xd8402a));
      for (float y : {0.3f, 0.7f}) Append(m, *drum, Trs({0, y, 0}, IDENTITY, {1.03f, 0.08f, 1.03f}), Color::Rgb(0xf2f2f2));
      return Faceted(m, "Barrel");
    }
    case PK::Cone: {
      for (int k = 0; k < 4; ++k) {
        float w = 0.42f - static_cast<float>(k) * 0.1f;
        Append(m, *box, Trs({0, 0.09f + static_cast<float>(k) * 0.17f, 0}, IDENTITY, {w, 0.18f, w}),
               k == 2 ? Color::Rgb(0xf5f5f5) : Color::Rgb(0xff7a1a));
      }
      Append(m, *box, Trs({0, 0.02f, 0}, IDENTITY, {0.5f, 0.04f, 0.5f}), Color::Rgb(0x303030));
      return Faceted(m, "Cone");
    }
    case PK::Board:
      Append(m, *box, Trs({0, 0.6f, 0}, IDENTITY, {2.0f, 1.1f, 0.08f}), pal.bannerA);
      Append(m, *box, Trs({0, 0.65f, -0.01f}, IDENTITY, {1.5f, 0.4f, 0.1f}), pal.bannerB);
      for (float x : {-0.9f, 0.9f}) Append(m, *box, Trs({x, 0.3f, 0.1f}, IDENTITY, {0.08f, 0.6f, 0.2f}), Color::Rgb(0x30343a));
      return Faceted(m, "Board");
    case PK::Boulder:
    case PK::ArchPillar:
      break;
  }
  return nullptr;
}

// Draws each prop under its "Visual" object, so a loose one shows where physics takes it.
void BuildProps(const TrackPlan& plan, const Palette& pal, Ref<Object> track, WorldDressing& out) {
  auto props = track ? track->Find("Props") : Ref<Object>();
  if (!props) return;
  auto mat = MaterialOf("lit", "Props");
  std::map<std::string, std::shared_ptr<Mesh>> meshes;
  using PK = TrackPlan::Prop::Kind;
  for (PK kind : {PK::Barrel, PK::Cone, PK::Board}) meshes[PropName(kind)] = PropMesh(kind, pal);
  auto boulder = RockMesh(11, pal.rock);
  for (auto& o : props->Children()) {
    auto visual = o->Find("Visual");
    if (!visual) continue;
    if (o->Name() == PropName(PK::Boulder)) {
      auto r = AddMesh(visual, "Mesh", boulder, mat);
      r->Owner().SetLocalScale({2.4f, 1.9f, 2.4f});
      r->Owner().SetLocalPosition({0, -0.15f, 0});
    } else if (auto it = meshes.find(o->Name()); it != meshes.end()) {
      AddMesh(visual, "Mesh", it->second, mat);
    } else {
      continue;
    }
    ++out.props;
  }
  (void)plan;
}

// ---- water at fords ----

void BuildWater(const TrackPlan& plan, Ref<Object> root) {
  for (auto& t : plan.triggers) {
    if (t.kind != TrackPlan::TriggerKind::Slowdown) continue;
    auto mesh = std::make_shared<Mesh>("Water");
    for (float m = t.start - 2; m <= t.end + 2; m += 1) {
      Frame f = FrameAt(plan, m);
      for (float x : {-HALF_DRIVABLE - 8, HALF_DRIVABLE + 8}) {
        mesh->positions.push_back(f.p + Normalize(Vec3{f.right.x, 0, f.right.z}) * x + Vec3(0, 0.12f, 0));
        mesh->normals.push_back({0, 1, 0});
        mesh->uv.push_back({x, m});
        mesh->colors.push_back(Color::White());
      }
    }
    for (uint32_t i = 0; i + 3 < mesh->positions.size(); i += 2) mesh->indices.insert(mesh->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    mesh->Changed();
    auto mat = MaterialOf("water", "Water");
    mat->blend = BlendMode::Alpha;
    mat->depthWrite = false;
    auto o = AddMesh(root, "Water", mesh, mat, -1);
    o->castShadows = false;
    int waterLayer = -1;
    auto names = Layers::All();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == "Water") waterLayer = static_cast<int>(i);
    if (waterLayer >= 0) o->Owner().SetLayer(waterLayer);
    o->Owner().Add<Water>();
  }
}

// ---- weather, sky and light ----

std::shared_ptr<Texture> SkyGradient(Color top, Color horizon, Color bottom) {
  Image image(1, 64);
  for (int y = 0; y < 64; ++y) {
    float v = static_cast<float>(y) / 63;  // 0 bottom .. 1 top; the horizon at the middle
    Color c = v >= 0.5f ? Lerp(horizon, top, std::pow((v - 0.5f) * 2, 0.6f)) : Lerp(horizon, bottom, std::pow((0.5f - v) * 2, 0.5f));
    image.SetPixel(0, y, c);
  }
  return std::make_shared<Texture>(std::move(image), "SkyGradient");
}

struct WeatherLook {
  std::string name;
  float altitude, azimuth;
  int weight;
  Color top, horizon, bottom, fog, sun, horizonWarm;
  float sunIntensity, fogStart, fogExponent, ambient;
};

std::vector<WeatherLook> LooksOf(Landscape l) {
  switch (l) {
    case Landscape::Forest:
      return {{"ForestMorning", 38, 60, 2, Color::Rgb(0x3f7fcf), Color::Rgb(0xcfe2ee), Color::Rgb(0x6f8a5a), Color::Rgb(0xbdd3e2),
               Color::Rgb(0xfff0d8), Color::Rgb(0xf6e2c0), 1.15f, 60, 1.2f, 1.0f},
              {"ForestOvercast", 50, 150, 1, Color::Rgb(0x7d8fa3), Color::Rgb(0xc3cbd2), Color::Rgb(0x6a7460), Color::Rgb(0xb7c0c8),
               Color::Rgb(0xe8ecf0), Color::Rgb(0xd4dae0), 0.8f, 35, 1.6f, 1.25f}};
    case Landscape::Arctic:
      return {{"ArcticClear", 24, 130, 2, Color::Rgb(0x2d6fd0), Color::Rgb(0xd8e8f4), Color::Rgb(0xb8c8d8), Color::Rgb(0xd0e0ee),
               Color::Rgb(0xfff4e6), Color::Rgb(0xffe0c8), 1.1f, 70, 1.0f, 1.1f},
              {"ArcticHaze", 18, 60, 1, Color::Rgb(0x8aa4c0), Color::Rgb(0xdfe6ee), Color::Rgb(0xc8d2dc), Color::Rgb(0xdde4ec),
               Color::Rgb(0xffe8d0), Color::Rgb(0xf0d8c8), 0.85f, 30, 1.8f, 1.3f}};
    case Landscape::Jungle:
      return {{"JungleHumid", 60, 20, 2, Color::Rgb(0x4a8ad8), Color::Rgb(0xd8e6d0), Color::Rgb(0x4e6a3a), Color::Rgb(0xc8dcc8),
               Color::Rgb(0xfff2d0), Color::Rgb(0xf0e8c0), 1.1f, 45, 1.4f, 1.05f},
              {"JungleDusk", 16, 250, 1, Color::Rgb(0x3a4f8a), Color::Rgb(0xf0b880), Color::Rgb(0x4a4a3a), Color::Rgb(0xe0b890),
               Color::Rgb(0xffb870), Color::Rgb(0xff9a60), 0.95f, 40, 1.3f, 0.9f}};
    case Landscape::Desert:
    default:
      return {{"DesertNoon", 55, 30, 3, Color::Rgb(0x2f78d0), Color::Rgb(0xe6dcc8), Color::Rgb(0xc8a878), Color::Rgb(0xe0d4bc),
               Color::Rgb(0xfff2dc), Color::Rgb(0xfbe6c8), 1.2f, 80, 1.0f, 1.0f},
              {"DesertEvening", 20, 120, 1, Color::Rgb(0x3e5fa8), Color::Rgb(0xf6c890), Color::Rgb(0xb88a60), Color::Rgb(0xecc8a0),
               Color::Rgb(0xffc88a), Color::Rgb(0xffb070), 1.05f, 60, 1.2f, 0.95f}};
  }
}

std::shared_ptr<Mesh> DomeMesh() {
  auto sphere = shapes::Sphere(1, 24, 12);
  return sphere;
}

Ref<Object> BuildWeather(const TrackPlan& plan, Landscape land, Ref<Object> root) {
  auto skyObject = Object::Create("SkyDome", root);
  skyObject->SetTag("Sky");
  auto domeMat = MaterialOf("sky_dome", "SkyDome");
  domeMat->cull = CullMode::Front;
  domeMat->depthWrite = false;
  domeMat->renderQueue = render_queue::BACKGROUND;
  auto domeMesh = Object::Create("Dome", skyObject);
  domeMesh->SetLocalScale(Vec3(700));
  auto domeRenderer = domeMesh->Add<MeshRenderer>(DomeMesh(), domeMat);
  domeRenderer->castShadows = false;
  domeRenderer->receiveShadows = false;
  skyObject->Add<Sky>();

  auto flareTemplate = Object::Create("LensFlare", root);
  flareTemplate->SetTag("SceneLensFlare");
  auto templateFlare = flareTemplate->Add<LensFlare>();
  templateFlare->occluders = Layers::GetMask({"Terrain", "Default", "Obstacles"});
  flareTemplate->Add<LensFlareHelper>();
  auto flareAsset = std::make_shared<FlareAsset>();
  flareAsset->elements = {{0, 0.32f, Color::Rgb(0xfff4d8, 0.5f)}, {0.45f, 0.05f, Color::Rgb(0xffd890, 0.25f)},
                          {0.8f, 0.09f, Color::Rgb(0x9ad0ff, 0.18f)}, {1.3f, 0.04f, Color::Rgb(0xffa060, 0.22f)},
                          {1.7f, 0.14f, Color::Rgb(0xc0e0ff, 0.12f)}};

  auto probe = Object::Create("ReflectionProbe", root);
  probe->SetTag("ReflectionProbe");
  probe->SetPosition(plan.spline.GetPoint(plan.T(plan.gridAt)) + Vec3(0, 3, 0));
  probe->Add<ReflectionHelper>();

  auto weatherObject = Object::CreateInactive("Weather", root);
  auto sunObject = Object::Create("Sun", weatherObject);
  auto sun = sunObject->Add<Light>();
  sun->shadowStrength = 0.7f;
  auto probeCam = Object::Create("ProbeCamera", weatherObject);
  auto cam = probeCam->Add<Camera>();
  cam->SetEnabled(false);
  auto weather = weatherObject->Add<Weather>();
  weather->sun = sun;
  weather->probeCamera = cam;
  for (auto& look : LooksOf(land)) {
    auto sky = std::make_shared<SkyTexture>();
    sky->skyTexture = SkyGradient(look.top, look.horizon, look.bottom);
    sky->approximateColor = Lerp(look.top, look.horizon, 0.6f);
    sky->top = look.top;
    sky->horizon = look.horizon;
    sky->bottom = look.bottom;
    sky->lensFlareAltitude = look.altitude;
    sky->lensFlareSettings = SkyTexture::LensFlareSettings{flareAsset, Color::White(), 0.8f, 0.3f};
    SkyLibrary::Add("Skies/" + look.name, sky);
    auto s = std::make_shared<WeatherSettings>();
    s->name = look.name;
    s->skyAssetPath = "Resources/Skies/" + look.name;
    s->sun.color = look.sun;
    s->sun.intensity = look.sunIntensity;
    s->environmentLight = {look.ambient * 0.55f, 1};
    s->fog.startDistance = look.fogStart;
    s->fog.exponent = look.fogExponent;
    s->fog.primaryColor = look.fog;
    s->fog.horizonColorLeft = look.horizon;
    s->fog.horizonColorRight = look.horizonWarm;
    s->fog.horizonColorBack = Lerp(look.horizon, look.top, 0.3f);
    s->fog.sunDiscColor = look.sun;
    weather->weatherVariants.push_back({s, look.altitude, look.azimuth, look.weight});
  }
  weatherObject->SetActive(true);
  return weatherObject;
}

}  // namespace

Landscape LandscapeOf(const std::string& biome) {
  if (biome == "forest") return Landscape::Forest;
  if (biome == "arctic") return Landscape::Arctic;
  if (biome == "jungle") return Landscape::Jungle;
  return Landscape::Desert;
}

float GroundHeightAt(const TrackPlan& plan, float x, float z) { return TerrainGrid(plan).At(x, z); }

WorldDressing DressTrack(const TrackPlan& plan, Ref<Object> parent) { return DressTrackScene(plan, Ref<Object>(), parent); }

WorldDressing DressTrackScene(const TrackPlan& plan, Ref<Object> track, Ref<Object> parent) {
  WorldDressing out;
  Landscape land = LandscapeOf(plan.biome);
  Palette pal = PaletteOf(land);
  out.root = Object::CreateInactive("WorldDressing", parent);
  BuildGround(plan, pal, out.root);
  BuildRoad(plan, pal, out.root);
  BuildScatter(plan, land, pal, out.root, out);
  BuildFurniture(plan, land, pal, out.root, out);
  BuildProps(plan, pal, track, out);
  BuildWater(plan, out.root);
  out.root->Add<GraphicsDetailSettings>();
  out.weather = BuildWeather(plan, land, out.root);
  out.root->SetActive(true);
  return out;
}

}  // namespace dravik
