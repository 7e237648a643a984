/*
 * Creates a fixed set of hidden text labels once and then reuses them: Show fills them from the
 * top and hides the rest, and Shown reads back the visible ones.
 */
#include "race/rooms/room_debug_overlay.h"

#include "engine/core/world.h"
#include "engine/ui/node.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"

namespace dravik {

Ref<RoomDebugOverlay> RoomDebugOverlay::Create(size_t maxLines) {
  auto root = ui::Node::Root("RoomDebugOverlay", GetSortOrder(SortId::DevInfo));
  if (World::Exists()) World::Get().Scenes().KeepAcrossLoads(root.Obj());
  auto overlay = root.With<RoomDebugOverlay>();
  auto column = root.Column("Lines", {.gap = 2, .padding = ui::Padding::All(24)});
  column.Free().Anchor({0, 0.5f}, {0.8f, 1});
  for (size_t i = 0; i < maxLines; ++i) {
    auto style = theme::CaptionStyle();
    style.size = 28;
    style.richText = false;
    style.color = i % 2 == 0 ? Color::Rgb(0xFFFFFF) : Color::Rgb(0xBBBBBB);
    auto label = column.Literal("Line" + std::to_string(i), "", style);
    label->SetRaycastTarget(false);
    label->OwnerRef()->SetActive(false);
    overlay->labels.push_back(label);
  }
  return overlay;
}

void RoomDebugOverlay::Show(const std::vector<std::string>& lines) {
  // Lines past the last label are dropped, so a caller that wants the newest ones must trim its
  // list from the front first.
  for (size_t i = 0; i < labels.size(); ++i) {
    // An empty Ref is skipped, and the line it would have shown is left out rather than moved to
    // the next label.
    if (!labels[i]) continue;
    bool used = i < lines.size();
    labels[i]->SetText(used ? lines[i] : std::string());
    if (labels[i]->OwnerRef()->ActiveSelf() != used) labels[i]->OwnerRef()->SetActive(used);
  }
}

std::vector<std::string> RoomDebugOverlay::Shown() const {
  std::vector<std::string> shown;
  for (const auto& label : labels)
    if (label && label->OwnerRef()->ActiveSelf()) shown.push_back(label->GetText());
  return shown;
}

}  // namespace dravik
