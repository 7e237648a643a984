/*
 * Turns the canvas tree into draw batches and the touches into events for handlers on its nodes.
 * Collect walks the sorted canvases into one flat list in drawing order and keeps it in
 * `collected` until StillValid finds a difference. LateStep has Build turn that list into batches,
 * while RaycastAll reads the same list from the end to find what lies under a point.
 * DispatchEvents uses those hits to drive a small state per finger through press, drag, release
 * and click. Both entry points bring the layout up to date first, since hits and drawing depend on
 * the rectangles.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"

namespace dravik::ui {
namespace {
UiSystem* current = nullptr;

// Limits are compared exactly; an unclipped command matches only an unclipped graphic.
bool SameClip(const CanvasCommand& c, const std::optional<Rectangle>& clip) {
  if (c.clipped != clip.has_value()) return false;
  return !clip || (c.clipMin == clip->min && c.clipMax == clip->max);
}

// Climbs from the object itself to the root and returns the nearest one with an enabled component
// that handles any of the three drag events. This lets a scroll view be dragged by a button inside
// it. An empty start gives an empty result.
Ref<Object> FindDragTarget(Ref<Object> from) {
  for (Object* o = from.Get(); o; o = o->Parent().Get()) {
    for (auto& c : o->GetAll<Component>()) {
      Component* p = c.Get();
      bool drags =
          dynamic_cast<BeginDragHandler*>(p) || dynamic_cast<DragHandler*>(p) || dynamic_cast<EndDragHandler*>(p);
      if (drags && c->IsActiveAndEnabled()) return Ref<Object>(o);
    }
  }
  return {};
}
}  // namespace

UiSystem::UiSystem() { current = this; }
// Clears the pointer only if it is still this one, so destroying an older system does not
// unregister a newer one.
UiSystem::~UiSystem() {
  if (current == this) current = nullptr;
}

UiSystem& UiSystem::Get() {
  if (!current) throw EngineError("no canvas system is running");
  return *current;
}
bool UiSystem::Exists() { return current != nullptr; }

// ---- The draw list ----

namespace {
enum class Place { Overlay, CameraPlane, World };

// Where a sorting canvas's graphics go: a camera canvas without a camera is drawn as an overlay.
Place PlaceOf(const Canvas& canvas) {
  switch (canvas.Mode()) {
    case RenderMode::Overlay: return Place::Overlay;
    case RenderMode::Camera: return canvas.EventCamera() ? Place::CameraPlane : Place::Overlay;
    case RenderMode::World: return Place::World;
  }
  return Place::Overlay;
}

// The box of a rectangle's corners, each carried by m (the z part dropped).
Rectangle Bounds(const Rectangle& r, const Mat4& m) {
  Vec2 c[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  // Starts from a real corner, not from zero, so the box is not stretched to the origin. A
  // rectangle (0,0)-(2,1) turned a quarter left gives (-1,0)-(0,2).
  Rectangle out{Vec2(m * Vec4(c[0], 0, 1)), Vec2(m * Vec4(c[0], 0, 1))};
  for (Vec2 p : c) {
    Vec2 q(m * Vec4(p, 0, 1));
    out.min = glm::min(out.min, q);
    out.max = glm::max(out.max, q);
  }
  return out;
}

// Screen pixels to the plane at the camera's plane distance, for a canvas drawn in front of one camera.
Mat4 ScreenToPlane(const Camera& cam, float distance) {
  // Three pixels are enough, because at a fixed distance the mapping is linear: pixel (x, y) lands
  // at the origin point plus x and y times the two edge vectors. These become the matrix columns,
  // with the plane's normal as the third.
  Vec3 o = cam.ScreenToWorldPoint(Vec3(0, 0, distance));
  Vec3 x = cam.ScreenToWorldPoint(Vec3(1, 0, distance)) - o;
  Vec3 y = cam.ScreenToWorldPoint(Vec3(0, 1, distance)) - o;
  Mat4 m(1);
  m[0] = Vec4(x, 0);
  m[1] = Vec4(y, 0);
  m[2] = Vec4(glm::normalize(glm::cross(x, y)), 0);
  m[3] = Vec4(o, 1);
  return m;
}

// Masks that do not overlap intersect to a rectangle with max at or below min, which counts as
// empty. No clip at all is not empty.
bool Empty(const std::optional<Rectangle>& clip) {
  return clip && (clip->max.x <= clip->min.x || clip->max.y <= clip->min.y);
}
}  // namespace

namespace {
// The screen rectangle a mask clips to, and on world canvases its rectangle in the root canvas's plane.
std::pair<Rectangle, std::optional<Rectangle>> MaskClip(const Object& o, const Rect& rect, const RectMask& mask,
                                                        const Canvas& canvas) {
  std::optional<Rectangle> plane;
  if (canvas.Mode() == RenderMode::World) {
    Rectangle local = rect.LocalRect();
    local.min += Vec2(mask.padding.left, mask.padding.bottom);
    local.max -= Vec2(mask.padding.right, mask.padding.top);
    const Mat4& root = canvas.RootCanvas()->Owner().LocalToWorld();
    // From the mask's node to world space, then into the root canvas's plane, where Build places
    // the vertices of a world canvas.
    plane = Bounds(local, glm::inverse(root) * o.LocalToWorld());
  }
  Rectangle r = rect.ScreenRect();
  // Padding is in canvas units and the rectangle in pixels: a padding of 8 at a scale of 1.5 takes
  // off 12 pixels. World canvases have no such scale here.
  float k = canvas.Mode() == RenderMode::World ? 1.0f : canvas.ScaleFactor();
  r.min += Vec2(mask.padding.left, mask.padding.bottom) * k;
  r.max -= Vec2(mask.padding.right, mask.padding.top) * k;
  return {r, plane};
}

bool Same(const std::optional<Rectangle>& a, const std::optional<Rectangle>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->min == b->min && a->max == b->max);
}
}  // namespace

// Everything a walk starts from. StillValid calls it again to compare, so whatever affects the
// walk's start belongs in this result.
UiSystem::Collected::Root UiSystem::RootOf(const Ref<Canvas>& canvas) const {
  Object& o = canvas->Owner();
  auto raycaster = o.Get<Raycaster>();
  bool hittable = raycaster && raycaster->Enabled() && GroupsBlockRaycasts(o);
  // A lifted canvas keeps its ancestors' group alpha but escapes their clipping.
  float alpha = 1;
  // Starts at the parent, because Visit multiplies in the canvas's own groups; starting at the
  // canvas would count them twice.
  if (auto parent = o.Parent()) alpha = GroupAlpha(*parent);
  return {canvas, canvas->Mode(), canvas->ScaleFactor(), hittable, alpha};
}

// Compares the inputs of the last walk with their present values, which is cheaper than walking
// again. Graphics may move or change colour without failing it, since the list holds references
// and Build reads transforms and meshes afresh. Anything new that Visit reads and bakes into an
// item needs a check here, or the list goes stale.
bool UiSystem::StillValid(const std::vector<Ref<Canvas>>& sorted) const {
  const Collected& c = collected;
  // A dirty layout may have resized a parent, which moves anchored children when they are next synced.
  if (!c.valid || LayoutDirty() || c.treeVersion != CanvasTreeVersion() || c.layoutPasses != LayoutPasses())
    return false;
  if (sorted.size() != c.roots.size()) return false;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const Collected::Root& was = c.roots[i];
    // The order counts too: the same canvases sorted differently draw differently.
    if (sorted[i] != was.canvas) return false;
    Collected::Root now = RootOf(sorted[i]);
    if (now.mode != was.mode || now.scale != was.scale || now.hittable != was.hittable || now.alpha != was.alpha)
      return false;
  }
  // A changed count reveals a component added or removed, such as a new mask, on a node already
  // visited.
  for (auto& n : c.nodes)
    if (!n.object || n.object->ComponentCount() != n.components) return false;
  for (auto& w : c.switches) {
    if (!w.component || w.component->Enabled() != w.enabled) return false;
    // Turning overrideSorting on or off moves a nested canvas out of or into its parent's walk,
    // though its enabled state stays the same.
    if (auto* canvas = dynamic_cast<Canvas*>(w.component.Get()); canvas && canvas->overrideSorting != w.flag)
      return false;
  }
  for (auto& g : c.groups)
    if (!g.group || g.group->alpha != g.alpha || g.group->blocksRaycasts != g.blocksRaycasts) return false;
  // Clip rectangles are stored in the items, so a mask that has moved, resized or scaled makes the
  // list out of date. They are computed again and compared.
  for (auto& m : c.masks) {
    if (!m.mask || !m.canvas) return false;
    auto rect = m.mask->Owner().Get<Rect>();
    if (!rect) return false;
    auto [screen, plane] = MaskClip(m.mask->Owner(), *rect, *m.mask, *m.canvas);
    if (!Same(screen, m.screen) || !Same(plane, m.plane)) return false;
  }
  return true;
}

// The returned reference is to the cached list, so its contents last only until a later call
// rebuilds it.
const std::vector<UiSystem::DrawItem>& UiSystem::Collect() const {
  std::vector<Ref<Canvas>> sorted = SortedCanvases();
  if (StillValid(sorted)) return collected.items;
  Collected& c = collected;
  c.items.clear();
  c.roots.clear();
  c.nodes.clear();
  c.switches.clear();
  c.groups.clear();
  c.masks.clear();
  c.treeVersion = CanvasTreeVersion();
  c.layoutPasses = LayoutPasses();
  for (auto& canvas : sorted) {
    Collected::Root root = RootOf(canvas);
    c.roots.push_back(root);
    // No clip is passed in, and isRoot keeps the canvas from being turned away by its own
    // overrideSorting.
    Visit(canvas->Owner(), canvas, std::nullopt, std::nullopt, root.alpha, root.hittable, true);
  }
  // Syncing rects on the way may have moved nodes; what was read is what is now so.
  c.treeVersion = CanvasTreeVersion();
  c.layoutPasses = LayoutPasses();
  c.valid = true;
  return c.items;
}

// Depth first, parent before children and siblings by index, so later items lie on top. Clip,
// alpha and hittable are passed by value: what a node changes reaches its descendants but not its
// siblings.
void UiSystem::Visit(Object& o, const Ref<Canvas>& canvas, std::optional<Rectangle> clip,
                     std::optional<Rectangle> planeClip, float alpha, bool hittable, bool isRoot) const {
  if (!o.ActiveInHierarchy()) return;
  Collected& c = collected;
  c.nodes.push_back({Ref<Object>(&o), o.ComponentCount()});
  if (!isRoot)
    if (auto nested = o.Get<Canvas>()) {
      // Recorded before the early return, so that enabling the canvas later is noticed. One with
      // overrideSorting is left out here because it is walked as a sorting canvas of its own.
      c.switches.push_back({nested, nested->Enabled(), nested->overrideSorting});
      if (!nested->Enabled() || nested->overrideSorting) return;
    }
  for (auto& g : o.GetAll<CanvasGroup>()) {
    c.switches.push_back({g, g->Enabled(), false});
    if (!g->Enabled()) continue;
    c.groups.push_back({g, g->alpha, g->blocksRaycasts});
    // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. One group that does not block
    // raycasts makes everything below it untouchable.
    alpha *= g->alpha;
    hittable = hittable && g->blocksRaycasts;
  }
  auto rect = o.Get<Rect>();
  // The whole branch ends here; children of a node without a Rect are not visited.
  if (!rect) return;  // only canvas nodes draw
  rect->Sync();
  // The node's graphics are added before its mask is applied, so a mask clips its descendants and
  // not its own background.
  for (auto& g : o.GetAll<Graphic>()) {
    c.switches.push_back({g, g->Enabled(), false});
    if (g->Enabled()) c.items.push_back({g, canvas, clip, planeClip, alpha, hittable});
  }
  if (auto mask = o.Get<RectMask>()) {
    c.switches.push_back({mask, mask->Enabled(), false});
    if (mask->Enabled()) {
      auto [screen, plane] = MaskClip(o, *rect, *mask, *canvas);
      c.masks.push_back({mask, canvas, screen, plane});
      // Nested masks narrow each other: a descendant shows only where all the masks above it
      // overlap.
      if (plane) planeClip = planeClip ? planeClip->Intersect(*plane) : *plane;
      clip = clip ? clip->Intersect(screen) : screen;
    }
  }
  for (size_t i = 0; i < o.ChildCount(); ++i)
    if (Ref<Object> child = o.Child(i)) Visit(*child, canvas, clip, planeClip, alpha, hittable, false);
}

namespace {
void Append(CanvasBatch& batch, Graphic& g, const Mat4& toBatch, float alpha, const std::optional<Rectangle>& clip) {
  const UiMesh& mesh = g.Mesh();
  if (mesh.indices.empty()) return;
  // Mesh indices count from the mesh's own first vertex, so each is shifted by the vertices
  // already in the batch: with 4 there, index 2 becomes 6.
  auto base = static_cast<uint32_t>(batch.vertices.size());
  for (auto& v : mesh.vertices) {
    Color c = v.color;
    c.a *= alpha;
    batch.vertices.push_back({Vec2(toBatch * Vec4(v.position, 0, 1)), v.uv, c.ToRgba8()});
  }
  for (auto& run : mesh.runs) {
    if (run.indexCount == 0) continue;
    // A run may join only the last command, and only if texture, material, chroma key and clip all
    // match. Joining an earlier one would save a draw but put the run beneath what was drawn in
    // between.
    bool join = !batch.commands.empty() && batch.commands.back().texture == run.texture &&
                batch.commands.back().material == run.material && batch.commands.back().chromaKey == run.chromaKey &&
                SameClip(batch.commands.back(), clip);
    if (!join) {
      CanvasCommand cmd;
      cmd.texture = run.texture;
      cmd.material = run.material;
      cmd.chromaKey = run.chromaKey;
      cmd.clipped = clip.has_value();
      if (clip) {
        cmd.clipMin = clip->min;
        cmd.clipMax = clip->max;
      }
      cmd.firstIndex = static_cast<uint32_t>(batch.indices.size());
      batch.commands.push_back(cmd);
    }
    // Indices are appended in command order, so the last command's range stays contiguous and can
    // simply grow.
    for (uint32_t i = 0; i < run.indexCount; ++i) batch.indices.push_back(base + mesh.indices[run.firstIndex + i]);
    batch.commands.back().indexCount += run.indexCount;
  }
}
}  // namespace

void UiSystem::Build(const std::vector<DrawItem>& items) {
  batch.Clear();
  struct Placed {
    float distance;
    CameraCanvas canvas;
  };
  std::vector<Placed> placed;
  Ref<Canvas> current;
  Ref<Camera> main = Camera::Main();
  for (auto& item : items) {
    // Items faded to zero are not drawn, but they stay in the list and RaycastAll can still hit
    // them.
    if (!item.graphic || item.alpha <= 0) continue;
    Graphic& g = *item.graphic;
    Place where = PlaceOf(*item.canvas);
    if (where == Place::Overlay) {
      if (!Empty(item.clip)) Append(batch, g, g.Owner().LocalToWorld(), item.alpha, item.clip);
      continue;
    }
    // Collect lists a canvas's items one after another, so comparing with the previous canvas is
    // enough to find where a new batch begins.
    if (item.canvas != current || placed.empty()) {
      // Each sorting canvas in the scene is a batch of its own, placed in the world.
      current = item.canvas;
      Placed p{0, {}};
      p.canvas.layer = item.canvas->Owner().Layer();
      if (where == Place::CameraPlane) {
        Ref<Camera> cam = item.canvas->EventCamera();
        p.canvas.camera = cam;
        p.distance = item.canvas->RootCanvas()->planeDistance;
        p.canvas.toWorld = ScreenToPlane(*cam, p.distance);
      } else {
        p.canvas.toWorld = item.canvas->RootCanvas()->Owner().LocalToWorld();
        // Without a main camera the distance stays 0, which places the canvas at the near end of
        // the order.
        if (main) p.distance = glm::distance(Vec3(p.canvas.toWorld[3]), main->Owner().Position());
      }
      placed.push_back(std::move(p));
    }
    CameraCanvas& c = placed.back().canvas;
    if (where == Place::CameraPlane) {
      // Vertices stay in screen pixels and toWorld carries them to the camera's plane, so the
      // pixel clip applies.
      if (!Empty(item.clip)) Append(c.batch, g, g.Owner().LocalToWorld(), item.alpha, item.clip);
    } else if (!Empty(item.planeClip)) {
      // Vertices are expressed in the root canvas's plane, so the clip must be the one measured
      // there and not the screen one.
      Append(c.batch, g, glm::inverse(c.toWorld) * g.Owner().LocalToWorld(), item.alpha, item.planeClip);
    }
  }
  // Far to near, as the main camera sees them, so nearer canvases blend over farther ones.
  std::vector<size_t> order(placed.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // std::sort does not keep equal elements in order, so the index breaks ties and canvases at one
  // distance stay in sorting order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (placed[a].distance != placed[b].distance) return placed[a].distance > placed[b].distance;
    return a < b;
  });
  sceneBatches.clear();
  // Each canvas is moved out exactly once, as order holds every index once.
  for (size_t i : order) sceneBatches.push_back(std::move(placed[i].canvas));
}

// ---- Hits ----

std::vector<Hit> UiSystem::RaycastAll(Vec2 screen) const {
  struct Found {
    Hit hit;
    float distance;  // -1 on overlays, which are above everything in the scene
  };
  std::vector<Found> found;
  const auto& items = Collect();
  // Backwards through the drawing order, so what is drawn last is found first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->hittable || !it->graphic || !it->graphic->RaycastTarget()) continue;
    // The screen clip is used on world canvases as well, since the point being tested is in
    // pixels.
    if (const auto& clip = it->clip; clip && !clip->Contains(screen)) continue;
    Rect& rect = it->graphic->GetRect();
    float distance = -1;
    std::optional<Vec2> local;
    switch (PlaceOf(*it->canvas)) {
      case Place::Overlay: local = rect.ScreenToLocal(screen); break;
      case Place::CameraPlane:
        local = rect.ScreenToLocal(screen);
        distance = it->canvas->RootCanvas()->planeDistance;
        break;
      case Place::World:
        // A world canvas with no event camera has no ray, so local stays empty and nothing on it
        // is hit.
        if (Ref<Camera> cam = it->canvas->EventCamera())
          local = RayToLocal(rect.Owner().LocalToWorld(), cam->ScreenPointToRay(screen), &distance);
        break;
    }
    if (!local || !it->graphic->HitTest(*local)) continue;
    found.push_back({{it->graphic, it->canvas, screen}, distance});
  }
  std::vector<size_t> order(found.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Nearest first, with ties left topmost first. Distances -1, 10 and 5 come out as -1, 5, 10, so
  // an overlay wins over the scene.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (found[a].distance != found[b].distance) return found[a].distance < found[b].distance;
    return a < b;
  });
  std::vector<Hit> hits;
  hits.reserve(order.size());
  for (size_t i : order) hits.push_back(found[i].hit);
  return hits;
}

std::optional<Hit> UiSystem::Raycast(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<ShownGraphic> UiSystem::ShownGraphics() const {
  std::vector<ShownGraphic> out;
  for (auto& item : Collect()) {
    if (!item.graphic) continue;
    float alpha = item.alpha * item.graphic->Alpha();
    bool hittable = item.hittable && item.graphic->RaycastTarget();
    // A fully transparent graphic is still listed if it can be touched, as with the clear image
    // behind a theme toggle.
    if (alpha <= 0 && !hittable) continue;
    Rectangle r = item.graphic->GetRect().ScreenRect();
    if (item.clip) r = r.Intersect(*item.clip);
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) continue;
    out.push_back({item.graphic, item.canvas, r, alpha, hittable});
  }
  return out;
}

bool UiSystem::IsOverUi(int finger) const {
  if (!Input::Exists()) return false;
  const Touch* t = Input::Get().FindTouch(finger);
  // False for a finger that is not down, so a mouse merely hovering does not count.
  if (!t) return false;
  return Raycast(t->position).has_value();
}

// ---- Dispatch ----

UiSystem::Finger& UiSystem::FingerState(int finger) {
  for (auto& f : fingers)
    if (f.finger == finger) return f;
  fingers.push_back({.finger = finger});
  return fingers.back();
}

void UiSystem::Hover(Finger& f, Ref<Object> now, PointerEvent& e) {
  Ref<Object> enter = FindHandler<PointerEnterHandler>(now);
  Ref<Object> exit = FindHandler<PointerExitHandler>(f.hover);
  Ref<Object> before = f.hover;
  // Stored before any handler runs, and f is not used after that, so a handler that changes the
  // finger list does not disturb this call.
  f.hover = now;
  if (before == now) return;
  // Exits go to the handlers the finger left, enters to those it reached.
  if (exit && !(now && now->IsChildOf(*exit))) SendTo<PointerExitHandler>(exit, [&](auto& h) { h.OnPointerExit(e); });
  if (enter && !(before && before->IsChildOf(*enter)))
    SendTo<PointerEnterHandler>(enter, [&](auto& h) { h.OnPointerEnter(e); });
}

void UiSystem::DispatchEvents() {
  if (!Input::Exists()) return;
  Input& in = Input::Get();
  EnsureLayout();
  auto hitAt = [&](Vec2 p) {
    auto hit = Raycast(p);
    return hit && hit->graphic ? hit->graphic->OwnerRef() : Ref<Object>();
  };

  std::vector<Touch> touches = in.Touches();
  // Fingers the input no longer reports are let go without a click.
  std::erase_if(fingers, [&](const Finger& f) {
    // The release uses the last known position, as there is no touch to read one from any more.
    bool gone = std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.finger == f.finger; });
    if (gone) {
      PointerEvent e{.finger = f.finger, .position = f.last, .pressPosition = f.pressPosition};
      SendTo<PointerUpHandler>(f.press, [&](auto& h) { h.OnPointerUp(e); });
      if (f.dragging) SendTo<EndDragHandler>(f.drag, [&](auto& h) { h.OnEndDrag(e); });
    }
    return gone;
  });

  for (const Touch& t : touches) {
    Finger* f = nullptr;
    if (t.phase == TouchPhase::Began) {
      std::erase_if(fingers, [&](const Finger& x) { return x.finger == t.finger; });
      f = &FingerState(t.finger);
      // The press is handled where it landed. If the touch has already moved within this frame,
      // the position differs from last and the move step below handles the rest.
      f->pressPosition = f->last = t.pressPosition;
      if (t.finger == 0) {
        // The press takes over what the mouse was hovering, so the hovered control is not entered twice.
        f->hover = idle.hover;
        idle.hover = {};
        idleTracking = false;
      }
      PointerEvent e{.finger = t.finger, .position = t.pressPosition, .pressPosition = t.pressPosition};
      e.hit = hitAt(t.pressPosition);
      Hover(*f, e.hit, e);
      Ref<Object> press = FindHandler<PointerDownHandler>(e.hit);
      if (press) {
        e.pressed = press;
        SendTo<PointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(e); });
      } else {
        // A control that handles clicks but not presses is still remembered, or its release could
        // not be matched to a click.
        press = FindHandler<PointerClickHandler>(e.hit);
      }
      f = &FingerState(t.finger);
      f->press = press;
      f->drag = FindDragTarget(e.hit);
      if (f->drag) SendTo<InitializeDragHandler>(f->drag, [&](auto& h) { h.OnInitializeDrag(e); });
    }
    f = &FingerState(t.finger);
    if (f->press.IsDestroyed()) f->press = {};

    if (t.position != f->last) {
      PointerEvent e{
          .finger = t.finger, .position = t.position, .pressPosition = f->pressPosition, .delta = t.position - f->last};
      e.hit = hitAt(t.position);
      e.pressed = f->press;
      Hover(*f, e.hit, e);
      f = &FingerState(t.finger);
      // Distance is measured from the press and not from the last step, so slow movement adds up:
      // with a threshold of 10, two steps of 6 the same way start the drag on the second.
      if (f->drag && !f->dragging && glm::length(t.position - f->pressPosition) >= dragThreshold) {
        f->dragging = e.dragging = true;
        SendTo<BeginDragHandler>(f->drag, [&](auto& h) { h.OnBeginDrag(e); });
        f = &FingerState(t.finger);
        if (f->press && f->press != f->drag) {
          // The drag belongs to someone else: the pressed control lets go and will not click.
          Ref<Object> released = f->press;
          f->press = {};
          f->eligibleForClick = false;
          SendTo<PointerUpHandler>(released, [&](auto& h) { h.OnPointerUp(e); });
          f = &FingerState(t.finger);
        }
        // A handler can veto the click by clearing the flag in the event; the veto is kept in the
        // finger's state until release.
        if (!e.eligibleForClick) f->eligibleForClick = false;
      }
      // Also runs in the frame the drag begins, so OnBeginDrag is followed at once by the first
      // OnDrag.
      if (f->dragging) {
        e.dragging = true;
        SendTo<DragHandler>(f->drag, [&](auto& h) { h.OnDrag(e); });
        f = &FingerState(t.finger);
        if (!e.eligibleForClick) f->eligibleForClick = false;
      }
      // Updated after the handlers, so each event's delta covers exactly the movement since the
      // previous one.
      f->last = t.position;
    }

    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // The state is copied and removed before any handler runs, so the rest of the release does
      // not depend on the list.
      Finger done = *f;
      std::erase_if(fingers, [&](const Finger& x) { return x.finger == t.finger; });
      PointerEvent e{.finger = t.finger, .position = t.position, .pressPosition = done.pressPosition};
      e.hit = hitAt(t.position);
      e.pressed = done.press;
      e.dragging = done.dragging;
      e.eligibleForClick = done.eligibleForClick;
      SendTo<PointerUpHandler>(done.press, [&](auto& h) { h.OnPointerUp(e); });
      Ref<Object> clickTarget = FindHandler<PointerClickHandler>(e.hit);
      // A click needs a normal end, the release over the same object as the press, and no veto
      // during the drag. A cancelled touch gets its up, end-drag and exit events but no click.
      if (t.phase == TouchPhase::Ended && done.press && done.press == clickTarget && done.eligibleForClick)
        SendTo<PointerClickHandler>(done.press, [&](auto& h) { h.OnPointerClick(e); });
      if (done.dragging) SendTo<EndDragHandler>(done.drag, [&](auto& h) { h.OnEndDrag(e); });
      if (Ref<Object> exit = FindHandler<PointerExitHandler>(done.hover))
        SendTo<PointerExitHandler>(exit, [&](auto& h) { h.OnPointerExit(e); });
    }
  }

  // After the touches, so that a press or release in this frame has already taken over or cleared
  // the hover state.
  HoverIdleMouse(in);

  if (in.WheelDelta() != Vec2(0)) {
    PointerEvent e{.position = in.PointerPosition(), .pressPosition = in.PointerPosition()};
    e.scroll = in.WheelDelta();
    e.hit = hitAt(e.position);
    // The wheel goes to the nearest scroll handler at or above what lies under the pointer; it
    // needs no press.
    SendTo<ScrollHandler>(FindHandler<ScrollHandler>(e.hit), [&](auto& h) { h.OnScroll(e); });
  }

  // While something has the focus, the back button does not raise onBack.
  if (in.BackPressed() && !focus) onBack.Invoke();
}

void UiSystem::HoverIdleMouse(Input& in) {
  Vec2 p = in.PointerPosition();
  if (in.FindTouch(0)) {
    // A finger or a held button: its own events hover. A released finger stays where it let go, so
    // hovering starts again only once the pointer moves without a press, as only a mouse can.
    idleLast = p;
    return;
  }
  // The first movement without a press switches tracking on; it stays on until finger 0 presses
  // again.
  if (p != idleLast) idleTracking = true;
  if (!idleTracking) return;
  // Asked each frame while tracking, so that what moves under a still mouse is entered and left too.
  PointerEvent e{.position = p, .pressPosition = p, .delta = p - idleLast};
  // Updated once the event holds its delta; the other way round the delta would always be zero.
  idleLast = p;
  auto hit = Raycast(p);
  e.hit = hit && hit->graphic ? hit->graphic->OwnerRef() : Ref<Object>();
  Hover(idle, e.hit, e);
}

// The order matters: Collect rejects its cached list while the layout is dirty. Build runs every
// frame even when the list is reused, because positions, meshes and colours may have changed under
// it.
void UiSystem::LateStep() {
  EnsureLayout();
  Build(Collect());
}

}  // namespace dravik::ui
