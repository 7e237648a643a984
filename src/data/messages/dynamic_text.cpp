#include "data/messages/dynamic_text.h"

#include <algorithm>

namespace dravik {

Ref<TextLocalizedRichText> GenerateText(ui::Node parent, const DataDynamicText& text) {
  auto node = parent.Child("Text_" + text.localizationTag);
  node.Free().At(text.x, text.y).Size(text.width, text.height);
  auto label = node.With<ui::Text>();
  // Centred in its box, bold: the server places a text's box on its picture, not the letters.
  auto style = label->Style();
  style.weight = FontWeight::Bold;
  style.align = HAlign::Center;
  style.verticalAlign = VAlign::Middle;
  label->SetStyle(style);
  float maxSize = static_cast<float>(std::max(text.fontSizeMax, 1));
  label->SetAutoSize(true, std::min(10.0f, maxSize), maxSize);
  auto localized = node.With<TextLocalizedRichText>();
  localized->SetTag(text.localizationTag);
  return localized;
}

}  // namespace dravik
