/*
 * Turns a car's stock power and its level-0 stat values into the numbers written on labels,
 * keeping nothing between calls.
 */
#include "garage/carviews/car_performance_panel.h"

#include <string>

namespace dravik {

int32_t CarPerformancePanel::Power(const DataCarStats& stats) {
  int32_t sum = 0;
  for (auto stat : {StatId::Engine, StatId::Traction, StatId::Handling, StatId::Nitro})
    sum += DataCarStats::MultiplyByDisplayValue(stats.GetStatValue(stat, 0));
  // The sum is divided before the stock power is added: display values of 10, 11, 12 and 14 sum to
  // 47 and add 11.
  return stats.stockPower + sum / 4;
}

void CarPerformancePanel::Initialize(const DataCarStats& stats) {
  if (powLabel) powLabel->SetText(std::to_string(Power(stats)));
}

void CarPerformancePanel::SetValue(const DataCarStats& stats, StatId stat, ui::Text& label) {
  label.SetText(std::to_string(stats.stockPower + DataCarStats::MultiplyByDisplayValue(stats.GetStatValue(stat, 0))));
}

}  // namespace dravik
