/*
 * Fills a mesh's positions, normals and uv side by side, one entry in each per vertex, then lists
 * the triangles that index them. Each builder adds its vertices row by row or face by face, joins
 * them with indices and calls Changed() last, when the arrays agree. A vertex is repeated wherever
 * one point needs two normals or two uv values: at box corners, along the sphere's seam and round
 * the cylinder's rims. Segment, ring and cell counts are raised to a minimum first, so the
 * divisions by them never meet a zero.
 */
#include "engine/render/mesh_shapes.h"

namespace dravik::shapes {
namespace {
// Adds a quad whose corners run clockwise seen from the front: a (bottom left), b (top left),
// c (top right), d (bottom right).
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  // Taken before the inserts, so base is the index of a. With 8 vertices already there, the
  // triangles are 8, 9, 10 and 8, 10, 11, both turning the way the corners do.
  auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
  m.uv.insert(m.uv.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<Mesh> Box(Vec3 size) {
  auto m = std::make_shared<Mesh>("Box");
  // Each face gets four corners of its own, 24 vertices in all, because a shared corner could hold
  // only one of the three normals that meet there.
  Vec3 h = size * 0.5f;
  float x = h.x, y = h.y, z = h.z;
  Quad(*m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1});  // back (facing -z)
  Quad(*m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1});       // front (+z)
  Quad(*m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0});       // right
  Quad(*m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0});  // left
  Quad(*m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0});       // top
  Quad(*m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0});  // bottom
  m->Changed();
  return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>("Sphere");
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float theta = v * PI;  // from the bottom pole
    // The last column lies on the first but carries u = 1 instead of 0; without it the final strip
    // would run the texture backwards. 24 segments and 16 rings give 25 × 17 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float phi = u * 2 * PI;
      Vec3 n{std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi)};
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.emplace_back(u, v);
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a below b, d below c; going round by phi turns from +z towards +x.
      uint32_t a = r * row + s, b = a + row, c = b + 1, d = a + 1;
      // In the bottom row a and d meet at the pole, in the top row b and c do, so one triangle of
      // each pair there covers no area.
      m->indices.insert(m->indices.end(), {a, d, c, a, c, b});
    }
  m->Changed();
  return m;
}

std::shared_ptr<Mesh> Plane(Vec2 size, int cellsX, int cellsZ) {
  auto m = std::make_shared<Mesh>("Plane");
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  for (int iz = 0; iz <= cellsZ; ++iz)
    for (int ix = 0; ix <= cellsX; ++ix) {
      float u = static_cast<float>(ix) / static_cast<float>(cellsX);
      float v = static_cast<float>(iz) / static_cast<float>(cellsZ);
      // size.y is the extent along z: a size of (10, 4) spans x from -5 to 5 and z from -2 to 2.
      m->positions.emplace_back((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y);
      m->normals.push_back(axis::UP);
      m->uv.emplace_back(u, v);
    }
  auto row = static_cast<uint32_t>(cellsX + 1);
  for (uint32_t iz = 0; iz < static_cast<uint32_t>(cellsZ); ++iz)
    for (uint32_t ix = 0; ix < static_cast<uint32_t>(cellsX); ++ix) {
      uint32_t a = iz * row + ix, b = a + row, c = b + 1, d = a + 1;
      m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
    }
  m->Changed();
  return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Cylinder");
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  // Adds segments + 1 vertices at height y and returns the index of the first. Without the
  // override the normals point outwards and u runs round the side; with it they all take the cap's
  // normal and uv traces a circle, so phi 0 lands on (0.5, 1).
  auto ring = [&](float y, Vec3 normalOverride, bool useOverride) {
    auto start = static_cast<uint32_t>(m->positions.size());
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float phi = u * 2 * PI;
      Vec3 dir{std::sin(phi), 0, std::cos(phi)};
      m->positions.push_back(dir * radius + Vec3(0, y, 0));
      m->normals.push_back(useOverride ? normalOverride : dir);
      m->uv.push_back(useOverride ? Vec2(dir.x, dir.z) * 0.5f + 0.5f : Vec2(u, y > 0 ? 1.0f : 0.0f));
    }
    return start;
  };
  uint32_t bottom = ring(-h, {}, false), top = ring(h, {}, false);
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    uint32_t a = bottom + s, b = top + s, c = top + s + 1, d = bottom + s + 1;
    m->indices.insert(m->indices.end(), {a, d, c, a, c, b});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    Vec3 n{0, cap ? 1.0f : -1.0f, 0};
    uint32_t first = ring(y, n, true);
    // Read after the ring is in, so it is the index of the vertex added next.
    auto centre = static_cast<uint32_t>(m->positions.size());
    m->positions.emplace_back(0, y, 0);
    m->normals.push_back(n);
    m->uv.emplace_back(0.5f, 0.5f);
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // The top cap's fans run with phi, the bottom's against it.
      if (cap)
        m->indices.insert(m->indices.end(), {centre, first + s, first + s + 1});
      else
        m->indices.insert(m->indices.end(), {centre, first + s + 1, first + s});
    }
  }
  m->Changed();
  return m;
}

}  // namespace dravik::shapes
