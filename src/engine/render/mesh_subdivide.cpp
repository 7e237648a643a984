/*
 * Refines a mesh in place by repeated passes of Split, each cutting every triangle's edges into
 * two or three steps. Old vertices keep their indices and new ones are appended by Blend, while
 * the index list is rebuilt submesh by submesh. Subdivide picks the passes from the level's
 * factors and reports the change once at the end.
 */
#include "engine/render/mesh_subdivide.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace dravik::MeshHelper {

namespace {

constexpr std::string_view LOG = "Mesh";

// A new vertex blending up to three old ones.
uint32_t Blend(Mesh& m, const uint32_t (&from)[3], const float (&w)[3]) {
  // Empty streams stay empty and filled ones grow by one, so all stay as long as the positions.
  // The sum is finished before push_back, which may move the storage it was read from.
  auto mix = [&](auto& stream) {
    if (stream.empty()) return;
    auto value = stream[from[0]] * w[0] + stream[from[1]] * w[1] + stream[from[2]] * w[2];
    stream.push_back(value);
  };
  mix(m.positions);
  if (!m.normals.empty()) {
    Vec3 n = m.normals[from[0]] * w[0] + m.normals[from[1]] * w[1] + m.normals[from[2]] * w[2];
    float len = glm::length(n);
    // Opposite normals can cancel to almost nothing; dividing by that length would give garbage,
    // so the first vertex's normal stands in.
    m.normals.push_back(len > 1e-6f ? n / len : m.normals[from[0]]);
  }
  mix(m.uv);
  mix(m.uv2);
  mix(m.tangents);
  if (!m.colors.empty()) {
    const Color& a = m.colors[from[0]];
    const Color& b = m.colors[from[1]];
    const Color& c = m.colors[from[2]];
    m.colors.push_back({a.r * w[0] + b.r * w[1] + c.r * w[2], a.g * w[0] + b.g * w[1] + c.g * w[2],
                        a.b * w[0] + b.b * w[1] + c.b * w[2], a.a * w[0] + b.a * w[1] + c.a * w[2]});
  }
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Splits every triangle into n × n (n 2 or 3) on a grid of its barycentric coordinates.
void Split(Mesh& m, int n) {
  std::vector<SubMesh> parts;
  parts.reserve(static_cast<size_t>(m.SubMeshCount()));
  for (int s = 0; s < m.SubMeshCount(); ++s) parts.push_back(m.GetSubMesh(s));
  std::vector<uint32_t> old = std::move(m.indices);
  // Indices are checked against the old vertex count, since positions grows while the triangles
  // are being split.
  size_t count = m.positions.size();
  m.indices.clear();
  // Points on an edge, keyed by its lower vertex, its higher vertex and the steps from the lower one.
  std::map<std::tuple<uint32_t, uint32_t, int>, uint32_t> onEdge;
  auto edgePoint = [&](uint32_t u, uint32_t v, int stepsFromU) {
    // Both triangles of an edge must reach the same key, whichever way they run along it. With n =
    // 3, one step from 7 towards 4 becomes two steps from 4 towards 7, so t = 2/3.
    if (u > v) {
      std::swap(u, v);
      stepsFromU = n - stepsFromU;
    }
    auto key = std::make_tuple(u, v, stepsFromU);
    if (auto it = onEdge.find(key); it != onEdge.end()) return it->second;
    float t = static_cast<float>(stepsFromU) / static_cast<float>(n);
    uint32_t made = Blend(m, {u, v, v}, {1 - t, t, 0});
    onEdge.emplace(key, made);
    return made;
  };
  std::vector<SubMesh> newParts;
  for (const auto& part : parts) {
    SubMesh out{static_cast<uint32_t>(m.indices.size()), 0};
    size_t end = std::min<size_t>(old.size(), size_t{part.firstIndex} + part.indexCount);
    for (size_t t = part.firstIndex; t + 3 <= end; t += 3) {
      uint32_t a = old[t], b = old[t + 1], c = old[t + 2];
      if (a >= count || b >= count || c >= count) continue;  // a broken triangle is dropped
      // grid[i][j]: i steps towards b, j towards c.
      uint32_t grid[4][4] = {};
      for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
          int k = n - i - j;
          if (i == 0 && j == 0) grid[i][j] = a;
          else if (i == n) grid[i][j] = b;
          else if (j == n) grid[i][j] = c;
          else if (j == 0) grid[i][j] = edgePoint(a, b, i);
          else if (i == 0) grid[i][j] = edgePoint(a, c, j);
          else if (k == 0) grid[i][j] = edgePoint(b, c, j);
          else {
            // Only n = 3 gets here, with i = j = k = 1: a single inner vertex weighing each corner
            // by a third.
            float fn = static_cast<float>(n);
            grid[i][j] = Blend(m, {a, b, c}, {static_cast<float>(k) / fn, static_cast<float>(i) / fn,
                                              static_cast<float>(j) / fn});
          }
        }
      for (int i = 0; i < n; ++i)
        for (int j = 0; i + j < n; ++j) {
          // The upright triangles, then below the inverted ones between them: 6 + 3 for n = 3 and
          // 3 + 1 for n = 2. Both kinds keep the winding of a, b, c.
          m.indices.insert(m.indices.end(), {grid[i][j], grid[i + 1][j], grid[i][j + 1]});
          if (i + j < n - 1) m.indices.insert(m.indices.end(), {grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
        }
    }
    out.indexCount = static_cast<uint32_t>(m.indices.size()) - out.firstIndex;
    newParts.push_back(out);
  }
  if (!m.submeshes.empty()) m.submeshes = std::move(newParts);
}

}  // namespace

void Subdivide(Mesh& mesh, int level) {
  if (level < 2) return;
  // Blend makes no bone weights, so new vertices would have none.
  if (!mesh.boneWeights.empty()) {
    Log::Warning(LOG, "{} is skinned and is not subdivided", mesh.Name());
    return;
  }
  while (level >= 2) {
    for (; level % 3 == 0; level /= 3) Split(mesh, 3);
    for (; level % 2 == 0; level /= 2) Split(mesh, 2);
    // What is left here has no factor 2 or 3, so it is 1 or at least 5, and adding one makes it
    // even. Level 5 becomes 6, then a split by three and one by two give 36 triangles for each old
    // one.
    if (level > 3) ++level;
  }
  mesh.Changed();
}

}  // namespace dravik::MeshHelper
