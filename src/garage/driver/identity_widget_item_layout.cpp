/*
 * Builds a swatch from three stacked round panels: a line-coloured base that carries the button,
 * an accent disc over it and a smaller colour disc on top, so the accent shows only as a rim.
 */
#include "engine/ui/theme.h"
#include "garage/driver/skin_tone_widget.h"

namespace dravik {

Ref<IdentityWidgetItem> IdentityWidgetItem::MakeRound(ui::Node parent, float size) {
  using namespace theme;
  // A size of 100 gives a ring of 9, so the colour disc is inset by 9 and its radius is 41.
  float ring = std::round(size * 0.09f);
  auto holder = parent.Panel("Swatch", palette::LINE, RoundedSprite(size / 2));
  holder.Size(size, size);
  auto item = holder.With<IdentityWidgetItem>();
  auto highlight = holder.Panel("Ring", palette::ACCENT, RoundedSprite(size / 2));
  highlight.Free().Fill();
  item->imageHighlight = highlight.Obj()->Get<ui::Image>();
  item->imageHighlight->SetRaycastTarget(false);
  auto inner = holder.Panel("Colour", Color::White(), RoundedSprite(size / 2 - ring));
  inner.Free().Fill(ring);
  item->imageMain = inner.Obj()->Get<ui::Image>();
  item->imageMain->SetRaycastTarget(false);
  item->button = holder.With<ui::Button>();
  item->button->useColors = false;
  item->button->pressScale = 0.92f;
  return item;
}

}  // namespace dravik
