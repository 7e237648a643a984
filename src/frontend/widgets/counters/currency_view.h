// A resource counter of the menu header: it shows the player's amount of one resource and, when the
// amount grows, waits for the flying reward icons of that resource to land and then counts up.
#pragma once

#include <optional>

#include "data/enums/resource_type.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "engine/ui/text.h"

namespace dravik {

class CurrencyView : public Component {
 public:
  Ref<ui::Text> text;
  ResourceType inventoryID = ResourceType::Undefined;  // set through SetInventoryID

  // Only the two currencies and reputation are counted; any other type becomes Undefined.
  void SetInventoryID(ResourceType type);
  std::optional<int64_t> CurrentValue() const { return currentValue; }
  std::optional<int64_t> TargetValue() const { return targetValue; }
  bool Counting() const { return refreshRoutine.IsRunning(); }
  const std::string& Shown() const;

  // Seconds a count from one value to another takes.
  static float CountDuration(int64_t from, int64_t to);

  void OnIdentityChanged(const PlayerIdentity* identity);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Task task_RefreshValue(int64_t from, int64_t to);
  void Show(std::optional<int64_t> value);

  std::optional<int64_t> currentValue;
  std::optional<int64_t> targetValue;
  TaskHandle refreshRoutine;
  bool started = false;
};

}  // namespace dravik
