/*
 * Converts between a rect's anchors, pivot and anchored position and its object's local position.
 * Both the rect and outside code may move the object, so Adopt takes an outside move into the
 * anchored position, and Sync writes the resulting place back and remembers it in written. Sizes
 * are not stored: they are worked out on demand by climbing the parent rects. World and screen
 * queries sync the ancestors first, then go through the camera of a world canvas or read world x
 * and y as screen coordinates.
 */
#include "engine/ui/rect.h"

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace dravik::ui {

Ref<Camera> WorldCanvasCamera(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent().Get())
    if (auto c = o->Get<Canvas>()) {
      // The nearest canvas may be nested, so the root's render mode decides. A null result tells
      // callers to treat world x and y as screen coordinates.
      Ref<Canvas> root = c->RootCanvas();
      return root->renderMode == RenderMode::World ? root->EventCamera() : Ref<Camera>();
    }
  return {};
}

std::optional<Vec2> RayToLocal(const Mat4& localToWorld, const Ray& ray, float* distance) {
  Mat4 inv = glm::inverse(localToWorld);
  Vec3 o(inv * Vec4(ray.origin, 1)), d(inv * Vec4(ray.direction, 0));
  // A ray almost parallel to the rect's plane has no usable crossing with local z = 0, and the
  // division below would blow up.
  if (std::abs(d.z) < 1e-7f) return std::nullopt;
  float t = -o.z / d.z;  // in the ray's own units: the inverse keeps the ray's parameter
  if (t < 0) return std::nullopt;
  if (distance) *distance = t;
  return Vec2(o + d * t);
}

Ref<Rect> ParentRectOf(const Object& object) {
  auto parent = object.Parent();
  return parent ? parent->Get<Rect>() : Ref<Rect>();
}

Rectangle Rect::ParentRect() const {
  auto parent = ParentRectOf(Owner());
  return parent ? parent->LocalRect() : Rectangle{};
}

Vec2 Rect::AnchorReference(const Rectangle& parent) const {
  // The reference lies between the anchors at the pivot's fraction: anchors 0 and 1 with pivot 0.5
  // in a parent spanning -200 to 200 give 0.5, which is x = 0.
  Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return parent.min + parent.Size() * anchor;
}

void Rect::Adopt() const {
  // Until the rect has placed its object, the anchored position is the truth; a rect with no parent
  // rect (a world canvas's root) starts where its object already stands.
  if (!wroteOnce) {
    if (!ParentRectOf(Owner())) anchored = Vec2(Owner().LocalPosition());
    return;
  }
  Vec3 local = Owner().LocalPosition();
  if (local == written) return;
  // Someone moved the object itself: its local position is the truth now.
  anchored = Vec2(local) - AnchorReference(ParentRect());
  written = local;
}

void Rect::Sync() const {
  Adopt();
  // When the parent resizes, the anchored position stays and the object moves: anchored at -20
  // from the right edge, it goes from 180 to 280 as that edge moves from 200 to 300. The object's
  // own z is kept.
  Vec3 want(AnchorReference(ParentRect()) + anchored, Owner().LocalPosition().z);
  if (want != Owner().LocalPosition()) Owner().SetLocalPosition(want);
  written = want;
  wroteOnce = true;
}

void Rect::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax); }
void Rect::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin, v); }

void Rect::SetAnchors(Vec2 min, Vec2 max) {
  // An outside move has to be converted against the old anchors; after the change it would be
  // measured from the wrong reference.
  Adopt();
  if (min == anchorMin && max == anchorMax) return;
  anchorMin = min;
  anchorMax = max;
  Sync();
  MarkLayoutDirty();
}

void Rect::SetPivot(Vec2 v) {
  Adopt();
  if (v == pivot) return;
  pivot = v;
  Sync();
  MarkLayoutDirty();
}

void Rect::SetSizeDelta(Vec2 v) {
  // No Sync is needed, as the node's own size plays no part in its anchor reference.
  if (v == sizeDelta) return;
  sizeDelta = v;
  MarkLayoutDirty();
}

Vec2 Rect::AnchoredPosition() const {
  Adopt();
  return anchored;
}

void Rect::SetAnchoredPosition(Vec2 v) {
  // Takes in any outside move first; otherwise the Adopt inside Sync would find it and overwrite
  // the new value.
  Adopt();
  anchored = v;
  Sync();
}

Vec3 Rect::LocalPosition() const {
  Sync();
  return Owner().LocalPosition();
}

void Rect::SetLocalPosition(Vec3 v) {
  // Sync sets wroteOnce and written, so the Adopt below sees v as an outside move. Without it, a
  // rect under a parent rect that was not placed yet would ignore v.
  Sync();
  Owner().SetLocalPosition(v);
  Adopt();
}

Vec2 Rect::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
Vec2 Rect::OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vec2(1) - pivot); }

void Rect::SetOffsets(Vec2 min, Vec2 max) {
  SetSizeDelta(max - min);
  // For min 10, max 110 and pivot 0.5, the size delta is 100 and the anchored position 60.
  SetAnchoredPosition(min + (max - min) * pivot);
}

Rectangle Rect::LocalRect() const {
  // A 400 wide parent, anchors 0 and 1 and a delta of -40 give 360; with pivot 0.5 the rect spans
  // -180 to 180 around its own origin.
  Vec2 size = ParentRect().Size() * (anchorMax - anchorMin) + sizeDelta;
  Vec2 min = -size * pivot;
  return {min, min + size};
}

