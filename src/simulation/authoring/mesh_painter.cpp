/*
 * Feeds ribbon sections into one mesh shared by the mark ribbon and the node's renderer, and
 * accepts them only while canPaint is set. Init has to run first, which OnEnable sees to: it makes
 * a fresh mesh and unlocks painting, or adopts the renderer's mesh and locks it. A stroke is a
 * chain of AddSkidMark calls, the index from one call going into the next as its last index. The
 * other tools clear, undo, fit or refine that same mesh, and some of them change the lock.
 */
#include "simulation/authoring/mesh_painter.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_subdivide.h"
#include "engine/render/render_component.h"
#include "engine/render/terrain.h"

namespace dravik {

namespace {
constexpr std::string_view LOG = "MeshPainter";
// A section this many minimum distances from the one it would continue starts a new ribbon.
const float GAP_FACTOR = std::sqrt(10.0f);
}  // namespace

void MeshPainter::OnEnable() {
  auto& node = Owner();
  if (node.Position() != Vec3(0)) {
    Log::Warning(LOG, "{} is not at the origin; moved there, as painted meshes are in world space", node.Name());
    node.SetPositionAndRotation(Vec3(0), Quat(IDENTITY));
  }
  node.SetName(PARENT_NAME);
  Init();
}

void MeshPainter::Init() {
  ribbon.settings = {GROUND_OFFSET, meshWidth, meshMinDistance, GAP_FACTOR * meshMinDistance};
  renderer = Owner().GetOrAdd<MeshRenderer>();
  UpdateMaterial();
  if (!renderer->mesh) {
    ribbon.mesh = std::make_shared<Mesh>("Painted mesh");
    ribbon.Reset(MAX_MARKS, true);
    renderer->mesh = ribbon.mesh;
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    canPaint = true;
  } else {
    // A mesh made earlier (or refined) does not match fresh sections: painting onto it is locked.
    ribbon.mesh = renderer->mesh;
    ribbon.Reset(MAX_MARKS, false);
    canPaint = false;
  }
}

std::shared_ptr<Mesh> MeshPainter::PaintedMesh() const { return renderer ? renderer->mesh : nullptr; }

void MeshPainter::UpdateMaterial() {
  if (renderer) renderer->SetSharedMaterial(meshMaterial);
}

int MeshPainter::AddSkidMark(Vec3 p, Vec3 n, float opacity, int last) {
  if (opacity < 0) return -1;
  MarkRibbon::Color32 c = black;
  // The cast truncates: 0.5 gives 127.5 and so alpha 127. An opacity under 1/255 becomes alpha 0,
  // which the colour overload turns down with -1.
  c.a = static_cast<uint8_t>(std::min(opacity, 1.0f) * 255);
  return AddSkidMark(p, n, c, last);
}

int MeshPainter::AddSkidMark(Vec3 p, Vec3 n, MarkRibbon::Color32 colour, int last) {
  if (colour.a == 0 || !canPaint || !ribbon.mesh) return -1;
  // The settings may be tuned between strokes.
  ribbon.settings = {GROUND_OFFSET, meshWidth, meshMinDistance, GAP_FACTOR * meshMinDistance};
  bool laid = false;
  int index = ribbon.Add(p, n, colour, last, &laid);
  // Nothing was laid, so the mesh is not pushed and previousIndex still names the last quad, the
  // one DeleteLastMesh takes back.
  if (!laid) return index;
  previousIndex = index;
  Push();
  return index;
}

void MeshPainter::Push() {
  // Never culled: a painted track spans the whole map.
  ribbon.mesh->SetFixedBounds({Vec3(0), Vec3(1500)});
  ribbon.mesh->Changed();
}

void MeshPainter::ClearMesh() {
  if (renderer && renderer->mesh) {
    renderer->mesh->positions.clear();
    renderer->mesh->normals.clear();
    renderer->mesh->tangents.clear();
    renderer->mesh->colors.clear();
    renderer->mesh->uv.clear();
    renderer->mesh->indices.clear();
    renderer->mesh->Changed();
    // Init looks at this pointer: left set, the emptied mesh would be adopted and painting locked.
    renderer->mesh = nullptr;
  }
  ribbon.mesh = nullptr;
  Init();
}

void MeshPainter::DeleteLastMesh() {
  if (!renderer || !renderer->mesh) return;
  int last = previousIndex;
  // The renderer still has its mesh, so Init adopts it and locks painting; the lock is lifted
  // again at the end.
  Init();
  ribbon.SetNextIndex(last);
  // The section records are empty now: the slot's quad collapses to the origin.
  ribbon.WriteQuad(last);
  Push();
  // Steps back round the ring: from slot 5 to 4, from slot 0 to 2047.
  previousIndex = last - 1 < 0 ? MAX_MARKS - 1 : last - 1;
  canPaint = true;
}

void MeshPainter::ShrinkWrapMesh() {
  auto mesh = PaintedMesh();
  if (!mesh) return;
  if (!terrain) {
    Log::Warning(LOG, "ShrinkWrapMesh: no terrain to fit to");
    return;
  }
  Log::Info(LOG, "ShrinkWrapMesh");
  // The painter sits at the origin: mesh coordinates are world coordinates.
  Mat4 toTerrain = terrain->Owner().WorldToLocal();
  Mat4 fromTerrain = terrain->Owner().LocalToWorld();
  for (auto& v : mesh->positions) {
    Vec3 local = Vec3(toTerrain * Vec4(v, 1));
    Vec3 ground = Vec3(fromTerrain * Vec4(local.x, terrain->HeightAt(local.x, local.z), local.z, 1));
    v.y = ground.y + 0.1f;
  }
  Log::Info(LOG, "ShrinkWrapMesh finished");
  mesh->RecalculateNormals();
  mesh->Changed();
}

void MeshPainter::SubdivideMesh() {
  canPaint = false;
  if (auto mesh = PaintedMesh()) MeshHelper::Subdivide(*mesh, 2);
}

int MeshPainter::GetClosestVertex(int triangleIndex, Vec3 w, std::span<const uint32_t> triangles) {
  if (triangles.empty() || triangleIndex < 0) return -1;
  auto first = static_cast<size_t>(triangleIndex) * 3;
  // With 6 indices, triangle 1 starts at 3 and fits, as 5 is below 6; triangle 2 would need index
  // 8 and gives -1.
  if (first + 2 >= triangles.size()) return -1;
  // Weights (0.2, 0.5, 0.3) pick the second vertex, and so do (0.4, 0.4, 0.2), since a tie fails
  // this test.
  if (w.x > w.y && w.x > w.z) return static_cast<int>(triangles[first]);
  if (w.y > w.z) return static_cast<int>(triangles[first + 1]);
  return static_cast<int>(triangles[first + 2]);
}

}  // namespace dravik
