// A reward as the career shows it: the resource's icon in its colour and the amount ("+250", "x2"
// for a car's blueprints), on a small rounded chip.
#pragma once

#include <string>

#include "data/common/resource_value.h"
#include "engine/ui/node.h"
#include "race/results/result_rewards.h"

namespace dravik {

struct RewardChip {
  Ref<Object> root;
  Ref<ui::Text> icon;
  Ref<ui::Text> amount;

  static RewardChip Build(ui::Node parent, std::string name, float height);
  void Show(const ResourceValue& reward) const;
  explicit operator bool() const { return static_cast<bool>(root); }
};


}  // namespace dravik
