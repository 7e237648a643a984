/*
 * Puts a newer block or tab into held shop content by id, keeping its position, and appends it
 * when the id is new.
 */
#include "data/api/answers/shop.h"

namespace dravik::answer {

void DataShopContent::ReplaceBlock(const DataShopBlock& block) {
  for (auto& b : blocks)
    if (b.id == block.id) {
      b = block;
      return;
    }
  blocks.push_back(block);
}

void DataShopContent::ReplaceTab(const DataShopTab& tab) {
  for (auto& t : tabs)
    if (t.id == tab.id) {
      t = tab;
      return;
    }
  tabs.push_back(tab);
}

}  // namespace dravik::answer
