/*
 * Rebuilds the dots for a page count, then lets SetPage colour the dots and arrows.
 */
#include "frontend/widgets/dot_page_indicator.h"

namespace dravik {

void DotPageIndicator::Initialize(int pages) {
  // Taken only once, before any dimming; read again later, it could pick up the halved alpha.
  if (!arrowColor && arrowLeft) arrowColor = arrowLeft->GetColor();
  for (auto& dot : dots)
    if (dot) Object::Destroy(dot->OwnerRef());
  dots.clear();
  for (int i = 0; i < pages && proto_Dot && dotRow; ++i) dots.push_back(proto_Dot(dotRow));
  SetPage(0);
}

void DotPageIndicator::SetPage(int index) {
  page = index;
  int count = DotCount();
  // The page is stored even when out of range, but dots and arrows stay as they were.
  if (index < 0 || index >= count) return;
  for (int i = 0; i < count; ++i)
    if (dots[i]) dots[i]->SetColor(i == index ? colorDotActive : colorDotInactive);
  if (buttonLeft) buttonLeft->SetInteractable(index > 0);
  if (buttonRight) buttonRight->SetInteractable(index < count - 1);
  Color base = arrowColor.value_or(Color::White());
  // With a single page both ends apply, so both arrows dim.
  if (arrowLeft) arrowLeft->SetColor(index == 0 ? base.WithAlpha(0.5f) : base);
  if (arrowRight) arrowRight->SetColor(index == count - 1 ? base.WithAlpha(0.5f) : base);
}

}  // namespace dravik
