/*
 * Takes the tooltip through its states: Hidden, Appearing, Visible, Disappearing and back to
 * Hidden. Update remembers where a touch began, Internal_Show decides from the state whether a
 * request opens, swaps or is dropped, and OpenTooltip places the bubble for that touch.
 * task_Animate ends by calling one of the AnimEvent methods, which settle the state, so a change
 * is complete only when its animation has run out.
 */
#include "frontend/widgets/tooltip/tooltip_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace dravik {

void TooltipObject::SetContent(float x, float, const std::optional<ui::Sprite>& image, const std::string& textTag) {
  arrowsContainer->Owner().SetActive(true);
  tooltipBG->Owner().SetActive(true);
  if (imageContainer) imageContainer->SetActive(image.has_value());
  if (imageContent) {
    imageContent->Owner().SetActive(image.has_value());
    if (image) imageContent->SetSprite(*image);
  }
  textContent->SetTag(textTag);
  // The bubble's height depends on the new text and image, and the arrows need half of it, so the
  // layout cannot wait for the next frame.
  ui::RebuildNow(tooltipBody);
  // Read back from the rect, so the bubble must have been placed before this call, as OpenTooltip
  // does.
  Vec2 body = tooltipBody->AnchoredPosition();
  float half = tooltipBody->Size().y / 2;
  // The arrow follows the touch but stays within tipSafeArea of the bubble's centre: with the
  // centre at 350 and 150 allowed, a touch at x = 100 puts it at 200.
  arrowsContainer->SetAnchoredPosition({std::clamp(x, body.x - tipSafeArea, body.x + tipSafeArea), body.y});
  // The arrows sit on the bubble's edge that faces the finger.
  if (upArrow) upArrow->Get<ui::Rect>()->SetAnchoredPosition({0, half});
  if (downArrow) downArrow->Get<ui::Rect>()->SetAnchoredPosition({0, -half});
}

void TooltipObject::SetPositioning(Positioning value) {
  positioning = value;
  if (upArrow) upArrow->SetActive(value == Positioning::Below);
  if (downArrow) downArrow->SetActive(value == Positioning::Above);
}

Ref<TooltipObject> TooltipManager::Show(const std::optional<ui::Sprite>& image, const std::string& text,
                                        std::function<void()> closeCallback) {
  auto manager = Instance();
  if (!manager) return {};
  manager->Internal_Show(image, text);
  manager->closeCallback = std::move(closeCallback);
  return manager->tooltip;
}

void TooltipManager::Hide() {
  auto manager = Instance();
  if (manager && manager->currentState == State::Visible) manager->CloseTooltip();
}

void TooltipManager::Show(const std::string& tooltipKey, Ref<Object>) { Show(std::nullopt, tooltipKey, {}); }

void TooltipManager::Start() { SetLayerEnabled(false); }

// Canvas and raycaster switch together, so a hidden layer neither draws nor takes part in hit
// tests.
void TooltipManager::SetLayerEnabled(bool on) {
  if (canvas) canvas->SetEnabled(on);
  if (auto raycaster = Owner().Get<ui::Raycaster>()) raycaster->SetEnabled(on);
}

// Acts on the first touch in the list that began or ended and ignores the rest. A touch that ends
// while the bubble is still appearing does not close it, since only Visible is tested.
void TooltipManager::Update() {
  if (!Input::Exists()) return;
  for (auto& touch : Input::Get().Touches()) {
    if (touch.phase == TouchPhase::Began) {
      cachedInputPosition = touch.position;
      break;
    }
    if (touch.phase == TouchPhase::Ended) {
      if (currentState == State::Visible) CloseTooltip();
      break;
    }
  }
}

void TooltipManager::Internal_Show(const std::optional<ui::Sprite>& sprite, const std::string& text) {
  // A swap still in progress drops further requests, even for another text.
  if (currentTask.IsRunning()) return;
  switch (currentState) {
    case State::Visible:
      if (currentTooltipInfo == TooltipInfo{sprite, text}) return;
      // The position is worked out now, so the new bubble stays with the touch that asked for it
      // even if another begins while the old one fades.
      currentTask = StartTask(Task_CloseCurrentTooltipAndOpenNew(GetCanvasPosition(cachedInputPosition), sprite, text));
      AndroidBackListener::AddListener(this);
      break;
    case State::Appearing:
    case State::Disappearing:
      // Dropped: the back key stays with whoever holds it, so nothing waits on a tooltip that never opens.
      break;
    case State::Hidden:
      // A layer switched off since start-up has never been sized to the screen: on a canvas of no
      // width the first bubble would be placed off the screen.
      SetLayerEnabled(true);
      ui::UpdateRootCanvases();
      OpenTooltip(GetCanvasPosition(cachedInputPosition), sprite, text);
      AndroidBackListener::AddListener(this);
      break;
  }
}

