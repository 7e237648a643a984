/*
 * Keeps the shared list of enabled cameras and the screen size, and converts points between world,
 * viewport and screen. The conversions rest on ViewProjection or its inverse, and the screen
 * versions add the viewport rectangle's offset and size around the viewport versions. Sizes come
 * from the target texture if there is one, else from the shared screen size, so aspect and
 * projection follow a resize without being told.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace dravik {
namespace {
Vec2i screenSize{540, 960};
// A function-local static is built on first use, so the list exists however early a camera is
// enabled.
std::vector<Ref<Camera>>& Registry() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

// At least one pixel each way, so a window reported as 0 by 0 cannot lead to a division by zero in
// Aspect.
void Camera::SetScreenSize(Vec2i size) { screenSize = glm::max(size, Vec2i(1)); }
Vec2i Camera::ScreenSize() { return screenSize; }

void Camera::OnEnable() { Registry().push_back(Ref<Camera>(this)); }

void Camera::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

// Returns a fresh list, so cameras may be enabled or disabled while a caller walks it. Dead
// references are dropped from the registry on the way.
std::vector<Ref<Camera>> Camera::All() {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<Camera>& c) { return !c; });
  std::vector<std::pair<size_t, Ref<Camera>>> order;  // equal depths keep the order they were enabled in
  for (auto& c : reg)
    if (c->IsActiveAndEnabled()) order.emplace_back(order.size(), c);
  // std::sort is not stable, so the index settles ties: A, B, C with depths 1, 0, 0 come out as B,
  // C, A.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.second->depth != b.second->depth ? a.second->depth < b.second->depth : a.first < b.first;
  });
  std::vector<Ref<Camera>> out;
  out.reserve(order.size());
  for (auto& [i, c] : order) out.push_back(c);
  return out;
}

// Each call builds and sorts the whole list, so keep the result when it is needed repeatedly.
Ref<Camera> Camera::Main() {
  for (auto& c : All())
    if (!c->targetTexture) return c;
  return {};
}

// Switching on a feature that is already on keeps its place in the drawing order; switching it off
// and on again moves it to the end.
void Camera::SetFeature(std::string_view name, bool on) {
  auto it = std::find(features.begin(), features.end(), name);
  if (on && it == features.end()) features.emplace_back(name);
  if (!on && it != features.end()) features.erase(it);
}

bool Camera::HasFeature(std::string_view name) const {
  return std::find(features.begin(), features.end(), name) != features.end();
}

void Camera::SetFeatureStages(std::string_view name, std::optional<FeatureStages> value) {
  auto it = stages.find(name);
  if (!value) {
    if (it != stages.end()) stages.erase(it);
    return;
  }
  if (it != stages.end())
    it->second = std::move(*value);
  else
    stages.emplace(std::string(name), std::move(*value));
}

// The pointer holds until this name's entry is erased. Setting new stages for the name assigns in
// place, so the pointer then shows the new value.
const FeatureStages* Camera::StagesOf(std::string_view name) const {
  auto it = stages.find(name);
  return it == stages.end() ? nullptr : &it->second;
}

// A 540 by 960 screen with a viewport 0.5 wide gives 270 by 960. The floor of 1 keeps later
// divisions valid for an empty viewport.
Vec2 Camera::PixelSize() const {
  Vec2 full = targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Vec2(screenSize);
  return glm::max(Vec2(full.x * viewport.width, full.y * viewport.height), Vec2(1));
}

float Camera::Aspect() const {
  Vec2 s = PixelSize();
  return s.x / s.y;
}

Mat4 Camera::ViewMatrix() const {
  // World to camera space (x right, y up, z forward), then z negated for the device's convention.
  Mat4 pose = Trs(Owner().Position(), Owner().Rotation(), Vec3(1));
  // The pose is taken with scale 1, so the owner's scale cannot distort the view. A point 5 m
  // ahead has z = 5 after the inverse and -5 after the mirroring, as glm's projections expect.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
  Mat4 projection;
  if (orthographic) {
    float h = orthographicSize, w = h * Aspect();
    projection = glm::ortho(-w, w, -h, h, nearClip, farClip);
    // Device coordinates span 2 across the picture, hence the factor 2. Clip w is 1 here, so the
    // shift is a plain translation.
    projection[3][0] += 2 * lensShift.x;
    projection[3][1] += 2 * lensShift.y;
  } else {
    // Clip w is the depth here, so the shift goes in with depth's column.
    projection = glm::perspective(fieldOfView * DEG2RAD, Aspect(), nearClip, farClip);
    // View z is minus the depth, so subtracting adds 2 * shift * depth to clip x, and the division
    // by w leaves 2 * shift. A shift of -0.25 moves the centre from 0.5 to 0.25 in viewport x.
    projection[2][0] -= 2 * lensShift.x;
    projection[2][1] -= 2 * lensShift.y;
  }
  return projection;
}

// The returned z is metres along the forward axis, not device depth. It is negative behind the
// camera, where perspective also mirrors x and y, so check z before using them.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 clip = ViewProjection() * Vec4(world, 1);
  float distance = glm::dot(world - Owner().Position(), Owner().Forward());
  // In perspective, w nears 0 in the plane through the camera, where no projection exists; the
  // picture's centre stands in.
  if (std::abs(clip.w) < 1e-7f) return {0.5f, 0.5f, distance};
  Vec3 ndc = Vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 full = targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Vec2(screenSize);
  Vec2 size = PixelSize();
  return {viewport.x * full.x + v.x * size.x, viewport.y * full.y + v.y * size.y, v.z};
}

// Unprojects one picture point at two device depths and joins them, which serves perspective and
// orthographic cameras alike.
Ray Camera::ViewportPointToRay(Vec2 p) const {
  Mat4 inv = glm::inverse(ViewProjection());
  Vec2 ndc = p * 2.0f - 1.0f;
  Vec4 a = inv * Vec4(ndc, -1, 1);
  Vec4 b = inv * Vec4(ndc, 1, 1);
  Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
  return {nearPoint, Normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 full = targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Vec2(screenSize);
  Vec2 size = PixelSize();
  // With a 540-pixel screen and a viewport of x = 0.5 and width 0.5, pixel 405 gives (405 - 270) /
  // 270 = 0.5.
  Vec2 v = (screen - Vec2(viewport.x * full.x, viewport.y * full.y)) / size;
  return ViewportPointToRay(v);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 p) const {
  Ray r = ViewportPointToRay(Vec2(p));
  // z is the distance along the camera's forward axis, not along the ray.
  float along = glm::dot(r.direction, Owner().Forward());
  float nearOffset = glm::dot(r.origin - Owner().Position(), Owner().Forward());
  if (std::abs(along) < 1e-7f) return r.origin;
  // The ray does not start at the camera, so its origin's forward offset comes off first. For z =
  // 10, an offset of 0.3 and along = 0.5, the point lies 19.4 m down the ray.
  return r.GetPoint((p.z - nearOffset) / along);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 full = targetTexture ? Vec2(targetTexture->Width(), targetTexture->Height()) : Vec2(screenSize);
  Vec2 size = PixelSize();
  Vec2 v = (Vec2(screen) - Vec2(viewport.x * full.x, viewport.y * full.y)) / size;
  return ViewportToWorldPoint({v.x, v.y, screen.z});
}

}  // namespace dravik
