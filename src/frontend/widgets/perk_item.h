// One perk in a list: its title and its description with the perk's percentage filled in.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class UIPerkItem : public Component {
 public:
  Ref<TextLocalized> textTitle, textDescription;

  void Initialize(const std::string& titleTag, const std::string& descriptionTag, int percentage);
  Ref<TextLocalized> Title() const { return textTitle; }
  Ref<TextLocalized> Description() const { return textDescription; }
};

}  // namespace dravik
