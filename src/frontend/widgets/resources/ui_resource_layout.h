// A reward card that lays out any resource value: one of four alternative layouts (generic, blueprint,
// loot box, perk) is shown and filled from the value's ResourceVisual. Every part of a layout is
// optional; a card can be selected (a border) and greyed out.
//
//   auto card = resource_layout::RewardCard(row, "Reward");
//   card->Initialize(reward);
#pragma once

#include <memory>
#include <optional>

#include "data/common/resource_value.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class UIResourceLayoutType : public Component {
 public:
  Ref<TextLocalized> textTitle, textSubtitle, textRarity, textDescription, textAmount, classText;
  Ref<ui::Image> classBg, imageType, bgBadge;
  Ref<StreamedIcon> imageReward;
  static constexpr Color GRAY = {0.5f, 0.5f, 0.5f, 1};

  void Initialize(const std::shared_ptr<ResourceVisual>& visual);
  void MakeGrayScale(bool value);
  const std::shared_ptr<ResourceVisual>& ActiveVisual() const { return activeVisual; }

 private:
  std::shared_ptr<ResourceVisual> activeVisual;
};

class UIResourceLayout : public Component {
 public:
  Ref<UIResourceLayoutType> layoutGeneric, layoutBlueprint, layoutLootbox, layoutPerk;
  Ref<Object> selectionBorder;

  void OnEnable() override;
  void Initialize(const ResourceValue& value);
  void Initialize(const std::shared_ptr<ResourceVisual>& visual);
  void SetSelected(bool value);
  bool IsSelected() const { return selected; }
  void MakeGrayscale(bool value);
  // The layout that shows the current value.
  Ref<UIResourceLayoutType> Shown() const;

 private:
  bool selected = false;
};

namespace resource_layout {
// A square reward card (about 220 x 300) in the shared theme.
Ref<UIResourceLayout> RewardCard(ui::Node parent, std::string name);
}  // namespace resource_layout

}  // namespace dravik
