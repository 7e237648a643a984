#include "engine/render/mesh_lod.h"

#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace dravik {
namespace {

struct CellKey {
  std::array<int32_t, 5> v;  // cell x, y, z, the vertex's bones and the normal's direction
  bool operator==(const CellKey&) const = default;
};

struct CellHash {
  size_t operator()(const CellKey& k) const {
    size_t h = 1469598103934665603ull;
    for (int32_t x : k.v) h = (h ^ static_cast<uint32_t>(x)) * 1099511628211ull;
    return h;
  }
};

// One of 26 directions (or 0 without a normal), so that faces turned apart keep their own vertices.
int32_t Direction(const Mesh& m, size_t i) {
  if (m.normals.size() != m.positions.size()) return 0;
  Vec3 n = m.normals[i];
  float len = glm::length(n);
  if (len < 1e-6f) return 0;
  Vec3 q = glm::round(n / len * 1.2f);
  return static_cast<int32_t>((q.x + 1) * 9 + (q.y + 1) * 3 + (q.z + 1)) + 1;
}

}  // namespace

std::shared_ptr<Mesh> ClusteredMesh(const std::shared_ptr<Mesh>& source, float cell) {
  if (!source || cell <= 0 || source->indices.empty()) return source;
  const Mesh& src = *source;
  size_t n = src.positions.size();
  auto has = [n](size_t count) { return count == n; };
  bool skinned = !src.boneWeights.empty() || !src.boneIndices.empty();
  if (skinned && (!has(src.boneWeights.size()) || !has(src.boneIndices.size()))) return source;
  // Vertices merge only with those the same bones move in the same shares, so that the copy bends
  // as the mesh does; each distinct binding has its own number.
  std::vector<int32_t> binding(n, 0);
  if (skinned) {
    std::map<std::pair<std::array<uint16_t, 4>, std::array<float, 4>>, int32_t> bindings;
    for (size_t i = 0; i < n; ++i) {
      auto b = src.boneIndices[i];
      Vec4 w = src.boneWeights[i];
      auto [it, fresh] =
          bindings.try_emplace({{b.x, b.y, b.z, b.w}, {w.x, w.y, w.z, w.w}}, static_cast<int32_t>(bindings.size()));
      binding[i] = it->second;
    }
  }
  Vec3 origin = src.LocalBounds().Min();
  // Every vertex of a cell moves to the cell's mean, whichever way it faces, so that faces which
  // shared a corner still do and no crack opens. A cell keeps one vertex per direction, so that
  // creases keep their shading.
  std::unordered_map<CellKey, uint32_t, CellHash> cells, corners;
  std::vector<uint32_t> cellOf(n), remap(n);
  std::vector<Vec3> cellSum;
  std::vector<float> cellCount, weight;
  auto out = std::make_shared<Mesh>(src.Name() + " (far)");
  Mesh& dst = *out;
  for (size_t i = 0; i < n; ++i) {
    Vec3 c = glm::floor((src.positions[i] - origin) / cell);
    CellKey key{{static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), static_cast<int32_t>(c.z), binding[i], 0}};
    auto [at, newCell] = cells.try_emplace(key, static_cast<uint32_t>(cellSum.size()));
    if (newCell) {
      cellSum.push_back(Vec3(0));
      cellCount.push_back(0);
    }
    cellOf[i] = at->second;
    cellSum[at->second] += src.positions[i];
    cellCount[at->second] += 1;
    key.v[4] = Direction(src, i);
    auto [it, fresh] = corners.try_emplace(key, static_cast<uint32_t>(dst.positions.size()));
    uint32_t k = it->second;
    remap[i] = k;
    if (fresh) {
      dst.positions.push_back(Vec3(0));  // the cell's mean, below
      if (has(src.normals.size())) dst.normals.push_back(Vec3(0));
      if (has(src.uv.size())) dst.uv.push_back(Vec2(0));
      if (has(src.uv2.size())) dst.uv2.push_back(Vec2(0));
      if (has(src.colors.size())) dst.colors.push_back({0, 0, 0, 0});
      if (has(src.tangents.size())) dst.tangents.push_back(Vec4(0));
      if (skinned) {
        dst.boneWeights.push_back(src.boneWeights[i]);
        dst.boneIndices.push_back(src.boneIndices[i]);
      }
      weight.push_back(0);
    }
    // Sums for now; divided by the weights below.
    if (!dst.normals.empty()) dst.normals[k] += src.normals[i];
    if (!dst.uv.empty()) dst.uv[k] += src.uv[i];
    if (!dst.uv2.empty()) dst.uv2[k] += src.uv2[i];
    if (!dst.colors.empty()) {
      auto& d = dst.colors[k];
      const auto& s = src.colors[i];
      d = {d.r + s.r, d.g + s.g, d.b + s.b, d.a + s.a};
    }
    if (!dst.tangents.empty()) dst.tangents[k] += src.tangents[i];
    weight[k] += 1;
  }
  std::vector<uint32_t> cornerCell(dst.positions.size());
  for (size_t i = 0; i < n; ++i) cornerCell[remap[i]] = cellOf[i];
  for (size_t k = 0; k < weight.size(); ++k) {
    float w = weight[k];
    uint32_t c = cornerCell[k];
    dst.positions[k] = cellSum[c] / cellCount[c];
    if (!dst.normals.empty()) {
      float len = glm::length(dst.normals[k]);
      dst.normals[k] = len > 1e-6f ? dst.normals[k] / len : Vec3(0, 1, 0);
    }
    if (!dst.uv.empty()) dst.uv[k] /= w;
    if (!dst.uv2.empty()) dst.uv2[k] /= w;
    if (!dst.colors.empty()) {
      auto& col = dst.colors[k];
      col = {col.r / w, col.g / w, col.b / w, col.a / w};
    }
    if (!dst.tangents.empty()) {
      Vec3 t = Vec3(dst.tangents[k]);
      float len = glm::length(t);
      dst.tangents[k] = Vec4(len > 1e-6f ? t / len : Vec3(1, 0, 0), dst.tangents[k].w < 0 ? -1.0f : 1.0f);
    }
  }
  // Each submesh keeps its triangles whose corners lie in three cells.
  for (int s = 0; s < src.SubMeshCount(); ++s) {
    SubMesh sm = src.GetSubMesh(s);
    SubMesh kept{static_cast<uint32_t>(dst.indices.size()), 0};
    size_t end = std::min(src.indices.size(), static_cast<size_t>(sm.firstIndex) + sm.indexCount);
    for (size_t t = sm.firstIndex; t + 2 < end; t += 3) {
      uint32_t a = src.indices[t], b = src.indices[t + 1], c = src.indices[t + 2];
      if (a >= n || b >= n || c >= n) continue;
      if (cellOf[a] == cellOf[b] || cellOf[b] == cellOf[c] || cellOf[a] == cellOf[c]) continue;
      dst.indices.insert(dst.indices.end(), {remap[a], remap[b], remap[c]});
    }
    kept.indexCount = static_cast<uint32_t>(dst.indices.size()) - kept.firstIndex;
    dst.submeshes.push_back(kept);
  }
  dst.bindPoses = src.bindPoses;
  dst.boneNames = src.boneNames;
  dst.Changed();
  // The far copy stands in the same box, so that culling and distances agree with the near one.
  dst.SetFixedBounds(src.LocalBounds());
  return out;
}

std::shared_ptr<Mesh> SharedClusteredMesh(const std::shared_ptr<Mesh>& source, float cell) {
  if (!source) return source;
  // Only the renderers that draw a copy own it: the list holds neither it nor its source, so a scene's
  // meshes and their copies go when the scene does.
  struct Entry {
    std::weak_ptr<Mesh> source;
    std::weak_ptr<Mesh> far;
  };
  static std::map<std::pair<const Mesh*, float>, Entry> made;
  std::erase_if(made, [](auto& e) { return e.second.source.expired() || e.second.far.expired(); });
  auto& entry = made[{source.get(), cell}];
  std::shared_ptr<Mesh> far = entry.far.lock();
  if (entry.source.lock() != source || !far) {
    far = ClusteredMesh(source, cell);
    entry = {source, far};
  }
  return far;
}

}  // namespace dravik
