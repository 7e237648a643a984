// Settings shared by many screens: the default and first cars, skin colours, starting clothes, name
// lengths, the team multiplier advert and the out-of-fuel offer; and the player-icon catalogue.
#pragma once

#include <string>
#include <vector>

#include "data/common/color_data.h"

namespace dravik {

struct DataTeamMultiplyAd {
  float multiplier = 1;
  int32_t duration = 0;  // seconds

  void Describe(json::Fields& f) { f("multiplier", multiplier)("duration", duration); }
};

// The rewarded-advert offer of the out-of-fuel page: a full tank for `cost` of `priceType`, or
// `fuelPerAd` units for one watched advert.
struct DataAdData {
  std::string priceType = "HARD_CURRENCY";  // wire name of the ResourceType paid
  int32_t cost = 0;
  int32_t fuelPerAd = 1;

  void Describe(json::Fields& f) { f("priceType", priceType)("cost", cost)("fuelPerAd", fuelPerAd); }
};

struct DataSharedConfig {
  std::string defaultCar;  // the car used when the player has none selected
  std::vector<std::string> skinColors;           // RRGGBB, no '#'
  std::vector<std::string> initialClothingSets;  // clothing set ids
  std::vector<std::string> ftueCarSelection;     // the two cars offered as the first car
  std::string ftueOffer;                         // shop item id of the first-time special offer
  int32_t maxPlayerNameLength = 0;
  int32_t maxTeamNameLength = 0;
  int32_t maxTeamDescriptionLength = 0;
  DataTeamMultiplyAd teamMultiplyAd;
  DataAdData adData;

  std::vector<Color> SkinColors() const {
    std::vector<Color> colors;
    colors.reserve(skinColors.size());
    for (auto& c : skinColors) colors.push_back(ColorFromString(c));
    return colors;
  }

  void Describe(json::Fields& f) {
    f("defaultCar", defaultCar)("skinColors", skinColors)("initialClothingSets", initialClothingSets)(
        "ftueCarSelection", ftueCarSelection)("ftueOffer", ftueOffer, json::Presence::Optional)(
        "maxPlayerNameLength", maxPlayerNameLength)("maxTeamNameLength", maxTeamNameLength)(
        "maxTeamDescriptionLength", maxTeamDescriptionLength)("teamMultiplyAd", teamMultiplyAd,
                                                              json::Presence::Optional)(
        "adData", adData, json::Presence::Optional);
  }
};

// The player icons: every one, and those a new player may be given.
struct DataBoardCustomization {
  std::vector<std::string> icons;
  std::vector<std::string> initialIcons;

  void Describe(json::Fields& f) { f("icons", icons)("initialIcons", initialIcons); }
};

// An analytics event forwarded to the attribution service under its token.
struct DataAttributionEventToken {
  std::string id;     // analytics event name
  std::string token;  // attribution event token

  void Describe(json::Fields& f) { f("id", id)("token", token); }
};

}  // namespace dravik
