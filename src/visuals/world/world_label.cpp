#include "visuals/world/world_label.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "simulation/camera/game_camera.h"

namespace dravik {
namespace {
// The share of the screen kept clear at each edge, so a label never touches it.
constexpr float EDGE = 0.01f;
}  // namespace

void StyleWorldLabel(TextMesh& text, float size, float outlineWidth, float metresPerPixel) {
  text.style.size = size;
  text.style.weight = FontWeight::Bold;
  text.style.color = Color::White();
  text.style.outlineColor = Color::Rgb(0x14171c, 0.85f);
  text.style.outlineWidth = outlineWidth;
  text.metresPerPixel = metresPerPixel;
  text.castShadows = text.receiveShadows = false;
}

std::optional<Vec3> LabelOnScreen(const Camera& camera, Vec3 anchor, Vec2 size, Vec3 right, Vec3 up) {
  Vec3 at = camera.WorldToViewportPoint(anchor);
  if (at.z <= camera.nearClip || at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) return std::nullopt;
  // Metres to move along one of the label's axes so that its extent along it lies inside the screen;
  // one wider than the screen is centred. A label turned to face the eye reaches nearer the camera on
  // the side away from the middle of the screen, which its own axes take into account.
  auto slide = [&](Vec3 along, float half, int component) {
    float lo = camera.WorldToViewportPoint(anchor - along * half)[component];
    float hi = camera.WorldToViewportPoint(anchor + along * half)[component];
    float span = hi - lo;
    if (span <= 1e-6f) return 0.0f;
    float move = 0;
    if (span > 1 - 2 * EDGE) move = 0.5f - (lo + hi) * 0.5f;
    else if (lo < EDGE) move = EDGE - lo;
    else if (hi > 1 - EDGE) move = 1 - EDGE - hi;
    return move / span * 2 * half;
  };
  return anchor + right * slide(right, size.x * 0.5f, 0) + up * slide(up, size.y * 0.5f, 1);
}

float LabelFitScale(const Camera& camera, Vec3 anchor, float width, float maxShare) {
  Vec3 at = camera.WorldToViewportPoint(anchor);
  if (at.z <= camera.nearClip || width <= 0) return 1;
  Vec3 right = camera.Owner().Right();
  float span = camera.WorldToViewportPoint(anchor + right * width * 0.5f).x - camera.WorldToViewportPoint(anchor - right * width * 0.5f).x;
  return span > maxShare ? maxShare / span : 1.0f;
}

void WorldLabelFit::LateUpdate() {
  auto text = Owner().Get<TextMesh>();
  if (!text || !GameCamera::HasInstance() || !GameCamera::Instance()->SceneCamera()) return;
  const Camera& camera = *GameCamera::Instance()->SceneCamera();
  if (!restScale) restScale = Owner().LocalScale();
  if (!restPosition) restPosition = Owner().LocalPosition();
  Owner().SetLocalScale(*restScale);
  Owner().SetLocalPosition(*restPosition);
  Vec3 anchor = Owner().Position();
  Vec2 size = text->Size() * Owner().LossyScale().x;
  float scale = LabelFitScale(camera, anchor, size.x, MAX_SCREEN_SHARE);
  Owner().SetLocalScale(*restScale * scale);
  if (auto placed = LabelOnScreen(camera, anchor, size * scale, camera.Owner().Right(), camera.Owner().Up()))
    Owner().SetPosition(*placed);
}

bool LabelCrowd::Place(uint64_t id, Vec2 min, Vec2 max, float distance, uint64_t frame) {
  // What asked two frames ago or earlier has gone from the screen.
  std::erase_if(shown, [&](const Entry& e) { return e.id == id || e.frame + 1 < frame; });
  if (distance > maxDistance) return false;
  for (auto& e : shown) {
    bool nearer = e.distance < distance || (e.distance == distance && e.id < id);
    bool overlaps = e.min.x < max.x && min.x < e.max.x && e.min.y < max.y && min.y < e.max.y;
    if (nearer && overlaps) return false;
  }
  shown.push_back({id, frame, min, max, distance});
  return true;
}

void LabelCrowd::Remove(uint64_t id) {
  std::erase_if(shown, [&](const Entry& e) { return e.id == id; });
}

}  // namespace dravik
