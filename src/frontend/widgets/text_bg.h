// A label holder for a background plate: it writes a text into whichever text components its children
// carry (the label, its localiser) and reads it back from them, so a plate's code need not know which.
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class TextBG : public Component {
 public:
  // The label's text when there is a label, else the localiser's key; none without either.
  std::optional<std::string> Text();
  // Writes the value into each that is there: the label's text, and the localiser's key (which then
  // shows the value's translation).
  void SetText(const std::string& value);

 private:
  void Find();

  Ref<ui::Text> text;
  Ref<TextLocalized> localizedText;
  bool initialized = false;
};

}  // namespace dravik
