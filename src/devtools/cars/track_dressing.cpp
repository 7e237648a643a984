/*
 * Turns a track plan's road and terrain geometry into coloured, flat-shaded meshes under a given
 * root. The biome picks one palette for both. Each triangle is emitted with its own vertices and a
 * single colour, which is varied slightly by a hash of its position, so the same plan gives the
 * same look. The road is also split into columns, so that shoulders, wheel lines and trigger areas
 * can be coloured separately.
 */
#include "devtools/cars/track_dressing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

namespace dravik::devtools {
namespace {

constexpr int ACROSS = 12;            // columns over road and shoulders
constexpr float ROAD_LIFT = 0.015f;   // metres above the collider, so the terrain never shows through

struct Palette {
  Color ground, high, road, shoulder, mud, water;
};

Palette PaletteOf(const std::string& biome) {
  if (biome == "arctic")
    return {Color::Rgb(0xdfe8ef), Color::Rgb(0xf6f9fb), Color::Rgb(0xb9c4cc), Color::Rgb(0xcdd6dd),
            Color::Rgb(0x8e9aa3), Color::Rgb(0x5f8fb0)};
  if (biome == "desert")
    return {Color::Rgb(0xd9b27a), Color::Rgb(0xe8c893), Color::Rgb(0xb98a58), Color::Rgb(0xc99d69),
            Color::Rgb(0x7a5a3c), Color::Rgb(0x4f8fa6)};
  if (biome == "forest")
    return {Color::Rgb(0x5f8a3e), Color::Rgb(0x87a251), Color::Rgb(0x8a6a48), Color::Rgb(0x7d7a48),
            Color::Rgb(0x4a3526), Color::Rgb(0x3f7a8c)};
  // Any other biome name, including an empty one, gets this palette.
  return {Color::Rgb(0x4f8a38), Color::Rgb(0x7aa547), Color::Rgb(0x86654a), Color::Rgb(0x6f7a3a),
          Color::Rgb(0x4a2f20), Color::Rgb(0x3c7f86)};
}

// A small repeatable jitter, so flat faces of one colour do not read as plastic.
float Hash(Vec3 p) {
  // Depends only on the position, and subtracting the floor brings the result into the range from
  // 0 up to 1, for negative sines too.
  float h = std::sin(p.x * 12.9898f + p.z * 78.233f + p.y * 37.719f) * 43758.5453f;
  return h - std::floor(h);
}

std::shared_ptr<Material> VertexColoured() {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "track dressing");
  m->SetColor("color", Color::White());
  return m;
}

// One colour a triangle and its own vertices: the low-poly look, with true face normals.
void AddFlat(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color colour) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // A triangle with almost no area has no usable normal; it gets straight up instead of a division
  // by nearly zero.
  n = len > 1e-9f ? n / len : axis::UP;
  // Ground faces must be lit from above whatever their winding. Only the normal is turned; the
  // index order stays as given.
  if (n.y < 0) n = -n;
  auto base = static_cast<uint32_t>(mesh.positions.size());
  for (Vec3 p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.colors.push_back(colour);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

Color Shade(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

void DressRoad(const TrackPlan& plan, const Palette& colours, Ref<Object> root) {
  const auto& v = plan.road.vertices;
  size_t pairs = v.size() / 2;
  // Vertices come as left and right pairs, and one cell needs two pairs.
  if (pairs < 2) return;
  // Metres along the track of each cross-section, by the nearest point of the dense centre line.
  std::vector<float> along(pairs, 0);
  // The cursor moves only forward, so the search costs one pass over the centre line in total and
  // a cross-section can't jump back to an earlier stretch passing nearby. Height is left out of
  // the distance.
  size_t cursor = 0;
  for (size_t i = 0; i < pairs; ++i) {
    Vec3 mid = (v[2 * i] + v[2 * i + 1]) * 0.5f;
    auto flat = [&](size_t k) {
      Vec3 d = plan.dense[k] - mid;
      return d.x * d.x + d.z * d.z;
    };
    while (cursor + 1 < plan.dense.size() && flat(cursor + 1) <= flat(cursor)) ++cursor;
    // The index itself serves as the distance in metres, which relies on centre-line points one
    // metre apart.
    along[i] = static_cast<float>(cursor);
  }
  // Which cells the road has: the collider's triangles skip the gaps.
  std::vector<bool> cell(pairs, false);
  // Each cell has six indices, and halving the first gives its pair: a cell starting at index 14
  // belongs to pair 7. Cells that aren't marked are left open below, so the visible road has the
  // collider's gaps.
  for (size_t t = 0; t + 5 < plan.road.indices.size(); t += 6) cell[plan.road.indices[t] / 2] = true;

  const float total = TrackPlan::WIDTH + 2 * TrackPlan::SHOULDER;
  // Colours one cell from its centre, with lane measured from the middle of the road. The wheel
  // lines darken lanes between 1.4 and 3.0 on either side.
  auto colourAt = [&](float metres, float lane, Vec3 p) {
    bool shoulder = std::abs(lane) > TrackPlan::WIDTH / 2;
    Color c = shoulder ? colours.shoulder : colours.road;
    // Two worn lines where the wheels run.
    if (!shoulder && std::abs(std::abs(lane) - 2.2f) < 0.8f) c = Shade(c, 0.9f);
    for (const auto& t : plan.triggers) {
      bool mud = t.kind == TrackPlan::TriggerKind::Mudpit, water = t.kind == TrackPlan::TriggerKind::Slowdown;
      if (!mud && !water) continue;
      if (metres < t.start || metres > t.end || std::abs(lane - t.lane) > t.width / 2) continue;
      // There is no break, so where areas overlap the last matching trigger decides the colour,
      // covering worn lines and shoulders alike.
      c = mud ? colours.mud : colours.water;
    }
    return Shade(c, 0.94f + 0.1f * Hash(p));
  };
  auto mesh = std::make_shared<Mesh>("Road");
  for (size_t i = 0; i + 1 < pairs; ++i) {
    if (!cell[i]) continue;
    Vec3 a0 = v[2 * i], a1 = v[2 * i + 1], b0 = v[2 * i + 2], b1 = v[2 * i + 3];
    for (int k = 0; k < ACROSS; ++k) {
      // Columns run from 0 to 1 across the full width. The first one has its centre at 1/24, so
      // its lane is about -0.46 times total; the last mirrors it on the right.
      float u0 = static_cast<float>(k) / ACROSS, u1 = static_cast<float>(k + 1) / ACROSS;
      Vec3 p00 = Lerp(a0, a1, u0) + axis::UP * ROAD_LIFT, p01 = Lerp(a0, a1, u1) + axis::UP * ROAD_LIFT;
      Vec3 p10 = Lerp(b0, b1, u0) + axis::UP * ROAD_LIFT, p11 = Lerp(b0, b1, u1) + axis::UP * ROAD_LIFT;
      // The pair runs from the left edge to the right one.
      float lane = ((u0 + u1) * 0.5f - 0.5f) * total;
      // Both ends are averaged so that the trigger test uses the middle of the cell, as lane does.
      float metres = (along[i] + along[i + 1]) * 0.5f;
      Color c = colourAt(metres, lane, (p00 + p11) * 0.5f);
      AddFlat(*mesh, p00, p10, p11, c);
      // The second half of the cell is a touch darker, so the two triangles remain
      // distinguishable.
      AddFlat(*mesh, p00, p11, p01, Shade(c, 0.97f));
    }
  }
  mesh->Changed();
  auto object = Object::Create("RoadSurface", root);
  object->Add<MeshRenderer>(mesh, VertexColoured());
}

void DressTerrain(const TrackPlan& plan, const Palette& colours, Ref<Object> root) {
  const auto& v = plan.terrain.vertices;
  const auto& idx = plan.terrain.indices;
  if (v.empty()) return;
  // The height range is needed before any triangle can be coloured, hence a separate pass.
  float lo = v[0].y, hi = v[0].y;
  for (Vec3 p : v) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  auto mesh = std::make_shared<Mesh>("Terrain");
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
    // Dividing by at least 1 avoids a zero division on level terrain and keeps small bumps from
    // using the whole colour range: with a range of 0.5, the highest point reaches only 0.5.
    float h = Clamp01((((a.y + b.y + c.y) / 3) - lo) / std::max(1.0f, hi - lo));
    Color colour = Shade(Lerp(colours.ground, colours.high, h), 0.9f + 0.15f * Hash(a + b + c));
    AddFlat(*mesh, a, b, c, colour);
  }
  mesh->Changed();
  auto object = Object::Create("TerrainSurface", root);
  object->Add<MeshRenderer>(mesh, VertexColoured());
}

}  // namespace

void DressTrack(const TrackPlan& plan, Ref<Object> root) {
  if (!root) return;
  Palette colours = PaletteOf(plan.biome);
  DressTerrain(plan, colours, root);
  DressRoad(plan, colours, root);
}

}  // namespace dravik::devtools
