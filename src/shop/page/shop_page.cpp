#include "shop/page/shop_page.h"

namespace dravik {

void ShopPage::RefreshItems() {}

}  // namespace dravik
