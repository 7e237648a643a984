// Requests of the shop and fuel.
#pragma once

#include <string>

#include "data/api/wire.h"

namespace dravik::request {

// The groups are query values, so QueryFromTree escapes them: "a b" travels as "a%20b".
struct ShopData {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string playerJourneyGroup;
  std::string specialOfferGroup;

  // The order of these calls is the order of the names in the query, so swapping them changes the
  // text that gets signed.
  void Describe(json::Fields& f) {
    f("playerJourneyGroup", playerJourneyGroup)("specialOfferGroup", specialOfferGroup);
  }
};

struct ShopRefresh {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string sectionId;

  void Describe(json::Fields& f) { f("sectionId", sectionId); }
};

// A soft-currency shop item.
struct ShopPurchase {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string itemId;

  void Describe(json::Fields& f) { f("itemId", itemId); }
};

struct FuelPurchase {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string carId;
  // Travels as JSON true or false, not in the query's True or False spelling.
  bool watchAd = false;

  void Describe(json::Fields& f) { f("carId", carId)("watchAd", watchAd); }
};

}  // namespace dravik::request
