/*
 * Fills the percentage into the description as its single format argument and activates the item
 * once its texts are set.
 */
#include "frontend/widgets/perk_item.h"

namespace dravik {

void UIPerkItem::Initialize(const std::string& titleTag, const std::string& descriptionTag, int percentage) {
  if (textTitle) textTitle->SetTag(titleTag);
  if (textDescription) textDescription->SetFormat(descriptionTag, {std::to_string(percentage)});
  Owner().SetActive(true);
}

}  // namespace dravik
