/*
 * Fills one shop block from its data: the header first, then a tile for each offer, grouped into
 * rows. Tile templates come from the shop prefab database by the offer's prefab id, so they must
 * be registered before Initialize runs. Refresh later hides the block when its tiles are gone.
 */
#include "shop/page/shop_block.h"

#include "engine/core/log.h"
#include "shop/purchases/purchases_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/definitions/shop_prefab_database.h"

namespace dravik {

std::vector<Ref<UIShopRowContainer>> UIShopBlock::Rows() const {
  std::vector<Ref<UIShopRowContainer>> rows;
  auto parent = rowParent ? rowParent : OwnerRef();
  for (auto& child : parent->Children())
    if (auto row = child->Get<UIShopRowContainer>()) rows.push_back(row);
  return rows;
}

void UIShopBlock::Initialize(const DataShopBlock& block) {
  InitializeHeader(block);
  // Targets go before Populate adds the new titles, or titles of earlier tiles would still count
  // in the shared text size.
  if (autosizeGroup) autosizeGroup->ClearTargets();
  Populate(block);
}

void UIShopBlock::InitializeHeader(const DataShopBlock& block) {
  if (titleLabel) {
    titleLabel->SetTag(block.titleLocalizationKey);
    const auto* images = DataManager::PurchasesImageDatabase();
    if (auto text = titleLabel->Owner().Get<ui::Text>())
      text->SetColor(images ? images->FindColor(block.titleLocalizationKey) : Color::White());
  }
  if (!timerView) return;
  // The first offer alone decides whether the block shows a countdown. When that runs out, the
  // purchases are fetched again.
  const DataPurchasesItem* first = block.items.empty() ? nullptr : &block.items.front();
  if (first && first->ItemType() == PurchaseItemType::DailyDeal && first->constraints.timer) {
    timerView->Owner().SetActive(true);
    timerView->Initialize(*first->constraints.timer, [] {
      if (PurchasesManager::HasInstance()) PurchasesManager::Require().Refresh();
    });
  } else {
    timerView->Owner().SetActive(false);
  }
}

void UIShopBlock::Populate(const DataShopBlock& block) {
  blockId = block.id;
  shopItems.clear();
  auto parent = ui::Node(rowParent ? rowParent : OwnerRef());
  const auto* prefabs = DataManager::ShopPrefabDatabase();
  int column = 0;
  Ref<UIShopRowContainer> row;
  for (const auto& item : block.items) {
    // A free offer that is used up disappears. A paid one stays even at zero, as does a free one
    // with no limit.
    if (item.priceData.free && item.constraints.purchasesLeft && *item.constraints.purchasesLeft < 1) continue;
    const ShopTileBuilder* build = prefabs ? prefabs->FindPrefab(item.meta.prefabId) : nullptr;
    if (!build) {
      Log::Info(Logs::UI, "shop: offer '{}' left out, no tile '{}'", item.id, item.meta.prefabId);
      continue;
    }
    // The tile is made first, in the block, so that its template says whether it fills a row.
    auto tileNode = (*build)(parent);
    auto tile = tileNode.Obj()->Get<UIShopItem>();
    if (!tile) {
      Object::Destroy(tileNode.Obj());
      continue;
    }
    // Skipped offers do not advance `column`, so they leave no gap.
    if (column == 0 || !row) {
      row = rowPrefab ? rowPrefab(parent, tile->FullWidth()) : Ref<UIShopRowContainer>();
      if (!row) {
        Object::Destroy(tileNode.Obj());
        continue;
      }
      // Marks the row as full: the step below turns 3 into 0, and the next tile opens a new row.
      if (tile->FullWidth()) column = COLUMNS;
    }
    tileNode.Obj()->SetParent(row->Content() ? row->Content() : row->OwnerRef(), false);
    tile->Initialize(item);
    tileNode.Obj()->SetActive(true);
    if (autosizeGroup && tile->TitleLabel())
      if (auto text = tile->TitleLabel()->Owner().Get<ui::Text>()) autosizeGroup->AddTarget(text);
    shopItems.push_back(tile);
    column = column + 1 >= COLUMNS ? 0 : column + 1;
  }
}

// A block without tiles is hidden too.
void UIShopBlock::Refresh() {
  for (auto& tile : shopItems)
    if (tile && tile->Owner().ActiveInHierarchy()) return;
  Owner().SetActive(false);
}

}  // namespace dravik
