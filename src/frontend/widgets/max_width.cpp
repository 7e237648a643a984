/*
 * Nothing changes while either reference is missing, and an exactly equal width leaves the element
 * off.
 */
#include "frontend/widgets/max_width.h"

namespace dravik {

void MaxWidth::OnEnable() {
  if (!textTransform || !layoutElement) return;
  layoutElement->SetEnabled(textTransform->Size().x > layoutElement->preferredWidth + extra);
}

}  // namespace dravik
