// The look of the car cards: one template for the garage's card and the garage level page's, made
// under the parent inactive and then activated.
#pragma once

#include "engine/ui/node.h"
#include "garage/garage/car_selection_item.h"

namespace dravik::garage {

inline constexpr float CARD_WIDTH = 470;
inline constexpr float CARD_HEIGHT = 600;

// Fills the card's parts on `card` (a CarItem or subclass on `node`): frames, texts, picture, stats,
// blueprint bar, overlays. Buttons that only the garage card has are left out. Returns the tier badge.
ui::Node BuildCarCardParts(ui::Node node, CarItem& card);
// The garage's card under the parent.
Ref<CarSelectionItem> BuildCarSelectionCard(ui::Node parent, std::string name);

}  // namespace dravik::garage
