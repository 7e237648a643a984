#include "visuals/world/world_dressing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model.h"
#include "engine/render/shader.h"
#include "engine/render/render_component.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "simulation/track/paint_brush.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"
#include "toolbox/core/async_awake.h"
#include "toolbox/core/layers.h"
#include "visuals/car/car_material_config.h"
#include "visuals/world/grass_patch.h"
#include "visuals/world/pickup_looks.h"
#include "visuals/world/quality_tiers.h"
#include "visuals/world/road_guides.h"
#include "visuals/world/scenery.h"
#include "visuals/world/scene_scripts.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"

namespace dravik {

namespace {

constexpr float HALF_ROAD = TrackPlan::WIDTH * 0.5f;
constexpr float HALF_DRIVABLE = HALF_ROAD + TrackPlan::SHOULDER;
constexpr float TERRAIN_CELL = 5;
constexpr float GROUND_CELL = 60;  // metres a side of the cells the ground and road are drawn in
// From here on, rocks, trees, plants, fences and banners stand a few dozen pixels high at most and
// draw a coarse copy.
constexpr float SCATTER_FAR_DISTANCE = 110;  // metres from the camera
constexpr float ARCH_SPAN = 20.4f;  // between the centres of the arch model's pillars

// The colours the dressing paints itself: the ground and the road's bands. Everything standing beside
// the road is scenery content with colours of its own.
struct Palette {
  Color groundLow, groundHigh, groundNear, road, shoulder, rut;
};

Palette PaletteOf(Landscape l) {
  switch (l) {
    case Landscape::Forest:
      return {Color::Rgb(0x5d8a3c), Color::Rgb(0x7f9950), Color::Rgb(0x6d7f44), Color::Rgb(0x8a6a4a), Color::Rgb(0x7a6446),
              Color::Rgb(0x6e5238)};
    case Landscape::Arctic:
      return {Color::Rgb(0xe9eff5), Color::Rgb(0xcfdbe8), Color::Rgb(0xdde5ee), Color::Rgb(0xb9c2cc), Color::Rgb(0xd4dce5),
              Color::Rgb(0x9aa4ae)};
    case Landscape::Jungle:
      return {Color::Rgb(0x3f7a2e), Color::Rgb(0x5a8a34), Color::Rgb(0x4e6e2c), Color::Rgb(0x8e5a3a), Color::Rgb(0x7a5232),
              Color::Rgb(0x6a4028)};
    case Landscape::Desert:
    default:
      // The track is packed, darker earth, so that it stands out from the loose sand beside it.
      return {Color::Rgb(0xdcb57c), Color::Rgb(0xc9925e), Color::Rgb(0xd2a870), Color::Rgb(0x9c7250), Color::Rgb(0xb88c5e),
              Color::Rgb(0x80583a)};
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

// Splits a mesh into square cells of the ground plan by where each triangle's middle lies, so that
// the renderer can leave out the cells the camera does not see. Every stream is copied as it is, so
// the cells meet without seams.
std::vector<std::shared_ptr<Mesh>> SplitIntoCells(const Mesh& m, float cell, const std::string& name) {
  std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cells;
  std::map<std::pair<int, int>, std::map<uint32_t, uint32_t>> remap;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 mid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
    std::pair<int, int> key{static_cast<int>(std::floor(mid.x / cell)), static_cast<int>(std::floor(mid.z / cell))};
    auto& out = cells[key];
    if (!out) out = std::make_shared<Mesh>(name);
    auto& ids = remap[key];
    for (size_t k = 0; k < 3; ++k) {
      uint32_t i = m.indices[t + k];
      auto [it, fresh] = ids.try_emplace(i, static_cast<uint32_t>(out->positions.size()));
      if (fresh) {
        out->positions.push_back(m.positions[i]);
        if (!m.normals.empty()) out->normals.push_back(m.normals[i]);
        if (!m.uv.empty()) out->uv.push_back(m.uv[i]);
        if (!m.uv2.empty()) out->uv2.push_back(m.uv2[i]);
        if (!m.colors.empty()) out->colors.push_back(m.colors[i]);
        if (!m.tangents.empty()) out->tangents.push_back(m.tangents[i]);
      }
      out->indices.push_back(it->second);
    }
  }
  std::vector<std::shared_ptr<Mesh>> result;
  for (auto& [key, mesh] : cells) {
    mesh->Changed();
    result.push_back(mesh);
  }
  return result;
}

// A mesh drawn as cells under one parent object, all sharing its material.
Ref<Object> AddCells(Ref<Object> parent, const char* name, const Mesh& mesh, float cell,
                     const std::shared_ptr<Material>& mat, int layer) {
  auto o = Object::Create(name, parent);
  if (layer >= 0) o->SetLayer(layer);
  for (auto& part : SplitIntoCells(mesh, cell, name)) {
    auto c = Object::Create(name, o);
    if (layer >= 0) c->SetLayer(layer);
    // Ground and road receive the sun's shadows but cast none: the shadow pass would draw them all
    // again, and their grazing self-shadow only streaks the slopes.
    c->Add<MeshRenderer>(part, mat)->castShadows = false;
  }
  return o;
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

// The road is drawn in stretches of this many rows (a row a metre), each with copies for far away
// that keep only every `step`-th row: a stretch's first and last rows, and those at the edges of
// jump gaps, stay in every copy, so stretches meet without a crack whichever copy each draws.
constexpr size_t ROAD_STRETCH_ROWS = 96;
struct RoadLevel {
  size_t step;
  float fromDistance;  // metres from the camera to the middle of a stretch
};
// Past 150 m a row's 12 m chord strays from the bend by a pixel or less.
constexpr RoadLevel ROAD_LEVELS[] = {{4, 50}, {12, 150}};

// The quads between consecutive kept rows of a road mesh (rows of `columns` vertices), left out
// where a row from one to the next lies in a gap.
std::shared_ptr<Mesh> RoadRows(const Mesh& road, size_t columns, const std::vector<size_t>& rows, const std::vector<bool>& gap) {
  auto out = std::make_shared<Mesh>(road.Name());
  for (size_t row : rows)
    for (size_t k = 0; k < columns; ++k) {
      size_t i = row * columns + k;
      out->positions.push_back(road.positions[i]);
      out->normals.push_back(road.normals[i]);
      out->uv.push_back(road.uv[i]);
      out->colors.push_back(road.colors[i]);
    }
  for (size_t n = 0; n + 1 < rows.size(); ++n) {
    bool open = true;
    for (size_t r = rows[n]; r <= rows[n + 1] && open; ++r) open = !gap[r];
    if (!open) continue;
    for (size_t k = 0; k + 1 < columns; ++k) {
      auto a = static_cast<uint32_t>(n * columns + k);
      auto b = a + 1, c = a + static_cast<uint32_t>(columns), d = c + 1;
      out->indices.insert(out->indices.end(), {a, c, b, b, c, d});
    }
  }
  out->Changed();
  return out;
}

// The road's rows split into stretches under one "RoadSurface" object; a stretch that has no quad
// (all in a gap) is left out.
void AddRoadStretches(Ref<Object> parent, const Mesh& road, size_t columns, const std::vector<bool>& gap,
                      const std::shared_ptr<Material>& mat, int layer) {
  auto o = Object::Create("RoadSurface", parent);
  if (layer >= 0) o->SetLayer(layer);
  size_t count = gap.size();
  for (size_t first = 0; first + 1 < count; first += ROAD_STRETCH_ROWS) {
    size_t last = std::min(first + ROAD_STRETCH_ROWS, count - 1);
    auto rowsAt = [&](size_t step) {
      std::vector<size_t> kept;
      for (size_t r = first; r <= last; ++r) {
        bool edge = r == first || r == last || gap[r] != gap[r - 1] || gap[r] != gap[r + 1];
        if (edge || (r - first) % step == 0) kept.push_back(r);
      }
      return kept;
    };
    auto near = RoadRows(road, columns, rowsAt(1), gap);
    if (near->indices.empty()) continue;
    auto stretch = Object::Create("RoadSurface", o);
    if (layer >= 0) stretch->SetLayer(layer);
    // The road receives the sun's shadows but casts none, as the ground.
    auto r = stretch->Add<MeshRenderer>(near, mat);
    r->castShadows = false;
    for (auto level : ROAD_LEVELS)
      r->lods.push_back({RoadRows(road, columns, rowsAt(level.step), gap), level.fromDistance});
  }
}

// With live features the boost pads are drawn by their features instead.
void BuildRoad(const TrackPlan& plan, const Palette& pal, Ref<Object> root, bool liveFeatures) {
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
  std::vector<bool> gap(rowsAt.size());
  for (size_t r = 0; r < rowsAt.size(); ++r) gap[r] = InGap(plan, rowsAt[r]);
  auto mat = MaterialOf("terrain", "Road");
  mat->SetFloat("_Detail", 0.5f);
  AddRoadStretches(root, *mesh, N, gap, mat, LayerIndex("RoadWorldSpace"));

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
        if (liveFeatures) break;
        // Across all the drivable width, as the live pads are drawn.
        for (float m = a + 1; m < b; m += 2.2f)
          for (float lateral : {-0.75f, -0.25f, 0.25f, 0.75f}) chevron(m, lateral * HALF_DRIVABLE, HALF_DRIVABLE * 0.25f, Color::Rgb(0xffc21a), 1);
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
  // Each patch is one continuous ribbon with a wavy outline, rounded off at its ends, and a darker
  // wet core along it, so that it reads as one pit rather than a stack of bars.
  auto ribbon = [&](float from, float to, float lift, const std::function<Vec2(float)>& edges, Color c) {
    auto first = static_cast<uint32_t>(marks->positions.size());
    int rows = 0;
    for (float m = from;; m = std::min(m + 0.75f, to)) {
      Frame f = FrameAt(plan, m);
      Vec2 e = edges(m);
      Vec3 o = f.p + f.up * lift;
      marks->positions.insert(marks->positions.end(), {o + f.right * e.x, o + f.right * e.y});
      for (int i = 0; i < 2; ++i) {
        marks->normals.push_back(f.up);
        marks->uv.push_back({0, 0});
        marks->colors.push_back(c);
      }
      ++rows;
      if (m >= to) break;
    }
    for (int r = 0; r + 1 < rows; ++r) {
      uint32_t a = first + static_cast<uint32_t>(r) * 2;
      marks->indices.insert(marks->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  };
  for (auto& t : plan.triggers) {
    if (t.kind != TrackPlan::TriggerKind::Mudpit || t.end <= t.start) continue;
    float length = t.end - t.start;
    auto ends = [&](float m) {
      float u = Clamp01(std::min(m - t.start, t.end - m) / std::min(2.5f, length * 0.5f));
      return std::sqrt(u * (2 - u));  // a quarter circle at each end
    };
    ribbon(t.start, t.end, 0.035f, [&](float m) {
      float half = t.width * 0.5f * (0.35f + 0.65f * ends(m));
      return Vec2{t.lane - half + 0.8f * (PerlinNoise(m * 0.35f, t.lane) - 0.5f),
                  t.lane + half + 0.8f * (PerlinNoise(m * 0.35f, t.lane + 7) - 0.5f)};
    }, Color::Rgb(0x4a3322));
    ribbon(t.start + 0.8f, t.end - 0.8f, 0.04f, [&](float m) {
      float half = t.width * 0.28f * ends(m) + 0.05f;
      float wander = 0.6f * (PerlinNoise(m * 0.2f, t.lane + 3) - 0.5f);
      return Vec2{t.lane + wander - half, t.lane + wander + half};
    }, Color::Rgb(0x3a2818));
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
      auto m = static_cast<float>(i);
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
  // The strip spans the car's whole lane range: the line, drawn at its middle, is shifted across by
  // the car's lane as a texture offset, half a strip for a car at either limit, so it runs under the car.
  float laneRange = HALF_ROAD + plan.dravikRange;
  auto guide = AddMesh(root, "GuideLine", strip("GuideLine", -laneRange, laneRange, false), guideMat);
  guide->castShadows = false;
  // Fully transparent until the player's guide line shows it (VisualDriveline::SetVisible): drawing
  // it before would cost a blended pass over the whole road for nothing.
  guide->SetEnabled(false);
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

// ---- live feature markings ----
// Boost pads, corner bands, downhill landing lines and mud-pit tracks are drawn by renderers on the
// track's own feature objects, so that each feature shows, fades and flashes them as the race goes.

std::shared_ptr<Material> FeatureMaterial(const char* name, Color base) {
  auto m = MaterialOf("track_feature", name);
  m->blend = BlendMode::Alpha;
  m->depthWrite = false;
  m->renderQueue = render_queue::TRANSPARENT - 10;
  m->SetColor("_BaseColor", base);
  return m;
}

// A band along the road from metre a to b between two lateral offsets, lifted a little; u runs
// across 0..1, v along 0..1 (or metres / vMetres when given).
std::shared_ptr<Mesh> RoadBand(const TrackPlan& plan, const char* name, float a, float b, float left, float right, float lift,
                               Color c, float vMetres = 0) {
  auto m = std::make_shared<Mesh>(name);
  int rows = 0;
  for (float x = a;; x = std::min(x + 1.0f, b)) {
    Frame f = FrameAt(plan, x);
    float v = vMetres > 0 ? (x - a) / vMetres : (b > a ? (x - a) / (b - a) : 0);
    for (float lateral : {left, right}) {
      m->positions.push_back(f.p + f.right * lateral + f.up * lift);
      m->normals.push_back(f.up);
      m->uv.push_back({lateral == left ? 0.0f : 1.0f, v});
      m->colors.push_back(c);
    }
    ++rows;
    if (x >= b) break;
  }
  for (int r = 0; r + 1 < rows; ++r) {
    float x = a + static_cast<float>(r);
    if (InGap(plan, x) || InGap(plan, std::min(x + 1, b))) continue;
    auto i = static_cast<uint32_t>(r * 2);
    m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
  }
  m->Changed();
  return m;
}

// Chevrons pointing along the road, one row every `spacing` metres, side by side across `halfSpan`
// metres each way of the middle with arms of about `size`; u runs across each arm, v along the pad.
std::shared_ptr<Mesh> Chevrons(const TrackPlan& plan, const char* name, float a, float b, float size, float halfSpan,
                               float spacing, Color c) {
  auto m = std::make_shared<Mesh>(name);
  const int columns = std::max(1, static_cast<int>(std::lround(halfSpan / size)));
  const float width = 2 * halfSpan / static_cast<float>(columns), arm = width * 0.5f;
  for (float x = a + 1; x < b; x += spacing) {
    Frame f = FrameAt(plan, x);
    for (int column = 0; column < columns; ++column) {
      float middle = -halfSpan + width * (static_cast<float>(column) + 0.5f);
      for (float side : {-1.0f, 1.0f}) {
        Vec3 o = f.p + f.right * (middle + side * arm * 0.5f) + f.up * 0.05f;
        float halfW = arm * 0.5f, halfL = 0.35f * arm, skew = -side * arm * 0.8f;
        auto base = static_cast<uint32_t>(m->positions.size());
        // Each arm leans forward toward the middle of its chevron, as the road's own chevrons do.
        m->positions.insert(m->positions.end(), {o - f.right * halfW - f.dir * halfL, o + f.right * halfW - f.dir * halfL + f.dir * skew,
                                                 o - f.right * halfW + f.dir * halfL, o + f.right * halfW + f.dir * halfL + f.dir * skew});
        float v0 = (x - halfL - a) / std::max(1.0f, b - a), v1 = (x + halfL - a) / std::max(1.0f, b - a);
        for (Vec2 uv : {Vec2{0, v0}, Vec2{1, v0}, Vec2{0, v1}, Vec2{1, v1}}) {
          m->normals.push_back(f.up);
          m->uv.push_back(uv);
          m->colors.push_back(c);
        }
        m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
      }
    }
  }
  m->Changed();
  return m;
}

// A soft round brush for the mud pits' tyre tracks.
std::shared_ptr<Texture> MudBrush() { return PaintBrush::RoundBrush(); }

// The boost pads' scrolling bands, repeating along v. Before a pad is taken a soft pulse runs through
// it; once taken it shows its landing map: thin bright streaks on a dim ground, the pad spent.
std::shared_ptr<Texture> PadFader(bool landing) {
  constexpr int W = 8, H = 64;
  Image image(W, H);
  for (int y = 0; y < H; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / H;
    float k = landing ? 0.3f + 0.7f * std::pow(std::max(0.0f, std::cos(v * 4 * PI)), 16.0f)
                      : 0.55f + 0.45f * std::pow(0.5f + 0.5f * std::cos(v * 2 * PI), 2.0f);
    for (int x = 0; x < W; ++x) image.SetPixel(x, y, {k, k, k, 1});
  }
  auto t = std::make_shared<Texture>(std::move(image), landing ? "pad_landing_fader" : "pad_fader");
  t->wrap = TextureWrap::Repeat;
  return t;
}

// A chequered line across the road, two rows of one-metre squares from metre `at` onwards.
std::shared_ptr<Mesh> FinishLine(const TrackPlan& plan, float at) {
  auto m = std::make_shared<Mesh>("FinishLine");
  const int columns = static_cast<int>(std::floor(2 * HALF_ROAD));
  const float left = -0.5f * static_cast<float>(columns);
  for (int row = 0; row < 2; ++row) {
    Frame near = FrameAt(plan, at + static_cast<float>(row)), far = FrameAt(plan, at + static_cast<float>(row) + 1);
    for (int k = 0; k < columns; ++k) {
      float x0 = left + static_cast<float>(k), x1 = x0 + 1;
      Color c = (k + row) % 2 == 0 ? Color::Rgb(0xf6f6f6) : Color::Rgb(0x1a1a1a);
      auto base = static_cast<uint32_t>(m->positions.size());
      for (const Frame* f : {&near, &far})
        for (float x : {x0, x1}) {
          m->positions.push_back(f->p + f->right * x + f->up * 0.04f);
          m->normals.push_back(f->up);
          m->uv.push_back({0, 0});
          m->colors.push_back(c);
        }
      m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
  }
  m->Changed();
  return m;
}

void AttachRenderer(Ref<Object> o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  auto r = o->Add<MeshRenderer>(std::move(mesh), std::move(mat));
  r->castShadows = false;
  r->receiveShadows = false;
}

void BuildFeatureVisuals(const TrackPlan& plan, Ref<Object> track) {
  auto trackRoot = track->Get<TrackRoot>();
  Ref<Object> featureRoot = trackRoot ? trackRoot->FeatureRoot() : Ref<Object>();
  if (!featureRoot) return;
  std::shared_ptr<Texture> brush, fader, landingFader;
  for (auto& feature : featureRoot->GetAllInChildren<TrackFeature>(true)) {
    float a = feature->SplineStart() * plan.length, b = feature->SplineEnd() * plan.length;
    if (b <= a) continue;
    Ref<Object> o = feature->OwnerRef();
    switch (feature->FeatureType()) {
      case TrackFeature::Type::Boost: {
        auto mat = FeatureMaterial("BoostPad", Color::White());
        if (!fader) {
          fader = PadFader(false);
          landingFader = PadFader(true);
        }
        mat->EnableKeyword("FADER");
        mat->SetTexture("_FaderMap", fader);
        mat->SetTexture("_LandingFader", landingFader);
        // A pad boosts wherever the car crosses it, so it is drawn across all the drivable width.
        AttachRenderer(o, Chevrons(plan, "BoostPad", a, b, 2.4f, HALF_DRIVABLE, 2.2f, Color::Rgb(0xffc21a)), mat);
        break;
      }
      case TrackFeature::Type::Corner: {
        // A band on the outside of the turn, inside the kerbs, and a thin edge line along the kerbs;
        // both take the corner's colour.
        auto corner = o->Get<TrackCorner>();
        float outer = corner->direction == TrackCorner::Direction::Left ? 1.0f : -1.0f;
        float from = outer * (HALF_ROAD - 2.2f), to = outer * (HALF_ROAD - 0.2f);
        AttachRenderer(o, RoadBand(plan, "CornerBand", a, b, std::min(from, to), std::max(from, to), 0.04f, Color::White(), 6),
                       FeatureMaterial("CornerBand", Color{0, 1, 1, 0.7f}));
        auto edge = Object::Create("CornerEdge", o);
        float e0 = outer * (HALF_ROAD + 0.9f), e1 = outer * (HALF_ROAD + 1.3f);
        AttachRenderer(edge, RoadBand(plan, "CornerEdge", a, b, std::min(e0, e1), std::max(e0, e1), 0.045f, Color::White(), 3),
                       FeatureMaterial("CornerEdge", Color{0, 1, 1, 1}));
        corner->cornerEdgeVisual = edge;
        break;
      }
      case TrackFeature::Type::Downhill: {
        // The landing zone glows across the road while the player flies toward it; a line marks the
        // spot of the best landing (85 % along the stretch).
        AttachRenderer(o, RoadBand(plan, "LandingZone", a, b, -HALF_ROAD, HALF_ROAD, 0.05f, Color::White()),
                       FeatureMaterial("LandingZone", Color{1, 235 / 255.0f, 4 / 255.0f, 0.5f}));
        float best = a + 0.85f * (b - a);
        auto line = Object::Create("LandingLine", o);
        AttachRenderer(line, RoadBand(plan, "LandingLine", best - 0.6f, best + 0.6f, -HALF_ROAD, HALF_ROAD, 0.055f, Color::White()),
                       FeatureMaterial("LandingLine", Color{1, 235 / 255.0f, 4 / 255.0f, 0.5f}));
        break;
      }
      case TrackFeature::Type::Goal: {
        // The finish line: each goal has one, and only the race's target shows it.
        auto line = Object::Create("GoalMesh", o);
        auto mat = MaterialOf("lit", "FinishLine");
        mat->renderQueue = render_queue::OPAQUE + 10;
        AttachRenderer(line, FinishLine(plan, a), mat);
        o->Get<TrackGoal>()->SetGoalMesh(line);
        break;
      }
      case TrackFeature::Type::Mudpit: {
        // The tyre-track map spans the whole drivable width (lane share -1..1) over the pit.
        auto mat = FeatureMaterial("MudTracks", Color{1, 1, 1, 0.85f});
        mat->EnableKeyword("MUD");
        auto band = RoadBand(plan, "MudTracks", a, b, -HALF_DRIVABLE, HALF_DRIVABLE, 0.045f, Color::Rgb(0x2a1a10));
        AttachRenderer(o, band, mat);
        if (!brush) brush = MudBrush();
        o->Get<TrackMudpit>()->brushTexture = brush;
        // The band is also what the wheels' brushes find: a trigger on a layer no car meets, carrying
        // the map's coordinates, so that a wheel's ray reads where to press its tread.
        MeshShape shape{band->positions, band->indices, band->uv};
        if (!shape.indices.empty()) {
          if (int layer = LayerIndex(TrackMudpit::PAINT_LAYER); layer >= 0) o->SetLayer(layer);
          auto collider = o->Add<MeshCollider>();
          collider->SetMesh(std::move(shape));
          collider->SetTrigger(true);
        }
        break;
      }
      default:
        break;
    }
  }
}

// ---- ground ----

// The ground is drawn in cells of its grid, GROUND_GRID_CELL metres a side, each with coarser
// copies for far away on every second and every fourth grid line. A coarse copy's point takes the
// lowest height within a step of it, so each copy lies nowhere above the finer ones (the grid's
// diagonals run the same way in all): it never rises through the road, and where a finer cell meets
// a coarser one the coarse side only steps down, which the finer side hides from a camera that
// stands among the finer cells. Large cells keep the draws few; the far copies keep them cheap.
constexpr float GROUND_GRID_CELL = 120;
struct GroundLevel {
  size_t step;
  float fromDistance;  // metres from the camera to the middle of a cell
};
constexpr GroundLevel GROUND_LEVELS[] = {{2, 150}, {4, 320}};

// Grid lines first..last at the step, the last always kept.
std::vector<size_t> GridLines(size_t first, size_t last, size_t step) {
  std::vector<size_t> lines;
  for (size_t l = first; l < last; l += step) lines.push_back(l);
  lines.push_back(last);
  return lines;
}

// The grid's quads between the given column and row lines, with the triangles of the grid's own
// pattern. A point takes the lowest height of the grid points less than `step` lines from it.
std::shared_ptr<Mesh> GroundPatch(const Mesh& grid, size_t cols, const std::vector<size_t>& xs, const std::vector<size_t>& zs,
                                  size_t step, bool faceted) {
  size_t rows = grid.positions.size() / cols;
  Mesh m;
  for (size_t j : zs)
    for (size_t i : xs) {
      size_t at = j * cols + i;
      Vec3 p = grid.positions[at];
      size_t reach = step - 1;
      for (size_t b = j > reach ? j - reach : 0; b <= std::min(j + reach, rows - 1); ++b)
        for (size_t a = i > reach ? i - reach : 0; a <= std::min(i + reach, cols - 1); ++a)
          p.y = std::min(p.y, grid.positions[b * cols + a].y);
      m.positions.push_back(p);
      m.normals.push_back(grid.normals[at]);
      m.colors.push_back(grid.colors[at]);
      m.uv.push_back({p.x, p.z});
    }
  size_t w = xs.size();
  for (size_t j = 0; j + 1 < zs.size(); ++j)
    for (size_t i = 0; i + 1 < w; ++i) {
      auto id = [&](size_t a, size_t b) { return static_cast<uint32_t>(b * w + a); };
      m.indices.insert(m.indices.end(), {id(i, j), id(i, j + 1), id(i + 1, j), id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
    }
  if (faceted) return Faceted(m, "Ground");
  auto out = std::make_shared<Mesh>("Ground");
  out->positions = std::move(m.positions);
  out->normals = std::move(m.normals);
  out->colors = std::move(m.colors);
  out->uv = std::move(m.uv);
  out->indices = std::move(m.indices);
  out->Changed();
  return out;
}

// The ground grid (`cols` points a row, with normals and colours) as cells under one "Ground" object.
Ref<Object> AddGroundCells(Ref<Object> parent, const Mesh& grid, size_t cols, bool faceted,
                           const std::shared_ptr<Material>& mat, int layer) {
  auto o = Object::Create("Ground", parent);
  if (layer >= 0) o->SetLayer(layer);
  size_t rows = grid.positions.size() / cols;
  auto quads = static_cast<size_t>(GROUND_GRID_CELL / TERRAIN_CELL);
  for (size_t j0 = 0; j0 + 1 < rows; j0 += quads)
    for (size_t i0 = 0; i0 + 1 < cols; i0 += quads) {
      size_t i1 = std::min(i0 + quads, cols - 1), j1 = std::min(j0 + quads, rows - 1);
      auto cell = Object::Create("Ground", o);
      if (layer >= 0) cell->SetLayer(layer);
      // Ground receives the sun's shadows but casts none, as in AddCells.
      auto r = cell->Add<MeshRenderer>(GroundPatch(grid, cols, GridLines(i0, i1, 1), GridLines(j0, j1, 1), 1, faceted), mat);
      r->castShadows = false;
      for (auto level : GROUND_LEVELS)
        r->lods.push_back({GroundPatch(grid, cols, GridLines(i0, i1, level.step), GridLines(j0, j1, level.step), level.step, faceted),
                           level.fromDistance});
    }
  return o;
}

void BuildGround(const TrackPlan& plan, Landscape land, const Palette& pal, Ref<Object> root) {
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
  int terrainLayer = -1;
  auto names = Layers::All();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Terrain") terrainLayer = static_cast<int>(i);
  auto material = MaterialOf("terrain", "Ground");
  // Snow and sand lie smooth; earth keeps its facets.
  bool faceted = !(land == Landscape::Arctic || land == Landscape::Desert);
  size_t cols = 0;
  while (cols < m.positions.size() && std::abs(m.positions[cols].z - m.positions[0].z) < 1e-3f) ++cols;
  size_t rows = cols ? m.positions.size() / cols : 0;
  Ref<Object> ground;
  if (cols > 1 && rows > 1 && rows * cols == m.positions.size() && m.indices.size() == (cols - 1) * (rows - 1) * 6) {
    // The smooth ground's normals come from the whole grid, so that its cells meet without a
    // shading seam; faceted ground makes its own per triangle.
    m.RecalculateNormals();
    ground = AddGroundCells(root, m, cols, faceted, material, terrainLayer);
  } else {
    std::shared_ptr<Mesh> mesh;
    if (!faceted) {
      mesh = std::make_shared<Mesh>("Ground");
      mesh->positions = std::move(m.positions);
      mesh->colors = std::move(m.colors);
      mesh->uv = std::move(m.uv);
      mesh->indices = std::move(m.indices);
      mesh->RecalculateNormals();
      mesh->Changed();
    } else {
      mesh = Faceted(m, "Ground");
    }
    ground = AddCells(root, "Ground", *mesh, GROUND_CELL, material, terrainLayer);
  }
  if (land == Landscape::Arctic || land == Landscape::Desert) {
    // Loose sand and snow drift to and fro with the wind, over about a minute.
    auto drift = ground->Add<TerrainMaterialOffset>();
    drift->terrainMaterial = material;
    drift->speed = 0.1f;
    drift->defaultOffset = 0.6f;
  }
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

// Where scatter hangs: under the track's scenery stretches, which their level of detail switches on
// near the player, each split into three tiers that the quality level keeps (0: always, 1: Medium and
// up, 2: High); without a track, under one such group of the dressing.
class ScatterGroups {
 public:
  ScatterGroups(const TrackPlan& plan, Ref<Object> track, Ref<Object> root, Landscape land) : land(land) {
    auto scenery = track ? track->Find("Scenery") : Ref<Object>();
    if (scenery)
      for (auto& stretch : scenery->Children())
        if (auto dressing = stretch->Find("Dressing")) Add(dressing, stretch->Position());
    if (groups.empty()) Add(Object::Create("Scatter", root), plan.spline.GetPoint(0));
  }

  Ref<Object> At(Vec3 p, int tier) {
    size_t best = 0;
    float nearest = 1e30f;
    for (size_t i = 0; i < groups.size(); ++i) {
      float d = glm::distance(Vec2(p.x, p.z), Vec2(groups[i].centre.x, groups[i].centre.z));
      if (d < nearest) nearest = d, best = i;
    }
    return groups[best].tiers[static_cast<size_t>(std::clamp(tier, 0, 2))];
  }
  // One instanced renderer of a kind's scenery per group and tier.
  Ref<InstancedMeshRenderer> Renderer(Vec3 p, int tier, std::string_view kind, const std::shared_ptr<Material>& material) {
    auto group = At(p, tier);
    auto key = std::make_pair(group.Get(), std::string(kind));
    if (auto it = renderers.find(key); it != renderers.end()) return it->second;
    auto o = Object::Create(std::string(kind), group);
    o->SetPosition(Vec3(0));  // the poses are the world's
    auto r = o->Add<InstancedMeshRenderer>();
    r->material = material;
    LoadSceneryMesh(SceneryAddress(land, kind), r, SCATTER_FAR_DISTANCE);
    renderers[key] = r;
    return r;
  }
  void Changed() {
    for (auto& [key, r] : renderers)
      if (r) r->Changed();
  }

 private:
  struct Group {
    Vec3 centre;
    std::array<Ref<Object>, 3> tiers;
  };
  void Add(Ref<Object> parent, Vec3 centre) {
    Group g{centre, {Object::Create("Near", parent), Object::Create("Middle", parent), Object::Create("Far", parent)}};
    auto switcher = parent->Add<DisableByQualityLevel>();
    switcher->Low = g.tiers[0];
    switcher->Med = g.tiers[1];
    switcher->High = g.tiers[2];
    groups.push_back(g);
  }
  Landscape land;
  std::vector<Group> groups;
  std::map<std::pair<const Object*, std::string>, Ref<InstancedMeshRenderer>> renderers;
};

// Points a hand above the grass band every 5 m of the patch, where the sun's rays are cast from;
// each tuft takes the two nearest, weighted by nearness.
void BakeShadowProbes(GrassPatch& patch, const Placer& place, float metres, int side) {
  constexpr float ABOVE = 0.3f;
  for (float m = metres; m <= metres + 20.01f; m += 5) {
    Frame f = FrameAt(place.plan, m);
    Vec3 p = f.p + Normalize(Vec3{f.right.x, 0, f.right.z}) * (HALF_DRIVABLE + 6.0f) * static_cast<float>(side);
    p.y = place.grid.At(p.x, p.z) + ABOVE;
    patch.shadowProbePoints.push_back(p);
  }
  auto& points = patch.shadowProbePoints;
  for (auto& g : patch.grass) {
    Vec3 at(g.matrix[3]);
    std::vector<std::pair<float, int>> near;
    near.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) near.emplace_back(glm::distance(at, points[i]), static_cast<int>(i));
    std::partial_sort(near.begin(), near.begin() + 2, near.end());
    float wa = 1 / std::max(near[0].first, 0.1f), wb = 1 / std::max(near[1].first, 0.1f);
    g.settings.shadowPoints = {near[0].second, near[1].second};
    g.settings.shadowPointWeights = {wa / (wa + wb), wb / (wa + wb)};
  }
}

void BuildScatter(const TrackPlan& plan, Landscape land, Ref<Object> track, Ref<Object> root, WorldDressing& out) {
  Placer place{plan, TerrainGrid(plan), Random(std::hash<std::string>{}(plan.name) | 1)};
  ScatterGroups groups(plan, track, root, land);
  auto lit = MaterialOf("lit", "Scenery");
  auto put = [&](std::string_view kind, int tier, Vec3 p, float sink, Vec3 scale) {
    groups.Renderer(p, tier, kind, lit)
        ->instances.push_back(Trs(p - Vec3(0, sink, 0), AngleAxis(place.random.Range(0.0f, 360.0f), axis::UP), scale));
    ++out.props;
  };
  float treeEvery = land == Landscape::Desert ? 22 : land == Landscape::Arctic ? 9 : 6;
  float rockEvery = land == Landscape::Desert ? 10 : 16;
  for (float m = 5; m < plan.length; m += rockEvery)
    for (int side : {-1, 1}) {
      if (place.random.Chance(0.35f)) continue;
      auto p = place.Beside(m, HALF_DRIVABLE + 4, HALF_DRIVABLE + 40, side);
      if (!p) continue;
      float s = place.random.Range(0.6f, 2.4f);
      put(place.random.Chance(0.5f) ? "rock" : "boulder", 0, *p, 0.25f * s, Vec3(s, s * place.random.Range(0.7f, 1.2f), s));
    }
  // Trees in three rings: the near one on every quality, the middle from Medium, the far one on High.
  struct Ring {
    float from, to, every;
  };
  const Ring rings[] = {{HALF_DRIVABLE + 6, HALF_DRIVABLE + 24, 1}, {HALF_DRIVABLE + 24, HALF_DRIVABLE + 74, 1},
                        {HALF_DRIVABLE + 74, HALF_DRIVABLE + 150, 2}};
  for (int tier = 0; tier < 3; ++tier)
    for (float m = 3; m < plan.length; m += treeEvery * rings[tier].every)
      for (int side : {-1, 1}) {
        auto p = place.Beside(m, rings[tier].from, rings[tier].to, side);
        if (!p) continue;
        float s = place.random.Range(0.8f, 1.5f);
        put(place.random.Chance(0.5f) ? "tree_a" : "tree_b", tier, *p, 0.2f, Vec3(s));
      }
  groups.Changed();

  // Grass patches along the shoulders, 20 m long each, baked here at build time.
  if (land == Landscape::Arctic) return;
  auto grassMat = MaterialOf("grass", "Grass");
  grassMat->cull = CullMode::Off;
  grassMat->SetColor("color", Color::White());
  int foliage = LayerIndex("SmallFoliage");
  std::shared_ptr<std::vector<Ref<GrassPatch>>> patches = std::make_shared<std::vector<Ref<GrassPatch>>>();
  for (float m = 10; m + 20 < plan.length; m += 20)
    for (int side : {-1, 1}) {
      if (InGap(plan, m) || InGap(plan, m + 20)) continue;
      Frame f0 = FrameAt(plan, m), f1 = FrameAt(plan, m + 20);
      Vec3 mid = (f0.p + f1.p) * 0.5f + Normalize(Vec3{f0.right.x, 0, f0.right.z}) * (HALF_DRIVABLE + 6.0f) * static_cast<float>(side);
      auto o = Object::Create("GrassPatch", groups.At(mid, 0));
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
        g.material = grassMat;
        float s = place.random.Range(0.7f, 1.4f);
        g.matrix = Trs(*p, AngleAxis(place.random.Range(0.0f, 360.0f), axis::UP), Vec3(s));
        g.settings.terrainNormal = {0, 1, 0};
        patch->grass.push_back(g);
      }
      BakeShadowProbes(*patch, place, m, side);
      patches->push_back(patch);
    }
  // The tuft is shared by every patch; it arrives once for all of them.
  LoadSceneryModel(SceneryAddress(land, "grass"), root, [patches](const Model& model) {
    std::shared_ptr<Mesh> tuft;
    for (auto& m : model.meshes)
      if (m.mesh && !tuft) tuft = m.mesh;
    for (auto& patch : *patches)
      if (patch) {
        for (auto& g : patch->grass) g.mesh = tuft;
        patch->CreateInstanceData();
      }
  });
}

// ---- furniture ----

// A trackside figure; its clothing alternatives come with the model, and SpectatorHelper picks once
// they are there.
Ref<Object> PlaceSpectator(Ref<Object> parent, Vec3 at, Vec3 facing, bool winter, bool cheers, float phase) {
  auto o = Object::Create("Spectator", parent);
  o->SetPosition(at);
  o->SetRotation(LookRotation(Normalize(Vec3{facing.x, 0, facing.z})));
  LoadSceneryModel(SceneryAddress(Landscape::Desert, "spectator"), o, [o, winter, cheers, phase](const Model& model) {
    if (!o) return;
    auto figure = Instantiate(model, o, Shader::Find("spectator"));
    // The small things a figure wears cast no shadow of their own (the figure's covers theirs), and
    // the smallest are left out from the scene's first level-of-detail distance, the whole figure from
    // its second.
    for (auto& r : figure->GetAllInChildren<MeshRenderer>(true)) r->lods = {{nullptr, Weather::MaxDistance_LodLevel_2()}};
    for (const char* name : {"Cap", "Hat", "Beanie", "Hoodie", "HairTop", "HairBack", "Beard", "Glasses"})
      if (auto p = figure->Find(name))
        if (auto r = p->Get<MeshRenderer>()) {
          r->castShadows = false;
          if (name == std::string_view("Beard") || name == std::string_view("Glasses"))
            r->lods = {{nullptr, Weather::MaxDistance_LodLevel_1()}};
        }
    auto part = [&](const char* name) {
      auto p = figure->Find(name);
      if (p && std::string_view(name) != "Head") p->SetActive(false);
      return p;
    };
    auto h = o->Add<SpectatorHelper>();
    h->b_winter = winter;
    h->head = part("Head");
    h->shirt = {part("ShirtA"), part("ShirtB")};
    h->longsleeves = part("LongSleeves");
    h->shortleeves = part("ShortSleeves");
    h->noleeves = part("Arms");
    h->hoodie = part("Hoodie");
    h->pants = {part("Trousers"), part("Shorts")};
    h->hats = {part("Cap"), part("Hat")};
    h->winterhats = {part("Beanie")};
    h->hair = {part("HairTop"), part("HairBack")};
    h->facialHair = {part("Beard")};
    h->sunglasses = part("Glasses");
    h->SkinRandomColor = {Color::Rgb(0xf1c9a5), Color::Rgb(0xd49a6a), Color::Rgb(0x9a6440), Color::Rgb(0x5e3a24)};
    h->HatRandomColor = {Color::Rgb(0xe23b2e), Color::Rgb(0x2a6fdb), Color::Rgb(0xf2c21b), Color::Rgb(0x202020)};
    h->ShirtRandomColor = {Color::Rgb(0xff7a1a), Color::Rgb(0x2f9e5a), Color::Rgb(0x3a5fcd), Color::Rgb(0xe8e8e8), Color::Rgb(0xc0304a)};
    h->PantsRandomColor = {Color::Rgb(0x2b3a55), Color::Rgb(0x4a4036), Color::Rgb(0x6b6f76), Color::Rgb(0x1e1e22)};
    h->heightVariance = 0.08f;
    if (cheers) {
      // Some of the crowd hop on the spot, each to its own beat.
      auto hop = figure->Add<AnimationHelpers::SineMovement>();
      hop->axis = {Vec3{0, 1, 0}, Vec3{0}, Vec3{0}};
      hop->speed = {7 + phase, 0, 0};
      hop->magnitude = {0.07f, 0, 0};
      hop->phase = {phase * 6, 0, 0};
    }
  });
  return o;
}

void BuildFurniture(const TrackPlan& plan, Landscape land, Ref<Object> root, WorldDressing& out) {
  TerrainGrid grid(plan);
  auto mat = MaterialOf("lit", "Furniture");
  // The start arch spans the two pillars the track stands there (their colliders are the track's).
  std::vector<const TrackPlan::Prop*> pillars;
  for (auto& p : plan.props)
    if (p.kind == TrackPlan::Prop::Kind::ArchPillar) pillars.push_back(&p);
  if (pillars.size() == 2) {
    Frame start = FrameAt(plan, pillars[0]->metres);
    Vec3 foot = (pillars[0]->position + pillars[1]->position) * 0.5f;
    auto arch = AddMesh(root, "StartArch", nullptr, mat);
    arch->Owner().SetPositionAndRotation({foot.x, start.p.y, foot.z}, LookRotation(Normalize(Vec3{start.dir.x, 0, start.dir.z})));
    // The model spans ARCH_SPAN between its pillars' centres; it stretches to the track's pillars.
    float span = glm::distance(Vec2(pillars[0]->position.x, pillars[0]->position.z), Vec2(pillars[1]->position.x, pillars[1]->position.z));
    arch->Owner().SetLocalScale({span > 1 ? span / ARCH_SPAN : 1, 1, 1});
    LoadSceneryMesh(SceneryAddress(land, "arch"), arch);
    ++out.props;
  }
  // Banners on both sides near the start and finish and at every corner's entry; fences on the outside of corners.
  auto banners = Object::Create("Banners", root)->Add<InstancedMeshRenderer>();
  banners->material = mat;
  LoadSceneryMesh(SceneryAddress(land, "banner"), banners, SCATTER_FAR_DISTANCE);
  auto fences = Object::Create("Fences", root)->Add<InstancedMeshRenderer>();
  fences->material = mat;
  LoadSceneryMesh(SceneryAddress(land, "fence"), fences, SCATTER_FAR_DISTANCE);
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
      PlaceSpectator(people, p, f.p - p, land == Landscape::Arctic, random.Chance(0.4f), random.Range(0.0f, 1.0f));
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
  // One renderer each along the whole track: the camera's view leaves out the ones it does not see.
  banners->Changed();
  fences->Changed();
}

// ---- props the track stands beside the road ----

// Draws each prop under its "Visual" object, so a loose one shows where physics takes it.
void BuildProps(Landscape land, Ref<Object> track, WorldDressing& out) {
  auto props = track ? track->Find("Props") : Ref<Object>();
  if (!props) return;
  auto mat = MaterialOf("lit", "Props");
  using PK = TrackPlan::Prop::Kind;
  const std::map<std::string, std::string> kinds = {{PropName(PK::Barrel), "barrel"}, {PropName(PK::Cone), "cone"},
                                                    {PropName(PK::Board), "board"}, {PropName(PK::Boulder), "boulder"}};
  for (auto& o : props->Children()) {
    auto visual = o->Find("Visual");
    auto kind = kinds.find(o->Name());
    if (!visual || kind == kinds.end()) continue;
    auto r = AddMesh(visual, "Mesh", nullptr, mat);
    if (kind->second == "boulder") {
      r->Owner().SetLocalScale({2.4f, 1.9f, 2.4f});
      r->Owner().SetLocalPosition({0, -0.15f, 0});
    }
    LoadSceneryMesh(SceneryAddress(land, kind->second), r);
    ++out.props;
  }
}

// ---- ambience ----

// What the air carries over the start and the finish: blown sand, falling snow, drifting seeds or
// insects. The scene's quality thins it out (to a tenth at Low).
void BuildAmbience(const TrackPlan& plan, Landscape land, Ref<Object> root) {
  float goal = plan.length - 30;
  for (auto& f : plan.features)
    if (f.type == TrackFeature::Type::Goal && !f.flag) goal = f.start * plan.length;
  auto holder = Object::Create("Ambience", root);
  std::vector<Ref<ParticleSystem>> emitters;
  for (float metres : {plan.gridAt + 12, goal}) {
    if (InGap(plan, metres)) continue;
    Frame f = FrameAt(plan, metres);
    Vec3 flatRight = Normalize(Vec3{f.right.x, 0, f.right.z});
    auto o = Object::Create("Drift", holder);
    auto p = o->Add<ParticleSystem>();
    p->playOnAwake = false;
    p->space = SimulationSpace::World;
    p->shape = EmitShape::Cone;
    p->startRotation = {0, 360};
    p->additive = false;
    switch (land) {
      case Landscape::Arctic:
        // Snow falling across the whole width, a little wind-blown.
        o->SetPositionAndRotation(f.p + Vec3(0, 11, 0), LookRotation(Normalize(Vec3(0, -1, 0) + flatRight * 0.25f), f.dir));
        p->shapeRadius = 20;
        p->shapeAngle = 10;
        p->startLifetime = {7, 9};
        p->startSpeed = {1.1f, 1.6f};
        p->startSize = {0.12f, 0.22f};
        p->startColor = ColorRange(Color{1, 1, 1, 0.9f});
        p->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 0}}, {0.1f, Color::White()}, {0.9f, Color::White()}, {1, Color{1, 1, 1, 0}}});
        p->rate = 36;
        p->SetMaxParticles(360);
        break;
      case Landscape::Desert:
        // Dust blown across the road, low over the ground.
        o->SetPositionAndRotation(f.p - flatRight * 16.0f + Vec3(0, 1.2f, 0), LookRotation(flatRight, axis::UP));
        p->shapeRadius = 3;
        p->shapeAngle = 14;
        p->startLifetime = {6, 8};
        p->startSpeed = {3, 5};
        p->startSize = {0.3f, 0.6f};
        p->startColor = ColorRange(Color::Rgb(0xf0d8a8, 0.35f), Color::Rgb(0xd8b07a, 0.45f));
        p->sizeOverLifetime = Curve::Linear(0, 0.6f, 1, 1.8f);
        p->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 0}}, {0.15f, Color::White()}, {0.85f, Color::White()}, {1, Color{1, 1, 1, 0}}});
        p->rate = 14;
        p->SetMaxParticles(120);
        break;
      case Landscape::Forest:
      case Landscape::Jungle:
      default:
        // Seeds or insects catching the light as they drift up beside the road.
        o->SetPositionAndRotation(f.p + Vec3(0, 0.5f, 0), LookRotation(axis::UP, f.dir));
        p->shapeRadius = 14;
        p->shapeAngle = 40;
        p->startLifetime = {5, 7};
        p->startSpeed = {0.2f, 0.6f};
        p->startSize = {0.14f, 0.24f};
        p->additive = true;
        p->startColor = land == Landscape::Jungle ? ColorRange(Color::Rgb(0xd8ff70, 0.8f), Color::Rgb(0xfff0a0, 0.9f))
                                                  : ColorRange(Color::Rgb(0xfff4d0, 0.7f), Color::Rgb(0xffffff, 0.8f));
        p->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 0}}, {0.2f, Color::White()}, {0.8f, Color::White()}, {1, Color{1, 1, 1, 0}}});
        p->rate = 10;
        p->SetMaxParticles(80);
        break;
    }
    emitters.push_back(p);
  }
  holder->Add<ParticleQualityThrottle>()->emitters = std::move(emitters);
}

