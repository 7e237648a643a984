/*
 * Shows the selected car's points and marks its cell in the table. Initialize reads the static
 * data, has MakeItem create the cells while there are none, and afterwards only moves the
 * highlight, since the cells' points do not depend on the car.
 */
#include "garage/carviews/ui_victory_point_info.h"

#include "garage/garage/garage_support.h"

namespace dravik {

void UIVictoryPointInfoItem::Initialize(CarTier tier, Rarity rarity, int32_t points) {
  itemTier = tier;
  itemRarity = rarity;
  if (textPoints) textPoints->SetText(std::to_string(points));
}

void UIVictoryPointInfoItem::SetHighlight(CarTier selectedTier, Rarity selectedRarity) {
  bool match = itemTier == selectedTier && itemRarity == selectedRarity;
  if (root) root->alpha = match ? 1.0f : DIMMED_ALPHA;
  if (selectedHighlight) selectedHighlight->SetEnabled(match);
}

void UIVictoryPointInfo::Initialize(const std::string& carId) {
  const auto* blob = garage::StaticBlob();
  // An empty id is not looked up and counts as an unknown car.
  const auto* car = blob && !carId.empty() ? blob->GetDataWithID<DataCarConfig>(carId) : nullptr;
  if (!car) {
    Owner().SetActive(false);
    return;
  }
  CarTier tier = car->GetTier();
  Rarity rarity = car->GetRarity();
  if (textPoints) textPoints->SetText(std::to_string(blob->victoryPoints.GetPoints(tier, rarity)));
  if (infoItems.empty())
    for (const auto& root : rewardRoots)
      // Each made right after the heading: Epic first, so that the row reads Uncommon, Rare, Epic.
      for (Rarity r : {Rarity::Epic, Rarity::Rare, Rarity::Uncommon}) {
        auto item = MakeItem(root);
        if (!item) continue;
        item->Initialize(root.tier, r, blob->victoryPoints.GetPoints(root.tier, r));
        // MakeItem hands the cell over inactive; it appears only once its points are set.
        item->Owner().SetActive(true);
        infoItems.push_back(item);
      }
  for (auto& item : infoItems)
    if (item) item->SetHighlight(tier, rarity);
}

void UIVictoryPointInfo::SetInfoVisible(bool on) {
  if (!infoGroup) return;
  infoGroup->alpha = on ? 1.0f : 0.0f;
  // Alpha by itself would leave an unseen table that still catches touches meant for the page.
  infoGroup->blocksRaycasts = on;
  infoGroup->interactable = on;
  // A closed table is not laid out over the page either.
  infoGroup->Owner().SetActive(on);
}

}  // namespace dravik
