#include "data/messages/dynamic_text.h"

#include <algorithm>

namespace dravik {

Ref<TextLocalizedRichText> GenerateText(ui::Node parent, const DataDynamicText& text) {
  auto node = parent.Child("Text_" + text.localizationTag);
  node.Free().At(text.x, text.y).Size(text.width, text.height);
  auto label = node.With<ui::Text>();
  float maxSize = static_cast<float>(std::max(text.fontSizeMax, 1));
  label->SetAutoSize(true, std::min(10.0f, maxSize), maxSize);
  auto localized = node.With<TextLocalizedRichText>();
  localized->SetTag(text.localizationTag);
  return localized;
}

}  // namespace dravik