// A camera drone hovering behind the grid, filming the cars at the start: its frame is one mesh, each
// rotor and the camera another.
void BuildDrone(const TrackPlan& plan, Ref<Object> root) {
  Frame f = FrameAt(plan, std::max(plan.gridAt - 12, 1.0f));
  Vec3 flatRight = Normalize(Vec3{f.right.x, 0, f.right.z});
  Vec3 flatDir = Normalize(Vec3{f.dir.x, 0, f.dir.z});
  auto drone = Object::Create("Drone", root);
  Vec3 at = f.p + flatRight * 4.0f + Vec3(0, 5.5f, 0);
  // It faces along the road where it hovers; the plan's frame serves before the track is built.
  drone->SetPositionAndRotation(at, AnglesResolver::DerivateTrackSpline(at, 2).value_or(LookRotation(flatDir)));
  auto mat = MaterialOf("lit", "Drone");
  auto frame = std::make_shared<Mesh>("DroneFrame");
  auto add = [&](Vec3 size, uint32_t rgb, const Mat4& pose) {
    auto box = shapes::Box(size);
    auto base = static_cast<uint32_t>(frame->positions.size());
    for (size_t i = 0; i < box->positions.size(); ++i) {
      frame->positions.push_back(Vec3(pose * Vec4(box->positions[i], 1)));
      frame->normals.push_back(Normalize(Vec3(pose * Vec4(box->normals[i], 0))));
      frame->colors.push_back(Color::Rgb(rgb));
    }
    for (uint32_t index : box->indices) frame->indices.push_back(base + index);
  };
  add({0.46f, 0.16f, 0.56f}, 0x2a2e34, Mat4(1));
  add({0.3f, 0.08f, 0.36f}, 0xff7a1a, Trs({0, 0.11f, 0}, IDENTITY, Vec3(1)));
  for (int k = 0; k < 4; ++k) {
    float x = k % 2 ? 0.45f : -0.45f, z = k < 2 ? 0.45f : -0.45f;
    add({0.06f, 0.05f, 0.64f}, 0x3a3f47, Trs({x * 0.5f, 0, z * 0.5f}, AngleAxis(x * z > 0 ? 45 : -45, axis::UP), Vec3(1)));
    auto hub = Object::Create("Rotor", drone);
    hub->SetLocalPosition({x, 0.07f, z});
    auto spin = hub->Add<RotateConstantSpeed>();
    spin->rotationAxis = {0, 1, 0};
    spin->speed = k == 0 || k == 3 ? 1300 : -1300;  // degrees a second; neighbours turn the other way
    auto blade = shapes::Box({0.56f, 0.012f, 0.06f});
    blade->colors.assign(blade->positions.size(), Color::Rgb(0xd8dde3));
    blade->Changed();
    hub->Add<MeshRenderer>(blade, mat)->castShadows = false;
  }
  frame->Changed();
  drone->Add<MeshRenderer>(frame, mat);
  // The camera under its nose pans slowly to and fro across the grid.
  auto gimbal = Object::Create("Gimbal", drone);
  gimbal->SetLocalPosition({0, -0.15f, 0.2f});
  auto lens = shapes::Box({0.16f, 0.16f, 0.2f});
  lens->colors.assign(lens->positions.size(), Color::Rgb(0x15171a));
  lens->Changed();
  gimbal->Add<MeshRenderer>(lens, mat)->castShadows = false;
  auto pan = gimbal->Add<ObjectRotator>();
  pan->axis = {0, 1, 0};
  pan->sine = true;
  pan->amplitude = 25;
  pan->speed = 0.7f;
  // It drifts about its spot, dipping into each move and level again at its end.
  auto hover = drone->Add<AirVehicleFloat>();
  hover->frequency = 0.4f;
  hover->movementRange = 0.8f;
  hover->rotateIntoMovement = 0;
  hover->dipIntoMovement = 7;
  hover->dipCurve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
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
  domeMat->SetFloat("_Exposure", 1);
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
    auto sky = GradientSky(look.top, look.horizon, look.bottom);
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
    // Hazy and overcast skies grade flatter and paler, clear ones crisper; every one takes its sun's tint.
    bool hazy = look.fogExponent >= 1.5f;
    s->colorCorrectionLut = WeatherGrade(look.sun, hazy ? 0.88f : 1.08f, hazy ? 0.96f : 1.06f);
    s->colorCorrectionStrength = 0.55f;
    weather->weatherVariants.push_back({s, look.altitude, look.azimuth, look.weight});
  }
  weatherObject->SetActive(true);
  return weatherObject;
}

}  // namespace

