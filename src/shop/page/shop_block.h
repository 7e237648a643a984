// One block of a shop tab: its title (coloured from the shop image table), the daily deal's countdown
// in its header, and its offers as tiles three to a row. A tile is made from the template its offer
// names; an offer whose template is unknown is left out.
#pragma once

#include <string>
#include <vector>

#include "data/shop/shop_content.h"
#include "engine/ui/node.h"
#include "frontend/widgets/counters/timer_view.h"
#include "shop/tiles/shop_item.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/ui/text_autosize_group.h"

namespace dravik {

// One row of tiles; `content` is their parent.
class UIShopRowContainer : public Component {
 public:
  Ref<Object> content;
  Ref<Object> Content() const { return content; }
};

class UIShopBlock : public Component {
 public:
  static constexpr int COLUMNS = 3;

  // Builds one row under the block and returns it; a full-width row holds one tile alone.
  using RowTemplate = std::function<Ref<UIShopRowContainer>(ui::Node block, bool fullWidth)>;

  Ref<TextLocalized> titleLabel;
  Ref<TextAutosizeGroup> autosizeGroup;
  Ref<TimerView> timerView;
  Ref<Object> rowParent;  // where rows go; the block's own object when unset
  RowTemplate rowPrefab;

  const std::string& BlockId() const { return blockId; }
  const std::vector<Ref<UIShopItem>>& ShopItems() const { return shopItems; }
  // The rows made by the last Populate, in order.
  std::vector<Ref<UIShopRowContainer>> Rows() const;

  void Initialize(const DataShopBlock& block);
  void InitializeHeader(const DataShopBlock& block);
  void Populate(const DataShopBlock& block);
  // Hides the block once none of its tiles is shown.
  void Refresh();

 private:
  std::string blockId;
  std::vector<Ref<UIShopItem>> shopItems;
};

}  // namespace dravik
