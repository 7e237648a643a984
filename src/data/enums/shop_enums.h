// Kinds of shop offer and of price.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A shop offer's kind; its member name is also the analytics source of a purchase.
enum class PurchaseItemType : int32_t {
  Undefined = 0,
  SpecialOffer = 1,
  DailyDeal = 2,
  FreeDailySponsorBox = 3,
  Generic = 5,
};

template <>
struct json::EnumStrings<PurchaseItemType> {
  static constexpr std::pair<PurchaseItemType, std::string_view> TABLE[] = {
      {PurchaseItemType::Undefined, "UNDEFINED"},
      {PurchaseItemType::SpecialOffer, "SPECIAL_OFFER"},
      {PurchaseItemType::DailyDeal, "DAILY_DEAL"},
      {PurchaseItemType::FreeDailySponsorBox, "FREE_DAILY_SPONSOR_BOX"},
      {PurchaseItemType::Generic, "GENERIC"},
  };
};

// How an offer is paid.
enum class PurchasePriceType : int32_t {
  Undefined = 0,
  GameCurrency = 2,
  Free = 3,
  Ad = 4,
};

template <>
struct json::EnumStrings<PurchasePriceType> {
  static constexpr std::pair<PurchasePriceType, std::string_view> TABLE[] = {
      {PurchasePriceType::Undefined, "UNDEFINED"},
      {PurchasePriceType::GameCurrency, "GAME_CURRENCY"},
      {PurchasePriceType::Free, "FREE"},
      {PurchasePriceType::Ad, "AD"},
  };
};

}  // namespace dravik
