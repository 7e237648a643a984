/*
 * Prepares trackside grass and water when the weather reports a change, and draws the grass. A
 * GrassPatch casts rays towards the sun, turns the hits into shadow coverage and then fills its
 * material properties; until that has happened Submit draws nothing. Submit groups the instances
 * into batches on first use and hands the draw list one item for each usable batch. Water gathers
 * the renderers below it, sets their material switches and picks one reflection for them. Both
 * classes register with Weather in Awake and leave in OnDestroy.
 */
#include "visuals/world/grass_patch.h"

#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "toolbox/core/layers.h"

namespace dravik {

bool ApproximatelyEqual(float a, float b) {
  // The tolerance grows with the values: 1000 and 1000.0005 count as equal, 0 and 0.0000001 do
  // not. The tiny floor is there for two zeros, which a strict comparison with a tolerance of 0
  // would call different.
  float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::abs(a - b) < tolerance;
}

namespace {

// The six planes of a view-projection, normals pointing inwards (xyz, w the offset).
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // glm stores columns, so after transposing t[i] is row i of the matrix. Each plane is the last
  // row plus or minus another, from the clip rule that x, y and z lie between -w and w.
  Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& q : p) q /= glm::length(Vec3(q));
  return p;
}

bool BoxInFrustum(const Bounds& b, const std::array<Vec4, 6>& planes) {
  for (auto& p : planes) {
    Vec3 n(p);
    // The box's reach along the plane's normal. With extents (2, 1, 2) and normal (1, 0, 0) it is
    // 2, so a centre 1.5 outside the plane still passes. A box near a corner of the view may pass
    // while being outside, which costs a draw but loses no grass.
    float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w < -r) return false;
  }
  return true;
}

}  // namespace

// ---- GrassPatch ----

void GrassPatch::Awake() {
  castShadows = false;
  receiveShadows = false;
  if (!Weather::IsListenerRegistered(this)) Weather::AddChangeListener(this);
}

void GrassPatch::OnDestroy() {
  if (Weather::IsListenerRegistered(this)) Weather::RemoveChangeListener(this);
}

void GrassPatch::OnWeatherSettingsChanged() {
  if (!isBaked || grass.empty()) return;
  Vec3 d = Weather::SunlightDirection();
  // The flag forces the first run, when sunDirection holds no queried value yet. After that the
  // rays are cast again only if the sun has moved.
  if (sunDirectionQueried && ApproximatelyEqual(d.x, sunDirection.x) && ApproximatelyEqual(d.y, sunDirection.y) &&
      ApproximatelyEqual(d.z, sunDirection.z))
    return;
  sunDirection = d;
  sunDirectionQueried = true;
  // Coverage comes first: UpdateMaterialProperties keeps it when its size fits the grass and
  // otherwise resets it to zero.
  UpdateShadowProbe();
  UpdateMaterialProperties();
}

void GrassPatch::UpdateShadowProbe() {
  // A patch without probe points still draws: it is in the open.
  materialProperties.shadowCoverage.assign(grass.size(), 0.0f);
  if (shadowProbePoints.empty() || !Weather::UseShadows()) return;
  std::vector<float> shadowed(shadowProbePoints.size(), 0.0f);
  uint32_t mask = Weather::RaycastMask();
  // One ray for each probe point, against the light's direction; the grass units then share the
  // results through their indices.
  for (size_t i = 0; i < shadowProbePoints.size(); ++i)
    if (Physics::Raycast(shadowProbePoints[i], -sunDirection, SHADOW_RAY_LENGTH, mask, false))
      shadowed[i] = 1;
  for (size_t g = 0; g < grass.size(); ++g) {
    auto& s = grass[g].settings;
    float sum = 0;
    // Stops at the shorter of the two lists and skips indices outside the probe points. With
    // weights 0.5, 0.3 and 0.2 and the first and last point in shadow, the coverage is 0.7.
    for (size_t k = 0; k < s.shadowPoints.size() && k < s.shadowPointWeights.size(); ++k) {
      int point = s.shadowPoints[k];
      if (point >= 0 && static_cast<size_t>(point) < shadowed.size()) sum += shadowed[static_cast<size_t>(point)] * s.shadowPointWeights[k];
    }
    materialProperties.shadowCoverage[g] = Clamp01(sum);
  }
}

void GrassPatch::UpdateMaterialProperties() {
  materialProperties.terrainNormals.clear();
  materialProperties.terrainColors.assign(grass.size(), Color::White());
  for (auto& g : grass) materialProperties.terrainNormals.push_back(g.settings.terrainNormal);
  if (materialProperties.shadowCoverage.size() != grass.size()) materialProperties.shadowCoverage.assign(grass.size(), 0.0f);
  // Submit checks only that this exists, so filling it is what releases the patch for drawing.
  propertyBlock.emplace();
}

// Sorts the grass by mesh and material, in order of first appearance. Submit calls it only while
// there are no batches, so call it again after changing the baked grass.
void GrassPatch::CreateInstanceData() {
  instanceData.clear();
  for (auto& g : grass) {
    InstanceData* batch = nullptr;
    for (auto& b : instanceData)
      if (b.mesh == g.mesh && b.material == g.material) {
        batch = &b;
        break;
      }
    if (!batch) {
      instanceData.push_back({{}, g.mesh, g.material});
      // Taken after the push, which may move the vector's elements and leave older pointers
      // dangling.
      batch = &instanceData.back();
    }
    batch->matrixList.push_back(g.matrix);
  }
}

