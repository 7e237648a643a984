/*
 * Fills one UIBank with the pictures, sprite sheets and colours that the menus look up by id.
 * Several ids may share one picture, and related ids are assembled in loops from rarity, stat,
 * rung or badge names, so those parts must match the ids that screens ask for exactly.
 * BuildMainMenu calls this before it makes the pages, so the bank is already filled when they are
 * created.
 */
#include "app/menus/interface_bank.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "frontend/buttons/ui_bank.h"
#include "toolbox/text/colors.h"

namespace dravik::menus {

void BuildInterfaceBank() {
  auto bank = Object::Create("UIBank")->Add<UIBank>();
  // Registers one picture under every id in the list; sheets may be left out, as all the calls
  // below do.
  auto icon = [&](const std::string& address, std::vector<std::string> ids, std::vector<std::string> sheets = {}) {
    bank->LoadSprite(address, std::move(ids), std::move(sheets));
  };
  icon("ui/icons/coin", {"REWARD_ICON_SOFT_CURRENCY", "ICON_SOFT_CURRENCY", "TYPE_ICON_SOFT_CURRENCY"});
  icon("ui/icons/gem", {"REWARD_ICON_HARD_CURRENCY", "ICON_HARD_CURRENCY", "TYPE_ICON_HARD_CURRENCY"});
  icon("ui/rewards/store_token", {"REWARD_ICON_STORE_TOKEN", "ICON_STORE_TOKEN"});
  icon("ui/rewards/blueprint", {"REWARD_ICON_BLUEPRINT", "TYPE_ICON_BLUEPRINT"});
  icon("ui/rewards/mentor_token", {"REWARD_ICON_MENTOR_TOKEN", "TYPE_ICON_MENTOR_TOKEN"});
  icon("ui/rewards/clothing", {"REWARD_ICON_CLOTHING"});
  icon("ui/rewards/customization", {"REWARD_ICON_CUSTOMIZATION"});
  icon("ui/rewards/player_icon", {"REWARD_ICON_PLAYER_ICON"});
  icon("ui/rewards/player_badge", {"REWARD_ICON_PLAYER_BADGE"});
  icon("ui/rewards/season_point", {"REWARD_ICON_SEASON_POINT"});
  icon("ui/rewards/victory_point", {"REWARD_ICON_VICTORY_POINT"});
  icon("ui/rewards/event_point", {"REWARD_ICON_EVENT_POINT"});
  icon("ui/rewards/event_lottery", {"REWARD_ICON_EVENT_LOTTERY"});
  icon("ui/rewards/reputation", {"REWARD_ICON_REPUTATION"});
  icon("ui/rewards/garage_token", {"REWARD_ICON_GARAGE_TOKEN"});
  icon("ui/rewards/ticket", {"REWARD_ICON_TICKET"});
  // The closed and the open crate share one picture.
  icon("ui/rewards/lootbox", {"REWARD_ICON_LOOTBOX_CLOSED", "REWARD_ICON_LOOTBOX_OPEN"});
  // Import parts: one gear for every rarity and stat; the cards tint it with the rarity's colour.
  std::vector<std::string> parts{"REWARD_ICON_IMPORT_PART"};
  // Three rarities by four stats, two ids each, give 24, such as REWARD_ICON_PART_RARE_NITRO; with
  // the general id above and the three IMPORT_PART_ALL ids below, 28 ids lead to one picture.
  for (auto rarity : {"UNCOMMON", "RARE", "EPIC"})
    for (auto stat : {"ENGINE", "NITRO", "HANDLING", "TRACTION"}) {
      parts.push_back(std::string("REWARD_ICON_PART_") + rarity + "_" + stat);
      parts.push_back(std::string("IMPORT_PART_SMALL_") + rarity + "_" + stat);
    }
  for (auto rarity : {"UNCOMMON", "RARE", "EPIC"}) parts.push_back(std::string("IMPORT_PART_ALL_") + rarity);
  icon("ui/rewards/import_part", parts);
  // A car's ranking badge by the rungs it has reached.
  for (int rung = 0; rung <= 4; ++rung)
    icon("ui/icons/car_rank_" + std::to_string(rung), {"CAR_RANK_" + std::to_string(rung)});
  // The mentors' level icons, by the level's icon id.
  for (auto id : {"mentor_1", "mentor_2", "mentor_3", "mentor_4", "mentor_5", "mentor_10"})
    icon(std::string("ui/icons/") + id, {id});
  // Team-season badges, small on rows and cards, big on the season's end.
  for (auto badge : {"BADGE_CHAMPION", "BADGE_TOP10", "BADGE_TOP50"}) {
    // Addresses are in lower case while ids keep their capitals: BADGE_TOP10 loads
    // ui/badges/badge_top10_small for the id BADGE_TOP10_SMALL.
    std::string lower = badge;
    // The cast to unsigned char comes first because tolower is undefined for negative values other
    // than EOF.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    icon("ui/badges/" + lower + "_small", {std::string(badge) + "_SMALL"});
    icon("ui/badges/" + lower + "_big", {std::string(badge) + "_BIG"});
  }
  // The turning icons that gained resources fly as.
  constexpr int SPIN_FRAMES = 8;
  // Sheet ids have no ICON part, which keeps them apart from the still pictures above. Each sheet
  // must hold SPIN_FRAMES frames.
  bank->LoadSheet("ui/sheets/coin", SPIN_FRAMES, {"REWARD_SOFT_CURRENCY"});
  bank->LoadSheet("ui/sheets/gem", SPIN_FRAMES, {"REWARD_HARD_CURRENCY"});
  bank->LoadSheet("ui/sheets/store_token", SPIN_FRAMES, {"REWARD_STORE_TOKEN"});
  bank->LoadSheet("ui/sheets/blueprint", SPIN_FRAMES, {"REWARD_BLUEPRINT"});
  bank->LoadSheet("ui/sheets/reputation", SPIN_FRAMES, {"REWARD_REPUTATION"});
  bank->LoadSheet("ui/sheets/garage_token", SPIN_FRAMES, {"REWARD_GARAGE_TOKEN"});

  // The assignment replaces the whole table, so colours added to the bank earlier would be lost. A
  // currency's key with REWARD_ and its bare key are separate entries: soft currency is bright
  // yellow as a reward but a deeper gold on a price button, while the store token has the same
  // colour under both.
  bank->colors = {
      {"REWARD_SOFT_CURRENCY", Color::Rgb(0xffd54a)}, {"REWARD_HARD_CURRENCY", Color::Rgb(0x5fe3a1)},
      {"REWARD_STORE_TOKEN", Color::Rgb(0x7fe8ff)},   {"STORE_TOKEN", Color::Rgb(0x7fe8ff)},
      // The price buttons of the purchase confirmation, by the price's currency.
      {"SOFT_CURRENCY", Color::Rgb(0xc98d12)},        {"HARD_CURRENCY", Color::Rgb(0x1f9e64)},
      {"REWARD_REPUTATION", Color::Rgb(0x9fd36a)},    {"REWARD_GARAGE_TOKEN", Colors::token_garage},
      {"REWARD_TICKET", Color::Rgb(0xf2c94c)},
  };
}

}  // namespace dravik::menus
