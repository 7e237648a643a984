#include "frontend/widgets/counters/currency_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "online/refresh_handler.h"

namespace dravik {

void CurrencyView::SetInventoryID(ResourceType type) {
  bool counted = type == ResourceType::HardCurrency || type == ResourceType::SoftCurrency ||
                 type == ResourceType::Reputation;
  inventoryID = counted ? type : ResourceType::Undefined;
}

const std::string& CurrencyView::Shown() const {
  static const std::string none;
  return text ? text->GetText() : none;
}

float CurrencyView::CountDuration(int64_t from, int64_t to) {
  // Grows with the square root: a change of 10000 takes 100 / 50 = 2 seconds, and one of 156 or
  // less takes the minimum of 0.25.
  return std::max(0.25f, static_cast<float>(std::sqrt(static_cast<double>(std::llabs(from - to))) / 50.0));
}

void CurrencyView::OnEnable() {
  // Later enables neither reset the label nor register a second handler.
  if (started) return;
  started = true;
  Show(std::nullopt);
  RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&CurrencyView::OnIdentityChanged));
}

void CurrencyView::OnDisable() {
  if (!refreshRoutine.IsRunning()) return;
  refreshRoutine.Stop();
  // Ends an interrupted count on its target rather than on a number in between.
  Show(targetValue);
}

void CurrencyView::OnIdentityChanged(const PlayerIdentity* identity) {
  if (!identity) return;
  int64_t count = identity->GetResourceCount(inventoryID);
  // An update with the same amount leaves a running count alone.
  if (targetValue && *targetValue == count) return;
  targetValue = count;
  refreshRoutine.Stop();
  if (!Owner().ActiveInHierarchy()) {
    currentValue = targetValue;
    Show(currentValue);
    return;
  }
  if (!currentValue) {
    // On the first amount, what is still flying is left out: 500 with 40 in flight starts at 460
    // and counts up the rest.
    currentValue = *targetValue - ResourceHoover::GetHooverResourceAmount(inventoryID);
    Show(currentValue);
  }
  refreshRoutine = StartTask(task_RefreshValue(*currentValue, *targetValue));
}

Task CurrencyView::task_RefreshValue(int64_t from, int64_t to) {
  co_await NextFrame{};
  auto type = inventoryID;
  while (ResourceHoover::IsHoovering(type)) co_await NextFrame{};
  float duration = CountDuration(from, to);
  for (float t = 0; t < duration; t += World::Get().Timing().deltaTime) {
    double share = std::clamp(t / duration, 0.0f, 1.0f);
    // Cut towards zero, as the counter always did.
    currentValue = static_cast<int64_t>(static_cast<double>(from) + share * static_cast<double>(to - from));
    Show(currentValue);
    co_await NextFrame{};
  }
  // The loop ends before the share is sure to reach 1, so the exact amount is set here.
  Show(to);
}

void CurrencyView::Show(std::optional<int64_t> value) {
  if (text) text->SetText(value ? std::to_string(*value) : "??");
}

}  // namespace dravik
