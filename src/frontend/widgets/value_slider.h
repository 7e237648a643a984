// A slider that shows a count out of a maximum, with "value / max" beside it. A maximum of 0 shows an
// empty slider rather than a division by nothing.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace dravik {

class ValueSlider : public Component {
 public:
  Ref<ui::Slider> slider;
  Ref<ui::Text> textValue;

  void Initialize(int max) { maxValue = max; }
  void Set(int value, int max) {
    maxValue = max;
    SetValue(value);
  }
  void SetValue(int value);
  int Value() const { return sliderValue; }
  int MaxValue() const { return maxValue; }

 private:
  int sliderValue = 0;
  int maxValue = 0;
};

}  // namespace dravik
