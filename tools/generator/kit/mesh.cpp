/*
 * Builds meshes as flat-shaded triangle lists, in which a face has three vertices of its own so
 * that it can keep its own normal and colour. Shapes hand corners to the facing helpers, which
 * settle the winding and end in AddTriangle; Append is the other way in, merging a finished mesh
 * under a transform. Positions, normals and colours must grow together, and uvs is either empty or
 * as long as they are. Variation comes from two repeatable sources: KitRandom, whose results
 * depend on the order of draws, and ValueNoise, which depends on place and seed alone.
 */
#include "tools/generator/kit/mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace dravik::kit {
namespace {

constexpr float PI = 3.14159265358979f;

// Mixes a lattice point and a seed into 64 bits without keeping state, so cells that share a
// corner get the same value for it. The shifts carry high bits down and the multiply carries low
// bits up; ValueNoise reads just the top 24.
uint64_t Hash(int64_t x, int64_t y, uint64_t seed) {
  uint64_t h =
      seed ^ (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace

// The state moves on by a fixed odd step and the result is mixed from a copy of it, so even
// neighbouring states give unrelated numbers. Adding or removing a call shifts what later draws
// from the same generator return.
uint64_t KitRandom::Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the fraction runs from 0 to just under 1.
float KitRandom::Range(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float ValueNoise(float x, float y, uint64_t seed) {
  // Floor, not a plain cast, so that negative coordinates fall in the cell below: x = -0.25 gives
  // cell -1 and fraction 0.75. A cast would give cell 0 and a fraction outside 0..1.
  auto xi = static_cast<int64_t>(std::floor(x)), yi = static_cast<int64_t>(std::floor(y));
  float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  auto v = [&](int64_t a, int64_t b) {
    return static_cast<float>(Hash(a, b, seed) >> 40) / static_cast<float>(1ull << 24);
  };
  // Smoothstep weights have no slope at 0 and 1, so neighbouring cells join without a crease. A
  // fraction of 0.25 becomes 0.0625 * 2.5 = 0.156.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float top = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * sx;
  float bottom = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * sx;
  return top + (bottom - top) * sy;
}

void Mesh::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // The length is twice the triangle's area. Returning before anything is pushed keeps the arrays
  // in step, and the shapes below rely on it to drop collapsed cells.
  if (len < 1e-12f) return;  // degenerate
  n /= len;
  auto base = static_cast<uint32_t>(positions.size());
  for (auto p : {a, b, c}) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(color);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2});
  // Pads a mesh that already has texture coordinates; one without them stays without.
  if (!uvs.empty()) uvs.resize(positions.size(), glm::vec2(0));
}

void Mesh::AddQuadUv(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color,
                     const std::array<glm::vec2, 4>& uv) {
  // Adds one half of the quad, cut along a-c. Earlier untextured vertices first get (0, 0), so
  // that the new coordinates line up with their own vertices.
  auto add = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, std::array<glm::vec2, 3> t) {
    uvs.resize(positions.size(), glm::vec2(0));
    size_t before = positions.size();
    AddTriangle(p, q, r, color);
    if (positions.size() == before) return;  // degenerate
    // AddTriangle may have padded uvs with three zeros, or not if uvs was still empty. Cutting
    // back to the old count makes both cases the same before the real coordinates go in.
    uvs.resize(before);
    uvs.insert(uvs.end(), t.begin(), t.end());
  };
  add(a, b, c, {uv[0], uv[1], uv[2]});
  add(a, c, d, {uv[0], uv[2], uv[3]});
}

void Mesh::AddTriangleFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color, glm::vec3 outward) {
  // Swapping two corners reverses both the winding and the normal. `outward` needs neither unit
  // length nor precision, just a positive share of the wanted direction.
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
  AddTriangle(a, b, c, color);
}

// Each half is turned on its own, so a quad with two equal corners still yields its one good
// triangle.
void Mesh::AddQuadFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color, glm::vec3 outward) {
  AddTriangleFacing(a, b, c, color, outward);
  AddTriangleFacing(a, c, d, color, outward);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
  auto base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals square to their faces under uneven scaling, where the
  // plain matrix would tilt them. The transform must be invertible. Index order is kept, so the
  // winding agrees with the normals as long as the transform does not mirror.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  bool textured = !uvs.empty() || !other.uvs.empty();
  // If either mesh is textured the result is, so the vertices already here are padded before the
  // others follow.
  if (textured) uvs.resize(positions.size(), glm::vec2(0));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
    colors.push_back(other.colors[i]);
    if (textured) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0));
  }
  for (auto index : other.indices) indices.push_back(base + index);
}