// Takes its arguments by value because it outlives the call that started it; references could be
// gone once the wait ends.
Task TooltipManager::Task_CloseCurrentTooltipAndOpenNew(Vec2 position, std::optional<ui::Sprite> image,
                                                        std::string text) {
  CloseTooltip();
  co_await Until([this] { return currentState != State::Visible && currentState != State::Disappearing; });
  OpenTooltip(position, image, text);
  currentTask = {};
}

Vec2 TooltipManager::CanvasSize() const { return Owner().Get<ui::Rect>()->Size(); }

// Gives x from the left edge and y from the middle: with a 1080 x 1920 canvas and a 540 x 960
// window, a touch at (270, 720) becomes (540, 480). Without a usable window size, the input counts
// as canvas units.
Vec2 TooltipManager::GetCanvasPosition(Vec2 screen) const {
  Vec2 size = CanvasSize();
  Vec2 window = Input::Exists() ? Vec2(Input::Get().ScreenSize()) : size;
  if (window.x <= 0 || window.y <= 0) window = size;
  return {size.x * screen.x / window.x, size.y * screen.y / window.y - 0.5f * size.y};
}

void TooltipManager::OpenTooltip(Vec2 position, const std::optional<ui::Sprite>& image, const std::string& text) {
  currentTooltipInfo = {image, text};
  float w = CanvasSize().x;
  // The inner max keeps the upper bound from falling below the lower one on a canvas narrower than
  // two margins, which std::clamp does not allow.
  float x = std::clamp(position.x, xMargin, std::max(xMargin, w - xMargin));
  SetTooltipBodyPosition(w, w / 2, w / 3, {x, position.y});
  tooltip->SetContent(x, position.y, image, text);
  SetLayerEnabled(true);
  currentState = State::Appearing;
  // An animation still running would go on writing the same alpha and scale as the new one.
  animation.Stop();
  animation = StartTask(task_Animate(true));
}

// The outer thirds push the bubble against their margin, the middle one centres it. With a canvas
// of 1080, a bubble of 640 and a margin of 30, a touch at x = 200 gives a centre of 350, one at
// 900 gives 730, and one at 500 gives 540.
void TooltipManager::SetTooltipBodyPosition(float canvasWidth, float midpoint, float thirdWidth, Vec2 position) {
  auto body = tooltip->TooltipBody();
  float b = body->Size().x / 2;
  bool below = position.y > positioningFlipY;
  Vec2 o = below ? touchOffsetBelow : touchOffsetAbove;
  tooltip->SetPositioning(below ? TooltipObject::Positioning::Below : TooltipObject::Positioning::Above);
  float bx = midpoint;
  if (position.x + o.x < thirdWidth)
    bx = b + xMargin;
  else if (position.x + o.x > canvasWidth - thirdWidth)
    bx = canvasWidth - b - xMargin;
  body->SetAnchoredPosition({bx, position.y + o.y});
}

void TooltipManager::CloseTooltip() {
  animation.Stop();
  animation = StartTask(task_Animate(false));
  currentState = State::Disappearing;
  AndroidBackListener::RemoveListener(this);
  // Moved out and cleared before the call, so a callback that closes or shows a tooltip cannot set
  // itself off again.
  auto callback = std::move(closeCallback);
  closeCallback = {};
  if (callback) callback();
}

void TooltipManager::AnimEvent_ShowExit() { currentState = State::Visible; }

void TooltipManager::AnimEvent_HideExit() {
  // If the state has moved on from Disappearing, a late end of the hide must not switch the layer
  // off.
  if (currentState != State::Disappearing) return;
  SetLayerEnabled(false);
  currentState = State::Hidden;
}

// The show animation pops the bubble up from 80 %, the hide one fades it out; in real time.
Task TooltipManager::task_Animate(bool show) {
  auto group = tooltip->Owner().GetOrAdd<ui::CanvasGroup>();
  float duration = show ? SHOW_SECONDS : HIDE_SECONDS;
  // A hide starts from the alpha reached so far, so closing in mid-appearance does not flash; a
  // show starts from 0.
  float from = group->alpha;
  float to = show ? 1.0f : 0.0f;
  if (show) from = 0;
  for (float t = 0; t < duration; t += World::Get().Timing().unscaledDeltaTime) {
    float k = t / duration;
    group->alpha = from + (to - from) * k;
    // Fast at first, then slowing: at k = 0.5 the scale is already 0.8 + 0.2 * 0.75 = 0.95.
    float s = show ? 0.8f + 0.2f * (1 - (1 - k) * (1 - k)) : 1.0f;
    tooltip->Owner().SetLocalScale(Vec3(s, s, 1));
    co_await NextFrame{};
  }
  // The loop ends without drawing k = 1, so the final values are set here.
  group->alpha = to;
  tooltip->Owner().SetLocalScale(Vec3(1));
  if (show)
    AnimEvent_ShowExit();
  else
    AnimEvent_HideExit();
}

}  // namespace dravik
