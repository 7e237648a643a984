/*
 * Stacks three star glyphs in one square node and shows one of them to tell the star's state.
 * Rarity recolours the filled and the current glyph without touching which one is visible, so type
 * and rarity can be set in either order.
 */
#include "frontend/widgets/rank_upgrade_panel_star.h"

#include "data/enums/enum_text.h"
#include "engine/ui/theme.h"
#include "toolbox/text/colors.h"

namespace dravik {

Ref<RankUpgradePanelStar> RankUpgradePanelStar::Create(ui::Node parent, std::string name, float size) {
  auto node = parent.Child(std::move(name));
  node.Size(size, size);
  auto star = node.With<RankUpgradePanelStar>();
  auto glyph = [&](const char* part, Color color) {
    // Each glyph fills the same node, so the three overlap; at the default size of 56 a glyph
    // measures 50.4.
    Ref<ui::Text> text = theme::IconLabel(node, part, theme::Icon::Star, size * 0.9f, color).Free().Fill();
    return text;
  };
  auto hollow = glyph("Inactive", theme::palette::LINE);
  auto filled = glyph("Active", Color::White());
  auto now = glyph("Current", Color::White());
  star->inactive = hollow->OwnerRef();
  star->active = filled->OwnerRef();
  star->current = now->OwnerRef();
  // The hollow star is left out, so it keeps the line colour whatever the rarity.
  star->coloredImages = {filled, now};
  star->SetType(Type::Inactive);
  return star;
}

void RankUpgradePanelStar::SetRarity(Rarity rarity) {
  Color tint = Colors::BluePrintColor(RarityName(rarity));
  for (auto& image : coloredImages)
    if (image) image->SetColor(tint.WithAlpha(image->GetColor().a));
}

void RankUpgradePanelStar::SetType(Type type) {
  auto show = [](const Ref<Object>& part, bool on) {
    if (part) part->SetActive(on);
  };
  switch (type) {
    case Type::Current:
      show(inactive, false);
      show(active, false);
      show(current, true);
      break;
    case Type::Active:
      show(inactive, false);
      show(active, true);
      show(current, false);
      break;
    case Type::Inactive:
      show(inactive, true);
      show(active, false);
      show(current, false);
      break;
    default: break;
  }
}

}  // namespace dravik
