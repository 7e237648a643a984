#include "shop/purchases/purchases_manager.h"

namespace dravik {

void PurchasesManager::Refresh() {}

void PurchasesManager::BuyItem(const DataPurchasesItem& /*shopItem*/, const std::string& /*priceString*/,
                               std::function<void(bool)> /*onResult*/) {}

}  // namespace dravik
