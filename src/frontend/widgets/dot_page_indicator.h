// Page dots between two arrows: the current page's dot lit, the arrows dimmed to half at the ends and
// their buttons usable only where there is a page to go to.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "frontend/buttons/ui_button_data.h"

namespace dravik {

class DotPageIndicator : public Component {
 public:
  // Makes one dot under the row (the dot template).
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::function<Ref<ui::Image>(Ref<Object> parent)> proto_Dot;
  Ref<Object> dotRow;
  Color colorDotActive = Color::White();
  Color colorDotInactive = Color::White().WithAlpha(0.3f);
  Ref<ui::Graphic> arrowLeft, arrowRight;
  Ref<UIButtonData> buttonLeft, buttonRight;  // optional

  void Initialize(int pages);
  void SetPage(int index);
  int Page() const { return page; }
  int DotCount() const { return static_cast<int>(dots.size()); }
  const std::vector<Ref<ui::Image>>& Dots() const { return dots; }

 private:
  std::optional<Color> arrowColor;
  std::vector<Ref<ui::Image>> dots;
  int page = 0;
};

}  // namespace dravik
