// The main tab "SHOP": a row of tabs, each a scrolling list of blocks, each block a titled grid of offer
// tiles three to a row, rebuilt whenever the shop data changes.
#pragma once

#include "frontend/tabs/main_view_page.h"

namespace dravik {

class ShopPage : public MainViewPage {
 public:
  // Shows the loading layout and rebuilds the tabs once the purchases manager is ready.
  void RefreshItems();
};

}  // namespace dravik
