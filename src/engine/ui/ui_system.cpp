#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"

namespace dravik::ui {
namespace {
UiSystem* current = nullptr;

bool SameClip(const CanvasCommand& c, const std::optional<Rectangle>& clip) {
  if (c.clipped != clip.has_value()) return false;
  return !clip || (c.clipMin == clip->min && c.clipMax == clip->max);
}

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
UiSystem::~UiSystem() {
  if (current == this) current = nullptr;
}

UiSystem& UiSystem::Get() {
  if (!current) throw EngineError("no canvas system is running");
  return *current;
}
bool UiSystem::Exists() { return current != nullptr; }

// ---- The draw list ----

std::vector<UiSystem::DrawItem> UiSystem::Collect() const {
  std::vector<DrawItem> out;
  for (auto& canvas : SortedCanvases()) {
    if (canvas->renderMode == RenderMode::World) continue;
    Object& o = canvas->Owner();
    auto raycaster = o.Get<Raycaster>();
    bool hittable = raycaster && raycaster->Enabled() && GroupsBlockRaycasts(o);
    // A lifted canvas keeps its ancestors' group alpha but escapes their clipping.
    float alpha = 1;
    if (auto parent = o.Parent()) alpha = GroupAlpha(*parent);
    Visit(o, canvas, std::nullopt, alpha, hittable, true, out);
  }
  return out;
}

void UiSystem::Visit(Object& o, const Ref<Canvas>& canvas, std::optional<Rectangle> clip, float alpha, bool hittable,
                     bool isRoot, std::vector<DrawItem>& out) const {
  if (!o.ActiveInHierarchy()) return;
  if (!isRoot)
    if (auto c = o.Get<Canvas>(); c && (!c->Enabled() || c->overrideSorting)) return;
  for (auto& g : o.GetAll<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    alpha *= g->alpha;
    hittable = hittable && g->blocksRaycasts;
  }
  auto rect = o.Get<Rect>();
  if (!rect) return;  // only canvas nodes draw
  rect->Sync();
  for (auto& g : o.GetAll<Graphic>())
    if (g->Enabled()) out.push_back({g, canvas, clip, alpha, hittable});
  if (auto mask = o.Get<RectMask>(); mask && mask->Enabled()) {
    Rectangle r = rect->ScreenRect();
    float k = canvas->ScaleFactor();
    r.min += Vec2(mask->padding.left, mask->padding.bottom) * k;
    r.max -= Vec2(mask->padding.right, mask->padding.top) * k;
    clip = clip ? clip->Intersect(r) : r;
  }
  for (auto& child : o.Children())
    if (child) Visit(*child, canvas, clip, alpha, hittable, false, out);
}

void UiSystem::Build(const std::vector<DrawItem>& items) {
  batch.Clear();
  for (auto& item : items) {
    if (!item.graphic || item.alpha <= 0 || item.canvas->renderMode != RenderMode::Overlay) continue;
    if (item.clip && (item.clip->max.x <= item.clip->min.x || item.clip->max.y <= item.clip->min.y)) continue;
    Graphic& g = *item.graphic;
    const UiMesh& mesh = g.Mesh();
    if (mesh.indices.empty()) continue;
    const Mat4& m = g.Owner().LocalToWorld();
    auto base = static_cast<uint32_t>(batch.vertices.size());
    for (auto& v : mesh.vertices) {
      Color c = v.color;
      c.a *= item.alpha;
      batch.vertices.push_back({Vec2(m * Vec4(v.position, 0, 1)), v.uv, c.ToRgba8()});
    }
    for (auto& run : mesh.runs) {
      if (run.indexCount == 0) continue;
      bool join = !batch.commands.empty() && batch.commands.back().texture == run.texture &&
                  batch.commands.back().material == run.material && SameClip(batch.commands.back(), item.clip);
      if (!join) {
        CanvasCommand cmd;
        cmd.texture = run.texture;
        cmd.material = run.material;
        cmd.clipped = item.clip.has_value();
        if (item.clip) {
          cmd.clipMin = item.clip->min;
          cmd.clipMax = item.clip->max;
        }
        cmd.firstIndex = static_cast<uint32_t>(batch.indices.size());
        batch.commands.push_back(cmd);
      }
      for (uint32_t i = 0; i < run.indexCount; ++i) batch.indices.push_back(base + mesh.indices[run.firstIndex + i]);
      batch.commands.back().indexCount += run.indexCount;
    }
  }
}

// ---- Hits ----

std::vector<Hit> UiSystem::RaycastAll(Vec2 screen) const {
  std::vector<Hit> hits;
  auto items = Collect();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->hittable || !it->graphic || !it->graphic->RaycastTarget()) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    auto local = it->graphic->GetRect().ScreenToLocal(screen);
    if (!local || !it->graphic->HitTest(*local)) continue;
    hits.push_back({it->graphic, it->canvas, screen});
  }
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
      f->pressPosition = f->last = t.pressPosition;
      PointerEvent e{.finger = t.finger, .position = t.pressPosition, .pressPosition = t.pressPosition};
      e.hit = hitAt(t.pressPosition);
      Hover(*f, e.hit, e);
      Ref<Object> press = FindHandler<PointerDownHandler>(e.hit);
      if (press) {
        e.pressed = press;
        SendTo<PointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(e); });
      } else {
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
        if (!e.eligibleForClick) f->eligibleForClick = false;
      }
      if (f->dragging) {
        e.dragging = true;
        SendTo<DragHandler>(f->drag, [&](auto& h) { h.OnDrag(e); });
        f = &FingerState(t.finger);
        if (!e.eligibleForClick) f->eligibleForClick = false;
      }
      f->last = t.position;
    }

    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Finger done = *f;
      std::erase_if(fingers, [&](const Finger& x) { return x.finger == t.finger; });
      PointerEvent e{.finger = t.finger, .position = t.position, .pressPosition = done.pressPosition};
      e.hit = hitAt(t.position);
      e.pressed = done.press;
      e.dragging = done.dragging;
      e.eligibleForClick = done.eligibleForClick;
      SendTo<PointerUpHandler>(done.press, [&](auto& h) { h.OnPointerUp(e); });
      Ref<Object> clickTarget = FindHandler<PointerClickHandler>(e.hit);
      if (t.phase == TouchPhase::Ended && done.press && done.press == clickTarget && done.eligibleForClick)
        SendTo<PointerClickHandler>(done.press, [&](auto& h) { h.OnPointerClick(e); });
      if (done.dragging) SendTo<EndDragHandler>(done.drag, [&](auto& h) { h.OnEndDrag(e); });
      if (Ref<Object> exit = FindHandler<PointerExitHandler>(done.hover))
        SendTo<PointerExitHandler>(exit, [&](auto& h) { h.OnPointerExit(e); });
    }
  }

  if (in.WheelDelta() != Vec2(0)) {
    PointerEvent e{.position = in.PointerPosition(), .pressPosition = in.PointerPosition()};
    e.scroll = in.WheelDelta();
    e.hit = hitAt(e.position);
    SendTo<ScrollHandler>(FindHandler<ScrollHandler>(e.hit), [&](auto& h) { h.OnScroll(e); });
  }

  if (in.BackPressed() && !focus) onBack.Invoke();
}

void UiSystem::LateStep() {
  EnsureLayout();
  Build(Collect());
}

}  // namespace dravik::ui
