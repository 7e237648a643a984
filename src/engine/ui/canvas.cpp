/*
 * Keeps the list of enabled canvases, fits the screen roots to the screen and answers questions
 * about the canvas tree by walking up the parents. OnEnable adds a canvas to the shared list, and
 * OnDisable and OnDestroy take it out. SortedCanvases and UpdateRootCanvases both work from the
 * copy that ActiveCanvases returns. UpdateRootCanvases also stores the scale that ScaleFactor
 * reports for the whole tree, so it has to run after a change of screen size before units are
 * converted to pixels.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"

namespace dravik::ui {
namespace {
// A static inside a function is built on first use, so it does not depend on the order in which
// globals are initialised.
std::vector<Ref<Canvas>>& Registered() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
uint64_t nextSequence = 0;

// Starts at the parent, so a canvas on the object itself is not found; IsRoot relies on that.
Ref<Canvas> CanvasAbove(const Object& o) {
  for (auto p = o.Parent(); p; p = p->Parent())
    if (auto c = p->Get<Canvas>()) return c;
  return {};
}
}  // namespace

bool Canvas::IsRoot() const { return !CanvasAbove(Owner()); }

bool Canvas::IsSortingRoot() const { return IsRoot() || overrideSorting; }

Ref<Canvas> Canvas::SortingCanvas() const {
  if (IsSortingRoot()) return Ref<Canvas>(const_cast<Canvas*>(this));
  // A canvas that is not a sorting root has one above it, so the result can be used unchecked, and
  // the recursion ends at the root at the latest.
  return CanvasAbove(Owner())->SortingCanvas();
}

Ref<Canvas> Canvas::RootCanvas() const {
  Ref<Canvas> root(const_cast<Canvas*>(this));
  // Goes on to the top and keeps the last canvas found, passing nested ones even if they override
  // sorting.
  for (auto p = Owner().Parent(); p; p = p->Parent())
    if (auto c = p->Get<Canvas>()) root = c;
  return root;
}

Ref<Camera> Canvas::EventCamera() const {
  Ref<Canvas> root = RootCanvas();
  if (root->renderMode == RenderMode::Overlay) return {};
  if (root->worldCamera && root->worldCamera->IsActiveAndEnabled()) return root->worldCamera;
  // Without a usable camera of its own, a world canvas falls back to the main camera, while a
  // camera canvas gets none.
  if (root->renderMode == RenderMode::World) return Camera::Main();
  return {};
}

int Canvas::EffectiveOrder() const { return SortingCanvas()->sortingOrder; }

float Canvas::ScaleFactor() const {
  if (IsRoot()) return appliedScale;
  // Only roots are given a scale, so a nested canvas asks upwards rather than returning its own
  // unused field.
  return CanvasAbove(Owner())->ScaleFactor();
}

bool Canvas::IsShown() const {
  if (!IsActiveAndEnabled()) return false;
  // A disabled Canvas component leaves its object active, so the first test alone would miss one
  // higher up.
  for (auto p = Owner().Parent(); p; p = p->Parent())
    for (auto& c : p->GetAll<Canvas>())
      if (!c->Enabled()) return false;
  return true;
}

void Canvas::Awake() { Owner().GetOrAdd<Rect>(); }

void Canvas::OnEnable() {
  // Numbers start at 1, so 0 means never enabled; enabling again gives a new number and a place at
  // the end of the list.
  sequence = ++nextSequence;
  Registered().emplace_back(this);
  MarkLayoutDirty();
}

void Canvas::OnDisable() {
  std::erase_if(Registered(), [&](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::OnDestroy() {
  std::erase_if(Registered(), [&](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Ref<Canvas>> ActiveCanvases() {
  auto& list = Registered();
  // The caller gets a copy of the pruned list, so canvases may be enabled or disabled while it
  // loops.
  std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
  return list;
}

namespace {
// Where an object stands in the tree: its scene's place among the loaded ones (the persistent scene
// first), then the sibling index of each object from its root down.
std::vector<int> TreeKey(const Object& o) {
  std::vector<int> key;
  for (const Object* p = &o; p; p = p->Parent().Get()) key.push_back(p->SiblingIndex());
  // Stays -1 when there is no world or the scene is not among the loaded ones, which sorts before
  // all of those.
  int scene = -1;
  if (World::Exists()) {
    auto loaded = World::Get().Scenes().Loaded();
    for (size_t i = 0; i < loaded.size(); ++i)
      if (loaded[i] == o.OwnerScene()) scene = static_cast<int>(i);
  }
  // Built from the leaf up and then reversed: child 2 of root object 0 in scene 1 is pushed as 2,
  // 0, 1 and becomes 1, 0, 2. Comparing such keys puts a parent before its descendants, as a
  // prefix sorts first.
  key.push_back(scene);
  std::reverse(key.begin(), key.end());
  return key;
}
}  // namespace

std::vector<Ref<Canvas>> SortedCanvases() {
  struct Entry {
    Ref<Canvas> canvas;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (auto& c : ActiveCanvases())
    if (c->IsSortingRoot() && c->IsShown()) entries.push_back({c, TreeKey(c->Owner())});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.key < b.key;
  });
  std::vector<Ref<Canvas>> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

Vec2 ScreenSize() {
  if (Input::Exists()) return Vec2(Input::Get().ScreenSize());
  return {1080, 1920};
}

float ExpandScale(Vec2 screen, Vec2 reference) {
  screen = glm::max(screen, Vec2(1));
  Vec2 ref = glm::max(reference, Vec2(1));
  // A square screen counts as portrait. On 1920 by 1080 a reference of 1080 by 1920 is swapped,
  // giving scale 1.
  if ((screen.x > screen.y) != (ref.x > ref.y)) ref = {ref.y, ref.x};
  return std::min(screen.x / ref.x, screen.y / ref.y);
}

void UpdateRootCanvases() {
  Vec2 screen = glm::max(ScreenSize(), Vec2(1));
  for (auto& canvas : ActiveCanvases()) {
    if (!canvas->IsRoot() || canvas->renderMode == RenderMode::World) continue;
    Canvas& c = *canvas;
    Vec2 ref = glm::max(c.referenceResolution, Vec2(1));
    if ((screen.x > screen.y) != (ref.x > ref.y)) ref = {ref.y, ref.x};
    float scale = c.scaleFactor;
    if (c.scaleMode == ScaleMode::MatchWidthOrHeight) {
      // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
      // a match of 0.5 give scale 1, where a plain average would give 1.25.
      float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
      scale = std::exp2(LerpUnclamped(logW, logH, Clamp01(c.matchWidthOrHeight)));
    } else if (c.scaleMode == ScaleMode::Expand) {
      scale = ExpandScale(screen, c.referenceResolution);
    }
    // Keeps the division below valid when scaleFactor is zero or negative.
    scale = std::max(scale, 1e-4f);
    c.appliedScale = scale;
    auto rect = c.Owner().GetOrAdd<Rect>();
    rect->SetAnchors(Vec2(0), Vec2(0));
    rect->SetPivot(Vec2(0.5f));
    // The size is in canvas units but the position in pixels: a 2160 by 3840 screen at scale 2
    // gives size 1080 by 1920, centred at (1080, 1920).
    rect->SetSizeDelta(screen / scale);
    rect->SetAnchoredPosition(screen * 0.5f);
    // Written only when different, so repeated calls leave a transform that is already right
    // untouched.
    if (c.Owner().LocalScale() != Vec3(scale, scale, 1)) c.Owner().SetLocalScale(Vec3(scale, scale, 1));
    if (c.Owner().LocalRotation() != IDENTITY) c.Owner().SetLocalRotation(IDENTITY);
  }
}

float GroupAlpha(const Object& object) {
  float alpha = 1;
  for (const Object* o = &object; o; o = o->Parent().Get())
    for (auto& g : o->GetAll<CanvasGroup>())
      if (g->Enabled()) alpha *= g->alpha;
  return alpha;
}

bool GroupsInteractable(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent().Get())
    for (auto& g : o->GetAll<CanvasGroup>())
      if (g->Enabled() && !g->interactable) return false;
  return true;
}

bool GroupsBlockRaycasts(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent().Get())
    for (auto& g : o->GetAll<CanvasGroup>())
      if (g->Enabled() && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace dravik::ui
