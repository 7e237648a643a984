#include "visuals/car/tyre_trails.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

namespace dravik {

bool TyreTrailController::Initialize(float distance, int count, MaterialType surface,
                                     const std::vector<TyreTrailMaterialConfig::TrailMaterial>& trailMaterials,
                                     std::shared_ptr<Material> skid) {
  activeMaterial = nullptr;
  for (const auto& m : trailMaterials)
    if (m.type == surface) {
      activeMaterial = m.material;
      break;
    }
  if (!activeMaterial || count <= 0) return false;
  skidMaterial = std::move(skid);
  // Mesh coordinates are world coordinates.
  Owner().SetParent({}, false);
  Owner().SetPosition(Vec3(0));
  Owner().SetRotation(Quat(IDENTITY));
  Owner().SetLocalScale(Vec3(1));
  markDistance = distance;
  markDistanceSq = distance * distance;
  maxMarks = count;
  skidmarks.assign(static_cast<size_t>(count), MarkSection{});
  // The mesh holds only the slots laid so far (the ring fills from slot 0), so that a car that has
  // laid few marks draws and uploads few.
  marksMesh = std::make_shared<Mesh>("Skid marks");
  marksRenderer = Owner().GetOrAdd<MeshRenderer>();
  marksRenderer->mesh = marksMesh;
  marksRenderer->castShadows = false;
  marksRenderer->receiveShadows = false;
  marksRenderer->SetSharedMaterial(activeMaterial);
  initialized = true;
  return true;
}

int TyreTrailController::AddSkidMark(Vec3 p, Vec3 n, float opacity, int last, bool skid) {
  if (!initialized || Approximately(opacity, 0)) return -1;
  p += n * GROUND_OFFSET;
  Vec3 d(0);
  bool continues = last >= 0 && last < maxMarks;
  if (continues) {
    d = p - skidmarks[static_cast<size_t>(last)].Pos;
    if (glm::dot(d, d) < markDistanceSq) return last;
  }
  auto& cur = skidmarks[static_cast<size_t>(markIndex)];
  cur.Pos = p;
  cur.Normal = n;
  cur.alpha = static_cast<uint8_t>(Clamp01(opacity) * 255);
  cur.LastIndex = continues ? last : -1;
  if (continues) {
    auto& prev = skidmarks[static_cast<size_t>(last)];
    Vec3 side = glm::cross(d, n);
    float len = glm::length(side);
    side = len > 1e-5f ? side / len : Vec3(0);
    cur.Posl = p + side * (markWidth / 2);
    cur.Posr = p - side * (markWidth / 2);
    cur.Tangent = Vec4(side, 1);
    if (prev.LastIndex == -1) {
      // A trail's first quad has zero length: both its ends lie at the new point.
      prev.Tangent = cur.Tangent;
      prev.Posl = cur.Posl;
      prev.Posr = cur.Posr;
    }
  }
  WriteQuad(markIndex);
  if (marksRenderer) marksRenderer->SetSharedMaterial(skid && skidMaterial ? skidMaterial : activeMaterial);
  int written = markIndex;
  markIndex = (markIndex + 1) % maxMarks;
  return written;
}

void TyreTrailController::WriteQuad(int k) {
  const auto& cur = skidmarks[static_cast<size_t>(k)];
  auto v = static_cast<size_t>(k) * 4;
  auto& m = *marksMesh;
  if (m.positions.size() < v + 4) {
    m.positions.resize(v + 4, Vec3(0));
    m.normals.resize(v + 4, Vec3(0));
    m.tangents.resize(v + 4, Vec4(0));
    m.colors.resize(v + 4, Color::Clear());
    m.uv.resize(v + 4, Vec2(0));
    m.indices.resize(v / 4 * 6 + 6, 0);
  }
  if (cur.LastIndex == -1) {
    // A trail starts here: the slot's quad from the previous pass round the ring goes.
    for (size_t i = 0; i < 4; ++i) {
      m.positions[v + i] = cur.Pos;
      m.colors[v + i] = Color::Clear();
    }
    meshUpdated = true;
    return;
  }
  const auto& prev = skidmarks[static_cast<size_t>(cur.LastIndex)];
  auto black = [](uint8_t a) { return Color{0, 0, 0, static_cast<float>(a) / 255.0f}; };
  m.positions[v] = prev.Posl;
  m.positions[v + 1] = prev.Posr;
  m.positions[v + 2] = cur.Posl;
  m.positions[v + 3] = cur.Posr;
  for (size_t i = 0; i < 4; ++i) {
    const auto& s = i < 2 ? prev : cur;
    m.normals[v + i] = s.Normal;
    m.tangents[v + i] = s.Tangent;
    m.colors[v + i] = black(s.alpha);
  }
  m.uv[v] = {0, 0};
  m.uv[v + 1] = {1, 0};
  m.uv[v + 2] = {0, 1};
  m.uv[v + 3] = {1, 1};
  auto t = static_cast<size_t>(k) * 6;
  auto base = static_cast<uint32_t>(v);
  const uint32_t quad[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
  std::copy(std::begin(quad), std::end(quad), m.indices.begin() + static_cast<std::ptrdiff_t>(t));
  meshUpdated = true;
}

std::shared_ptr<Material> TyreTrailController::ShownMaterial() const {
  return marksRenderer ? marksRenderer->SharedMaterial() : nullptr;
}

void TyreTrailController::LateUpdate() {
  if (!initialized || !meshUpdated) return;
  meshUpdated = false;
  if (!haveSetBounds) {
    // Never culled: the marks spread over the whole track.
    marksMesh->SetFixedBounds({Vec3(0), Vec3(5000)});
    haveSetBounds = true;
  }
  marksMesh->Changed();
}

}  // namespace dravik
