// One of the initial clothing sets on driver creation: a toggle with the set's icon and name, one of an
// exclusive group. The icon is clear until the clothing database has delivered it.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace dravik {

class ClothingSetButton : public Component {
 public:
  Ref<ui::RawImage> imageSetIcon;
  Ref<ui::Text> textSetName;
  Ref<ui::Toggle> toggle;

  void Initialize(std::string setId, Ref<ui::ToggleGroup> group, Callback<const std::string&> onSetSelected, bool isOn);
  void OnClick();
  const std::string& SetId() const { return setId; }

 private:
  std::string setId;
  Callback<const std::string&> onSetSelected;
  uint64_t generation = 0;  // an icon for an earlier set is dropped
};

}  // namespace dravik
