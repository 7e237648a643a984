/*
 * Builds the objects of a badge in code: a holder at the parent's corner, with the ordinary dot
 * and the wider labelled badge as its two children, of which Refresh shows at most one.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/markers/attention_marker_item.h"

namespace dravik {

Ref<AttentionMarkerItem> AttentionMarkerItem::Create(ui::Node parent, std::vector<AttentionDetails> keys, bool dyn) {
  using namespace theme::palette;
  auto holder = parent.Child("AttentionMarker");
  holder.Anchor({1, 1}, {1, 1}).Pivot(0.5f, 0.5f).At(-22, -22).Size(0, 0);
  // Kept inactive until the keys, the mode and both roots are set, so that the item does not
  // register with empty data.
  holder.Obj()->SetActive(false);
  auto dot = holder.Panel("Dot", Color::Rgb(0xe8343f), theme::RoundedSprite(18));
  dot.Size(36, 36);
  dot.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto badge = holder.Panel("New", Color::Rgb(0xe8343f), theme::RoundedSprite(20));
  badge.Size(96, 40).At(-24, 0);
  badge.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto style = theme::CaptionStyle();
  style.color = TEXT;
  style.size = 26;
  style.weight = FontWeight::Bold;
  style.align = HAlign::Center;
  auto label = badge.Text("Label", attention::LOC_TAG_NEW, style).Fill();
  label->SetAlign(HAlign::Center, VAlign::Middle);
  label->SetRaycastTarget(false);
  auto item = holder.With<AttentionMarkerItem>();
  item->data = std::move(keys);
  item->dynamic = dyn;
  item->rootGeneric = dot.Obj();
  item->rootFeature = badge.Obj();
  // Both badges start hidden; registering shows the right one.
  item->Refresh(nullptr);
  holder.Obj()->SetActive(true);
  return item;
}

}  // namespace dravik
