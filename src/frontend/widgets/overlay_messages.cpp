#include "frontend/widgets/overlay_messages.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "online/login_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

void UIPerkActivation::Display(const std::string& perkId) {
  if (!LoginManager::HasInstance()) return;
  auto& data = LoginManager::Instance()->StaticData();
  if (!data.Initialized()) return;
  auto* perk = data.Blob().perks.GetPerk(perkId);
  if (!perk) return;
  if (title) title->SetText(LocalizationHelper::Find(perk->titleTag));
  if (effect) effect->SetText(LocalizationHelper::Find(perk->effectTag));
  Owner().SetActive(true);
  showing.Stop();
  showing = StartTask(task_Show());
}

Task UIPerkActivation::task_Show() {
  co_await RealSeconds{SHOW_SECONDS};
  Owner().SetActive(false);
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
  auto icon = IconLabel(row, "Icon", Icon::Bolt, 88, palette::ACCENT);
  ui::Node(icon->OwnerRef()).Size(110, 110);
  auto lines = row.Column("Lines", {.gap = 6}).Flex(1);
  auto perk = toast.With<UIPerkActivation>();
  auto titleStyle = HeadingStyle();
  titleStyle.size = 48;
  perk->title = lines.Literal("Title", "", titleStyle);
  perk->effect = lines.Literal("Effect", "", BodyStyle());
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
  for (size_t i = count; i-- > 0;) {
    if (i >= bufferedActions.size()) continue;
    auto entry = bufferedActions[i];
    if (!entry.condition || !entry.condition()) continue;
    bufferedActions.erase(bufferedActions.begin() + static_cast<std::ptrdiff_t>(i));
    if (entry.action) entry.action();
  }
}

}  // namespace dravik