void Rect::SetSize(int axis, float size) {
  float parentSize = ParentRect().Size()[axis];
  Vec2 delta = sizeDelta;
  // The inverse of LocalRect on one axis: 360 in a 400 wide parent with anchors 0 and 1 stores
  // -40.
  delta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
  SetSizeDelta(delta);
}

void Rect::SetSize(Vec2 size) {
  SetSize(0, size.x);
  SetSize(1, size.y);
}

void Rect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
  bool fromMax = edge == Edge::Right || edge == Edge::Top;
  Adopt();
  Vec2 amin = anchorMin, amax = anchorMax;
  // Both anchors collapse onto the chosen edge, so the size delta on this axis is the size itself.
  amin[axis] = amax[axis] = fromMax ? 1.0f : 0.0f;
  bool anchorsChanged = amin != anchorMin || amax != anchorMax;
  anchorMin = amin;
  anchorMax = amax;
  Vec2 delta = sizeDelta;
  delta[axis] = size;
  if (delta != sizeDelta || anchorsChanged) {
    sizeDelta = delta;
    MarkLayoutDirty();
  }
  Vec2 pos = anchored;
  // From the right edge with inset 10, size 100 and pivot 0.5 the position is -60, which leaves
  // the node's right side at -10.
  pos[axis] = fromMax ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
  anchored = pos;
  Sync();
}

void Rect::Fill() {
  SetAnchors(Vec2(0), Vec2(1));
  SetPivot(Vec2(0.5f));
  SetSizeDelta(Vec2(0));
  SetAnchoredPosition(Vec2(0));
}

// Syncing from the node upwards works because a reference depends on the parent's size and pivot,
// not on its position. Corners run lower left, upper left, upper right, lower right.
std::array<Vec3, 4> Rect::WorldCorners() const {
  // Every ancestor's anchors must be applied before the world matrix is read.
  for (const Object* o = &Owner(); o; o = o->Parent().Get())
    if (auto r = o->Get<Rect>()) r->Sync();
  Rectangle r = LocalRect();
  const Mat4& m = Owner().LocalToWorld();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

Rectangle Rect::ScreenRect() const {
  auto c = WorldCorners();
  if (Ref<Camera> cam = WorldCanvasCamera(Owner())) {
    std::optional<Rectangle> out;
    for (auto& p : c) {
      Vec3 s = cam->WorldToScreenPoint(p);
      if (s.z <= 0) continue;  // behind the camera
      if (!out) out = Rectangle{Vec2(s), Vec2(s)};
      out->min = glm::min(out->min, Vec2(s));
      out->max = glm::max(out->max, Vec2(s));
    }
    return out.value_or(Rectangle{});
  }
  Rectangle out{Vec2(c[0]), Vec2(c[0])};
  for (auto& p : c) {
    out.min = glm::min(out.min, Vec2(p));
    out.max = glm::max(out.max, Vec2(p));
  }
  return out;
}

Vec3 Rect::AccumulatedScale() const { return Owner().LossyScale(); }

std::optional<Vec2> Rect::ScreenToLocal(Vec2 screen) const {
  // Called for its syncing of the ancestors; the corners are not used.
  WorldCorners();
  const Mat4& m = Owner().LocalToWorld();
  if (Ref<Camera> cam = WorldCanvasCamera(Owner())) return RayToLocal(m, cam->ScreenPointToRay(screen), nullptr);
  // Solve m * (x, y, 0, 1) = (screen, any z) for x and y: the screen looks straight down the z axis.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  float scale = glm::length(Vec3(m[0])) * glm::length(Vec3(m[1]));
  // The limit scales with the axes' lengths, so a canvas scaled to 0.001 still passes, while one
  // seen edge-on or scaled to zero yields nothing.
  if (std::abs(det) <= 1e-5f * scale) return std::nullopt;
  Vec2 rhs = screen - Vec2(m[3][0], m[3][1]);
  return Vec2((d * rhs.x - b * rhs.y) / det, (a * rhs.y - c * rhs.x) / det);
}

bool Rect::ContainsScreenPoint(Vec2 screen) const {
  auto local = ScreenToLocal(screen);
  return local && LocalRect().Contains(*local);
}

Vec2 Rect::LocalToScreen(Vec2 local) const {
  WorldCorners();
  Vec3 world(Owner().LocalToWorld() * Vec4(local, 0, 1));
  if (Ref<Camera> cam = WorldCanvasCamera(Owner())) return Vec2(cam->WorldToScreenPoint(world));
  return Vec2(world);
}

void Rect::OnEnable() {
  MarkLayoutDirty();
  MarkCanvasTreeChanged();
}
void Rect::OnDisable() {
  MarkLayoutDirty();
  MarkCanvasTreeChanged();
}
void Rect::OnChildrenChanged() {
  MarkLayoutDirty();
  MarkCanvasTreeChanged();
}
void Rect::OnParentChanged() {
  MarkCanvasTreeChanged();
  // Keep the place in the new parent that the local position describes.
  if (wroteOnce) {
    // Local x 50 under a new reference of -100 becomes an anchored 150. A rect not placed yet
    // skips this and keeps the anchored position it was given.
    Vec3 local = Owner().LocalPosition();
    anchored = Vec2(local) - AnchorReference(ParentRect());
    written = local;
  }
  MarkLayoutDirty();
}

}  // namespace dravik::ui
