/*
 * Builds the perk toast and its animation in code and lets one perk at a time use it. A request
 * goes straight to the toast when it is hidden, or else into a buffer that Update scans at
 * intervals. The toast's active state doubles as the busy flag: Display sets it and the clip's
 * closing event clears it, which lets a buffered request through.
 */
#include "frontend/widgets/overlay_messages.h"

#include <utility>

#include "engine/core/curve.h"
#include "engine/core/time.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "online/login_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

// The checks all come before the object is activated, so a perk that cannot be shown leaves the
// toast free for the next request.
void UIPerkActivation::Display(const std::string& perkId) {
  if (!LoginManager::HasInstance()) return;
  auto& data = LoginManager::Instance()->StaticData();
  if (!data.Initialized()) return;
  auto* perk = data.Blob().perks.GetPerk(perkId);
  if (!perk) return;
  Owner().SetActive(true);
  if (textPerkTitle) textPerkTitle->SetTag(perk->titleTag);
  if (textPerkEffect) textPerkEffect->SetTag(perk->effectTag);
  // Looked up on first use because Create adds the animator after this component; the flag keeps a
  // failed search from being repeated.
  if (!lookedUp) {
    animator = Owner().Get<Animator>();
    lookedUp = true;
  }
  if (animator) animator->Play(STATE_ACTIVATED);
}

void UIPerkActivation::AnimEvent_Hide() { Owner().SetActive(false); }

void UIPerkActivation::OnAnimationEvent(std::string_view name) {
  if (name == EVENT_HIDE) AnimEvent_Hide();
}

std::shared_ptr<const AnimatorController> UIPerkActivation::MakeController() {
  auto shown = std::make_shared<AnimationClip>(STATE_ACTIVATED, SHOW_SECONDS);
  // Pops in with a small overshoot and shrinks a little as it goes.
  Curve pop({{0, 0.85f}, {0.1f, 1.04f}, {0.18f, 1}, {SHOW_SECONDS - 0.15f, 1}, {SHOW_SECONDS, 0.92f}});
  shown->Track("", Channel::ScaleX, pop);
  shown->Track("", Channel::ScaleY, pop);
  // Sits at the clip's last moment, 2.5 s. Without it the toast would stay active and IsShowing
  // would hold back later perks.
  shown->AddEvent(SHOW_SECONDS, EVENT_HIDE);
  auto c = std::make_shared<AnimatorController>();
  c->State("Idle");
  c->State(STATE_ACTIVATED, shown);
  return c;
}

Ref<OverlayMessages> OverlayMessages::Create() {
  using namespace theme;
  auto root = ui::Node::Root("OverlayMessages", GetSortOrder(SortId::OverlayMessage));
  auto overlay = root.With<OverlayMessages>();
  // The toast sits below the header, clear of the page's centre.
  auto toast = root.Panel("PerkActivation", palette::RAISED, RoundedSprite(40));
  toast.Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).At(0, -260).Size(820, 176);
  toast.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto row = toast.Row("Row", {.gap = GAP, .padding = ui::Padding::All(28), .align = ui::Align::Left});
  row.Free().Fill();
  IconLabel(row, "Icon", Icon::Bolt, 88, palette::ACCENT).Size(110, 110);
  auto lines = row.Column("Lines", {.gap = 6}).Flex(1);
  auto perk = toast.With<UIPerkActivation>();
  auto titleStyle = HeadingStyle();
  titleStyle.size = 48;
  perk->textPerkTitle = lines.Literal("Title", "", titleStyle)->Owner().Add<TextLocalized>();
  perk->textPerkEffect = lines.Literal("Effect", "", BodyStyle())->Owner().Add<TextLocalized>();
  auto animator = toast.With<Animator>();
  // Real time lets the toast play on, and so hide itself, while the game's time is paused or
  // slowed.
  animator->SetUnscaledTime(true);
  animator->SetController(UIPerkActivation::MakeController());
  overlay->perkActivation = perk;
  // Hidden until a perk fires (the overlay woke before its toast existed).
  perk->Owner().SetActive(false);
  return overlay;
}

void OverlayMessages::Awake() {
  if (perkActivation) perkActivation->Owner().SetActive(false);
}

void OverlayMessages::BufferAction(std::function<bool()> condition, std::function<void()> action) {
  bufferedActions.push_back({std::move(condition), std::move(action)});
}

void OverlayMessages::DisplayPerkActivation(const std::string& perkId) {
  if (perkId.empty()) return;
  if (perkActivation && !perkActivation->IsShowing()) {
    perkActivation->Display(perkId);
    return;
  }
  // The action goes back through DisplayPerkActivation, which buffers the perk again if another
  // one has taken the toast by then.
  BufferAction([self = Ref<OverlayMessages>(this)] { return self && self->perkActivation &&
                                                             !self->perkActivation->IsShowing(); },
               [self = Ref<OverlayMessages>(this), perkId] {
                 if (self) self->DisplayPerkActivation(perkId);
               });
}

void OverlayMessages::Update() {
  if (bufferedActions.empty()) return;
  double now = Time::Realtime();
  if (now - refreshTimestamp <= BUFFER_REFRESH_DELAY) return;
  refreshTimestamp = now;
  // Newest first; entries an action adds wait for the next check.
  size_t count = bufferedActions.size();
  // With A on screen and B, then C waiting, C is shown first; that makes the toast busy, so B's
  // condition fails and B stays for a later check.
  for (size_t i = count; i-- > 0;) {
    if (i >= bufferedActions.size()) continue;
    // A copy, since the erase below destroys the element and the action may append, which can move
    // the whole vector.
    auto entry = bufferedActions[i];
    if (!entry.condition || !entry.condition()) continue;
    // Erased before the action runs, so the entry is already gone if the action looks at or adds
    // to the buffer.
    bufferedActions.erase(bufferedActions.begin() + static_cast<std::ptrdiff_t>(i));
    if (entry.action) entry.action();
  }
}

}  // namespace dravik
