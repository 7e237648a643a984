/*
 * Builds one swatch per offered colour through makeWidgetItem and keeps the choice in activeIndex.
 * A press carries its bound index into OnClick_Select, which stores it, repaints through
 * RefreshSelection and then tells the owner through onColorSelect. Initialize repaints as well but
 * leaves the callback alone.
 */
#include "garage/driver/skin_tone_widget.h"

namespace dravik {

void IdentityWidgetItem::SetHighlighted(bool value) {
  highlighted = value;
  if (button) button->SetInteractable(!value);
  if (imageHighlight) imageHighlight->SetEnabled(value);
}

void IdentityWidgetItem::Initialize(Color color, Callback<> onClick) {
  SetHighlighted(false);
  if (imageMain) imageMain->SetColor(color);
  if (button) *button->onClick += std::move(onClick);
}

void SkinToneWidget::Initialize(const std::vector<Color>& values, Color chosen, Callback<Color> onSelect) {
  onColorSelect = std::move(onSelect);
  // The swatches of an earlier call go first, so calling again replaces the row instead of adding
  // to it.
  for (auto& w : widgets)
    if (w) Object::Destroy(w->OwnerRef());
  widgets.clear();
  colors = values;
  activeIndex = 0;
  for (size_t i = 0; i < colors.size() && makeWidgetItem && itemParent; ++i) {
    auto item = makeWidgetItem(ui::Node(itemParent));
    if (!item) continue;
    int index = static_cast<int>(i);
    item->Owner().SetName("SkinTone" + std::to_string(i));
    item->Initialize(colors[i], Bind([this, index] { OnClick_Select(index); }));
    // Alpha counts too. One 8-bit step in one channel is about 0.0039, or 0.000015 squared, which
    // is far above SAME_COLOR and so a different colour.
    Vec4 d = Vec4(colors[i].r, colors[i].g, colors[i].b, colors[i].a) - Vec4(chosen.r, chosen.g, chosen.b, chosen.a);
    if (glm::dot(d, d) < SAME_COLOR) activeIndex = index;
    widgets.push_back(item);
  }
  initialized = true;
  RefreshSelection();
}

void SkinToneWidget::RefreshSelection() {
  for (size_t i = 0; i < widgets.size(); ++i)
    if (widgets[i]) widgets[i]->SetHighlighted(static_cast<int>(i) == activeIndex);
  if (imageSelectedColor) imageSelectedColor->SetColor(ActiveColor());
}

void SkinToneWidget::OnClick_Select(int index) {
  if (index < 0 || static_cast<size_t>(index) >= colors.size()) return;
  activeIndex = index;
  RefreshSelection();
  // Called after the refresh, so a handler that asks for ActiveColor gets the new one.
  if (onColorSelect) onColorSelect(ActiveColor());
}

void SkinToneWidget::OnClick_Open() {
  if (animator) animator->SetTrigger(ANIM_TOGGLE);
}

void SkinToneWidget::OnClick_Close() {
  if (animator) animator->SetTrigger(ANIM_TOGGLE);
}

}  // namespace dravik