// The sky by height: a bright horizon band that opens within a few degrees into a light sky and
// deepens to the zenith colour overhead; below the horizon, the ground's haze. The light sky is the
// zenith colour lifted towards white, so a warm horizon never mixes with it into grey.
std::shared_ptr<Texture> SkyGradient(Color top, Color horizon, Color bottom) {
  auto ease = [](float a, float b, float x) { return SmoothStep(0, 1, (x - a) / (b - a)); };
  Image image(1, 128);
  Color light = Lerp(top, Color::White(), 0.45f);
  for (int y = 0; y < 128; ++y) {
    float v = static_cast<float>(y) / 127;  // 0 bottom .. 1 top; the horizon at the middle
    Color c;
    if (v >= 0.5f) {
      float up = (v - 0.5f) * 2;  // the sine of the elevation
      float band = ease(0.0f, 0.16f, up);
      c = Lerp(Lerp(horizon, Color::White(), 0.25f * (1 - band)), light, band);
      c = Lerp(c, top, ease(0.1f, 0.75f, up));
    } else {
      c = Lerp(horizon, bottom, std::pow((0.5f - v) * 2, 0.5f));
    }
    image.SetPixel(0, y, c);
  }
  return std::make_shared<Texture>(std::move(image), "SkyGradient");
}

