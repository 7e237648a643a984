/*
 * Looks the label and its localiser up among the children once, on first use, and then reads and
 * writes through them; children added later are not found.
 */
#include "frontend/widgets/text_bg.h"

namespace dravik {

void TextBG::Find() {
  if (initialized) return;
  initialized = true;
  text = Owner().GetInChildren<ui::Text>();
  localizedText = Owner().GetInChildren<TextLocalized>();
}

std::optional<std::string> TextBG::Text() {
  Find();
  if (text) return text->GetText();
  if (localizedText) return localizedText->Key();
  return std::nullopt;
}

void TextBG::SetText(const std::string& value) {
  Find();
  if (text) text->SetText(value);
  if (localizedText) localizedText->SetTag(value);
}

}  // namespace dravik
