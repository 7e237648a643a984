// A car's single power figure, as the first-car choice shows it: the stock power plus the quarter of
// the four stats' display values at upgrade level 0.
#pragma once

#include "data/static/car_config.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace dravik {

class CarPerformancePanel : public Component {
 public:
  Ref<ui::Text> powLabel;

  // The power figure of the stats (integer division, toward zero).
  static int32_t Power(const DataCarStats& stats);
  void Initialize(const DataCarStats& stats);
  // The label shows the stock power plus that stat's level-0 display value.
  static void SetValue(const DataCarStats& stats, StatId stat, ui::Text& label);
};

}  // namespace dravik
