// A triangle mesh: vertex streams, indices split into submeshes (one material each), and bounds.
// Change the streams freely (dynamic meshes), then call Changed(): the renderer uploads it again
// before its next draw. Skin data (bone weights, indices, bind poses) is kept for skinned drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/live_count.h"
#include "engine/core/math.h"

namespace dravik {

// An axis-aligned box.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  void Encapsulate(Vec3 p);
  bool Contains(Vec3 p) const;
  // The box around this one after a transform.
  Bounds Transformed(const Mat4& m) const;
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh : public LiveCounted<Mesh> {
 public:
  explicit Mesh(std::string name = {}) : name(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name; }

  // Vertex streams; all non-empty ones have as many entries as positions.
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<Color> colors;
  std::vector<Vec4> tangents;     // xyz and handedness in w
  std::vector<Vec4> boneWeights;  // up to four bones a vertex
  std::vector<glm::u16vec4> boneIndices;
  std::vector<Mat4> bindPoses;  // one per bone: world to bone space at bind time
  std::vector<std::string> boneNames;
  // Triangles, clockwise seen from the front (left-handed world).
  std::vector<uint32_t> indices;
  std::vector<SubMesh> submeshes;  // empty: one submesh of all indices

  // Call after changing streams or indices; recomputes bounds unless they are fixed.
  void Changed();
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& LocalBounds() const { return bounds; }
  // Fixed bounds stay as given while the vertices move (a dynamic mesh that is refilled each frame).
  void SetFixedBounds(Bounds b);
  int SubMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  uint64_t Version() const { return version; }

  // The renderer's device copy. Only the renderer reads and writes these.
  struct DeviceCopy {
    uint32_t vao = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint64_t uploadedVersion = 0;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
    uint32_t context = 0;  // which graphics context made them; a later one starts afresh
  };
  DeviceCopy& Device() const { return device; }

 private:
  std::string name;
  Bounds bounds;
  bool fixedBounds = false;
  uint64_t version = 1;
  mutable DeviceCopy device;
};

// Releases device copies of meshes destroyed since the last call (the renderer calls it each frame).
void ReleaseDeadMeshes(void (*release)(const Mesh::DeviceCopy&));

}  // namespace dravik
