// Small helpers the garage's layouts share over the theme.
#pragma once

#include "engine/text/text_layout.h"
#include "engine/ui/theme.h"

namespace dravik::garage_layout {

// A theme style at another size, colour and alignment.
inline TextStyle Styled(TextStyle style, float size, Color color = theme::palette::TEXT,
                        HAlign align = HAlign::Center) {
  style.size = size;
  style.color = color;
  style.align = align;
  return style;
}

}  // namespace dravik::garage_layout