bool GrassPatch::IsVisible() const {
  auto camera = Camera::Main();
  if (!camera) return false;
  // Worked out once and kept, so moving or scaling the patch later does not change its box. A
  // scale of (20, 2, 10) gives extents of (10, 1, 5).
  if (!patchBounds) patchBounds = Bounds{Owner().Position(), Owner().LocalScale() * 0.5f};
  Vec3 eye = camera->Owner().Position();
  // The box point closest to the camera; with the camera inside the box it is the eye itself, at
  // distance 0.
  Vec3 nearest = glm::clamp(eye, patchBounds->Min(), patchBounds->Max());
  float limit = Weather::MaxSmallFoliageDistance();
  if (SqrMagnitude(nearest - eye) > limit * limit) return false;
  return BoxInFrustum(*patchBounds, FrustumPlanes(camera->ViewProjection()));
}

void GrassPatch::Submit(DrawList& out, const Camera&) const {
  if (!isBaked || grass.empty() || !propertyBlock || !IsVisible()) return;
  if (instanceData.empty()) const_cast<GrassPatch*>(this)->CreateInstanceData();
  // Sized before the loop because the draw items keep pointers to its entries; growing it inside
  // would invalidate them. As a member it also outlives this call.
  drawProperties.resize(instanceData.size());
  for (size_t k = 0; k < instanceData.size(); ++k) {
    auto& batch = instanceData[k];
    if (!batch.mesh || !batch.material || batch.matrixList.empty()) continue;
    // Batch k takes entry k of the per-instance values.
    size_t at = std::min(k, grass.size() - 1);
    auto& p = drawProperties[k];
    Vec3 n = at < materialProperties.terrainNormals.size() ? materialProperties.terrainNormals[at] : Vec3{0, 1, 0};
    Color tint = at < materialProperties.terrainColors.size() ? materialProperties.terrainColors[at] : Color::White();
    float cover = at < materialProperties.shadowCoverage.size() ? materialProperties.shadowCoverage[at] : 0.0f;
    p.SetVector(MATERIALPROPERTY_TERRAIN_NORMAL, Vec4(n, 0));
    p.SetColor(MATERIALPROPERTY_TERRAIN_COLOR, tint.WithAlpha(1));
    p.SetFloat(MATERIALPROPERTY_SHADOW_COVERAGE, cover);
    DrawItem item;
    item.mesh = batch.mesh.get();
    item.submesh = 0;
    item.material = batch.material.get();
    item.instances = batch.matrixList;
    item.overrides = &p;
    item.castShadows = false;
    item.receiveShadows = false;
    out.Add(item);
  }
}

// ---- Water ----

void Water::Awake() {
  if (!Weather::IsListenerRegistered(this)) Weather::AddChangeListener(this);
}

void Water::OnDestroy() {
  if (Weather::IsListenerRegistered(this)) Weather::RemoveChangeListener(this);
}

// Chooses the reflection in a fixed order: the given probe, then a probe below this object, then
// the scene's. A given probe without a helper clears the reflection and does not fall through to
// the others.
void Water::UpdateWater() {
  renderers = Owner().GetAllInChildren<MeshRenderer>(true);
  if (renderers.empty()) return;
  UpdateShaderKeywords();
  if (probeOverride) {
    auto helper = probeOverride->Get<ReflectionHelper>();
    SetReflection(helper ? helper->Cubemap() : nullptr);
    return;
  }
  auto probe = Owner().GetInChildren<ReflectionHelper>(true);
  if (!probe) {
    SetReflection(Weather::ReflectionProbe());
    return;
  }
  // The local probe sees the scene without the water itself.
  int waterLayer = -1;
  auto names = Layers::All();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Water") waterLayer = static_cast<int>(i);
  // Clears one bit: layer 4 removes 16 from the mask. It must come before the camera copies the
  // mask below.
  if (waterLayer >= 0) probe->cullingMask &= ~(1u << waterLayer);
  auto cameraObject = Object::Create("ProbeCamera", probe->OwnerRef());
  cameraObject->SetLocalPose(Vec3(0), IDENTITY);
  auto camera = cameraObject->Add<Camera>();
  camera->clear = CameraClear::Color;
  camera->backgroundColor = Color::Clear();
  camera->nearClip = 1;
  camera->farClip = 3000;
  camera->cullingMask = probe->cullingMask;
  camera->depth = -100;
  probe->BakeReflection(camera, Color::Clear());
  // Switched off only after the bake, for which it was made.
  camera->SetEnabled(false);
  SetReflection(probe->Cubemap());
}

// Works on the renderers UpdateWater gathered, so before the first update it changes nothing.
void Water::UpdateShaderKeywords() {
  for (auto& r : renderers) {
    for (auto& m : r->Materials()) {
      if (!m) continue;
      m->SetKeyword("RIVER_VARIANT", useRiverFlow);
      m->SetKeyword("USE_SPECULAR", useSpecular);
      m->SetKeyword("USE_SPHERICAL_HARMONIC_FOG", useSphericalHarmonicFog);
      // Materials without the property are left alone.
      if (m->HasProperty("_DetailsFadeStartDistance")) m->SetFloat("_DetailsFadeStartDistance", detailsFadeStartDistance);
      if (m->HasProperty("_DetailsFadeExponent")) m->SetFloat("_DetailsFadeExponent", detailsFadeExponent);
    }
  }
}

void Water::SetReflection(const std::shared_ptr<Texture>& texture) {
  for (auto& r : renderers)
    for (auto& m : r->Materials())
      if (m) m->SetTexture("_LocalWaterReflection", texture);
}

}  // namespace dravik
