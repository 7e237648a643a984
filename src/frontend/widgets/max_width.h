// Caps a text's width: when the text grows wider than its layout element's preferred width plus a
// margin, the element is switched on and holds it to that width (and the text wraps); otherwise the
// text takes the width it needs. Checked each time it is shown.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect.h"

namespace dravik {

class MaxWidth : public Component {
 public:
  Ref<ui::Rect> textTransform;
  Ref<ui::LayoutElement> layoutElement;
  float extra = 100;

  void OnEnable() override;
};

}  // namespace dravik