// For an empty mesh this gives the largest float and Max the lowest, so Min above Max marks a mesh
// without vertices.
glm::vec3 Mesh::Min() const {
  glm::vec3 m(std::numeric_limits<float>::max());
  for (auto p : positions) m = glm::min(m, p);
  return m;
}

glm::vec3 Mesh::Max() const {
  glm::vec3 m(std::numeric_limits<float>::lowest());
  for (auto p : positions) m = glm::max(m, p);
  return m;
}

// Alpha is left alone, so shading never changes how transparent a colour is.
Color Shade(Color c, float f) {
  return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// With radius 0 the grid of RoundedBox shrinks to one cell a face, which makes 12 triangles.
Mesh Box(glm::vec3 size, Color color) { return RoundedBox(size, 0, 0, color); }

Mesh TexturedBox(glm::vec3 size, Color color) {
  Mesh m;
  glm::vec3 h = size * 0.5f;
  // Each face from its own outside: u along `right`, v along `up`.
  const struct {
    glm::vec3 normal, right, up;
  } faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
               {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
               {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // AddQuadUv does not correct the winding, so each row of the table must satisfy up x right =
  // normal. The corners then run lower left, upper left, upper right, lower right, which is
  // clockwise from outside.
  for (const auto& f : faces) {
    glm::vec3 centre = f.normal * h, r = f.right * h, u = f.up * h;
    m.AddQuadUv(centre - r - u, centre - r + u, centre + r + u, centre + r - u, color,
                {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
  }
  return m;
}

Mesh RoundedBox(glm::vec3 size, float radius, int steps, Color color) {
  Mesh m;
  glm::vec3 h = size * 0.5f;
  // The radius cannot pass the smallest half extent: a 2 x 1 x 4 box asked for 0.8 gets 0.5.
  // Otherwise `inner` would go negative and the clamp in `round` would have its bounds crossed.
  radius = std::max(0.0f, std::min({radius, h.x, h.y, h.z}));
  glm::vec3 inner = h - glm::vec3(radius);
  int n = radius > 0 ? std::max(1, steps) : 0;
  // Grid lines along one axis: n steps over each rounded band, one cell across the flat middle.
  auto lines = [&](int k) {
    std::vector<float> g;
    // Two runs of n + 1 lines: n = 2 gives 6 lines and 5 cells. If the radius uses up the half
    // extent, the two middle lines coincide and AddTriangle drops the empty cells between them.
    for (int s = 0; s <= n; ++s) g.push_back(-h[k] + radius * (n ? static_cast<float>(s) / static_cast<float>(n) : 1));
    for (int s = 0; s <= n; ++s)
      g.push_back(inner[k] + radius * (n ? static_cast<float>(s) / static_cast<float>(n) : 0));
    return g;
  };
  // A point of the plain box pushed onto the rounded surface.
  auto round = [&](glm::vec3 p) {
    // `core` is the nearest point of the inner box, and the result lies `radius` away from it. On
    // the flat middle the offset already has that length, so the point stays put; with radius 0
    // there is no offset and p is returned.
    glm::vec3 core = glm::clamp(p, -inner, inner);
    glm::vec3 d = p - core;
    float len = glm::length(d);
    return len > 1e-6f ? core + d / len * radius : p;
  };
  for (int face = 0; face < 6; ++face) {
    // Faces go in pairs by axis, the odd one on the positive side: face 3 is +y, with its grid
    // along z and x.
    int axis = face / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
    float sign = face % 2 ? 1.0f : -1.0f;
    auto gu = lines(u), gv = lines(v);
    auto at = [&](size_t i, size_t j) {
      glm::vec3 p(0);
      p[axis] = sign * h[axis];
      p[u] = gu[i];
      p[v] = gv[j];
      return round(p);
    };
    glm::vec3 outward(0);
    outward[axis] = sign;
    for (size_t i = 0; i + 1 < gu.size(); ++i) {
      for (size_t j = 0; j + 1 < gv.size(); ++j) {
        m.AddQuadFacing(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), color, outward);
      }
    }
  }
  return m;
}

Mesh Cylinder(float radius, float width, int sides, Color side, Color cap) {
  Mesh m;
  float hx = width / 2;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
    glm::vec3 p0(0, std::cos(a0) * radius, std::sin(a0) * radius), p1(0, std::cos(a1) * radius, std::sin(a1) * radius);
    glm::vec3 l(-hx, 0, 0), r(hx, 0, 0);
    // p0 + p1 points from the axis through the middle of the facet, which is outward enough to
    // orient it. The caps are fans around the two end centres.
    m.AddQuadFacing(p0 + l, p1 + l, p1 + r, p0 + r, side, p0 + p1);
    m.AddTriangleFacing(l, p0 + l, p1 + l, cap, glm::vec3(-1, 0, 0));
    m.AddTriangleFacing(r, p1 + r, p0 + r, cap, glm::vec3(1, 0, 0));
  }
  return m;
}

Mesh Wheel(float radius, float width, int treads, float depth, Color tyre, Color rim) {
  Mesh m = Cylinder(radius - depth, width, treads * 2, tyre, Shade(tyre, 0.8f));
  // Tread blocks: every other segment stands out, slightly narrower than the tyre.
  float hx = width * 0.46f;
  for (int i = 0; i < treads; ++i) {
    // A block fills 0.45 of its pitch: with 12 treads the pitch is 30 degrees and the first block
    // runs from 3 to 16.5.
    float a0 = 2 * PI * (static_cast<float>(i) + 0.1f) / static_cast<float>(treads);
    float a1 = 2 * PI * (static_cast<float>(i) + 0.55f) / static_cast<float>(treads);
    float offset = (i % 2 ? 0.06f : -0.06f) * width;  // staggered, like a real tread
    auto at = [&](float a, float r, float x) { return glm::vec3(x + offset, std::cos(a) * r, std::sin(a) * r); };
    // The blocks start below the core's radius, so their open undersides are buried in the tyre.
    float in = radius - depth * 1.2f, out = radius;
    glm::vec3 c[8] = {at(a0, in, -hx),  at(a1, in, -hx),  at(a1, in, hx),  at(a0, in, hx),
                      at(a0, out, -hx), at(a1, out, -hx), at(a1, out, hx), at(a0, out, hx)};
    Color t = Shade(tyre, 1.15f);
    // The average of the corners lies inside the block, so the line from it to a face's centre
    // gives that face's outward side.
    glm::vec3 mid(0);
    for (auto p : c) mid += p / 8.0f;
    auto face = [&](int a, int b, int e, int d, Color col) {
      m.AddQuadFacing(c[a], c[b], c[e], c[d], col, (c[a] + c[b] + c[e] + c[d]) / 4.0f - mid);
    };
    face(4, 5, 6, 7, t);               // outer
    face(0, 4, 7, 3, t);               // leading side
    face(1, 2, 6, 5, t);               // trailing side
    face(0, 1, 5, 4, Shade(t, 0.9f));  // left
    face(3, 7, 6, 2, Shade(t, 0.9f));  // right
  }
  // At 1.04 times the width, the hub's caps stand 0.02 of a width proud of the tyre's side walls
  // and are not hidden by them.
  Mesh hub = Cylinder(radius * 0.55f, width * 1.04f, 10, rim, Shade(rim, 1.1f));
  m.Append(hub);
  return m;
}

// Each pass turns a triangle into four, so there are 8 * 4^level: 8, 32, then 128 at level 2.
// Faces sharing an edge compute its midpoint from the same two ends, so no cracks open.
std::vector<std::array<glm::vec3, 3>> SphereFaces(int level) {
  glm::vec3 px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
  std::vector<std::array<glm::vec3, 3>> faces = {{py, pz, px}, {py, px, nz}, {py, nz, nx}, {py, nx, pz},
                                                 {ny, px, pz}, {ny, nz, px}, {ny, nx, nz}, {ny, pz, nx}};
  for (int l = 0; l < level; ++l) {
    std::vector<std::array<glm::vec3, 3>> next;
    for (auto& f : faces) {
      glm::vec3 ab = glm::normalize(f[0] + f[1]), bc = glm::normalize(f[1] + f[2]), ca = glm::normalize(f[2] + f[0]);
      next.push_back({f[0], ab, ca});
      next.push_back({ab, f[1], bc});
      next.push_back({ca, bc, f[2]});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  return faces;
}

Mesh Rock(float radius, uint64_t seed, Color color, int level) {
  // An octahedron subdivided (twice by default), its points pushed in and out. A lower level pushes
  // its points as far as the higher one does, so it is the same rock with fewer facets.
  KitRandom rng(seed);
  auto faces = SphereFaces(level);
  // Drawn before the tones, so the shape depends on the seed alone and not on how many faces there
  // are.
  uint64_t shape = rng.Next();
  auto push = [&](glm::vec3 d) {
    float n = ValueNoise(d.x * 1.7f + 3, d.z * 1.7f + d.y * 0.9f + 5, shape);
    // Noise of 0..1 scales the radius by 0.75 to 1.2. The push depends on direction alone, so
    // corners shared by several faces stay together.
    glm::vec3 p = d * radius * (0.75f + 0.45f * n);
    p.y *= 0.7f;  // rocks sit low
    return p;
  };
  Mesh m;
  for (auto& f : faces) {
    float tone = rng.Range(0.85f, 1.1f);
    glm::vec3 a = push(f[0]), b = push(f[1]), c = push(f[2]);
    m.AddTriangleFacing(a, b, c, Shade(color, tone), a + b + c);
  }
  return m;
}

Mesh Tree(float height, uint64_t seed, Color trunk, Color leaves) {
  KitRandom rng(seed);
  Mesh m;
  float trunkHeight = height * 0.3f;
  Mesh t = Cylinder(height * 0.04f, trunkHeight, 6, trunk, trunk);
  // The cylinder lies along x; stand it up along y.
  glm::mat4 up = glm::translate(glm::mat4(1), glm::vec3(0, trunkHeight / 2, 0)) *
                 glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 0, 1));
  m.Append(t, up);
  int layers = 3;
  for (int l = 0; l < layers; ++l) {
    // Cones start at 0.24, 0.46 and 0.68 of the height and are 0.38 tall, so each overlaps the
    // next and the tip reaches 1.06 times `height`. The lowest starts below the trunk's top at
    // 0.3, hiding the join.
    float base = trunkHeight * 0.8f + static_cast<float>(l) * height * 0.22f;
    float top = base + height * 0.38f;
    float r = height * (0.3f - 0.07f * static_cast<float>(l));
    int sides = 7;
    float turn = rng.Range(0, 2 * PI);
    Color c = Shade(leaves, 0.9f + 0.1f * static_cast<float>(l));
    for (int i = 0; i < sides; ++i) {
      float a0 = turn + 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
      float a1 = turn + 2 * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
      glm::vec3 p0(std::cos(a0) * r, base, std::sin(a0) * r), p1(std::cos(a1) * r, base, std::sin(a1) * r);
      glm::vec3 apex(0, top, 0), centre(0, base, 0);
      // A point on the axis within the cone, from which a side's centre lies outward.
      glm::vec3 inside(0, base + (top - base) * 0.25f, 0);
      m.AddTriangleFacing(apex, p0, p1, c, (apex + p0 + p1) / 3.0f - inside);
      m.AddTriangleFacing(centre, p1, p0, Shade(c, 0.7f), glm::vec3(0, -1, 0));
    }
  }
  return m;
}

Mesh Terrain(float size, int cells, float height, uint64_t seed, Color low, Color high) {
  Mesh m;
  float step = size / static_cast<float>(cells);
  auto at = [&](int i, int j) {
    float x = static_cast<float>(i) * step - size / 2, z = static_cast<float>(j) * step - size / 2;
    // Broad hills on a 12 metre lattice carry 0.7 of the height and 4 metre bumps 0.3, so the sum
    // stays within 0..1. The second seed keeps the two patterns from repeating each other.
    float h = ValueNoise(x / 12, z / 12, seed) * 0.7f + ValueNoise(x / 4, z / 4, seed + 1) * 0.3f;
    return glm::vec3(x, h * height, z);
  };
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      glm::vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      // The mean height of two opposite corners as a share of `height`: 1 and 3 with a height of 4
      // give 4 / 8 = 0.5, halfway from low to high.
      float t = glm::clamp((a.y + c.y) / (2 * height), 0.0f, 1.0f);
      m.AddQuadFacing(a, b, c, d, Lerp(low, high, t), glm::vec3(0, 1, 0));
    }
  }
  return m;
}

}  // namespace dravik::kit