std::shared_ptr<SkyTexture> GradientSky(Color top, Color horizon, Color bottom) {
  auto sky = std::make_shared<SkyTexture>();
  sky->skyTexture = SkyGradient(top, horizon, bottom);
  sky->approximateColor = Lerp(top, horizon, 0.6f);
  sky->top = top;
  sky->horizon = horizon;
  sky->bottom = bottom;
  return sky;
}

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
  // The scene's time-sliced set-up (levels of detail, quality tiers, spectators) needs a loader; the
  // dressing brings one for its scene when the game has none running.
  if (!AsyncAwakeLoader::HasInstance()) out.root->Add<AsyncAwakeLoader>();
  BuildGround(plan, land, pal, out.root);
  BuildRoad(plan, pal, out.root, static_cast<bool>(track));
  if (track) BuildFeatureVisuals(plan, track);
  BuildScatter(plan, land, track, out.root, out);
  BuildFurniture(plan, land, out.root, out);
  BuildProps(land, track, out);
  BuildPickupLooks(track);
  BuildWater(plan, out.root);
  BuildAmbience(plan, land, out.root);
  BuildDrone(plan, out.root);
  out.root->Add<GraphicsDetailSettings>();
  // Cars gather the ruts' colour on their sills as they drive, faster in deep ground.
  if (!CarMaterialConfig::HasInstance()) {
    auto look = out.root->Add<CarMaterialConfig>();
    look->dirtMaximum = 1;
    look->dirtColor = pal.rut;
    look->dirtSmoothness = 0.2f;
    look->dirtNormalStrength = 0.5f;
    look->lightColor = Color::Rgb(0xfff1c9);
    look->lightIntensity = 0.8f;
    look->shadowColor = Color::Black();
    look->shadowIntensity = 0.45f;
  }
  out.weather = BuildWeather(plan, land, out.root);
  out.root->SetActive(true);
  return out;
}

}  // namespace dravik
