/*
 * Turns a count into a slider fraction and a label: 3 of 12 sets 0.25 and shows "3 / 12".
 */
#include "frontend/widgets/value_slider.h"

#include <fmt/format.h>

namespace dravik {

void ValueSlider::SetValue(int value) {
  sliderValue = value;
  float fraction = maxValue != 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0f;
  if (slider) slider->SetValueWithoutNotify(fraction);
  if (textValue) textValue->SetText(fmt::format("{} / {}", value, maxValue));
}

}  // namespace dravik
