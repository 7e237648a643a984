// The game's fixed colours, by meaning. Rarity colours take the rarity's name ("Uncommon", "Rare", "Epic").
#pragma once

#include <string_view>

#include "engine/core/color.h"

namespace dravik::Colors {

// NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
inline constexpr Color yellow = Color::Rgb(0xffcc00);
inline constexpr Color orange = Color::Rgb(0xff7000);
inline constexpr Color clothing = Color::Rgb(0x389aff);
inline constexpr Color mentor = Color::Rgb(0xffef36);
inline constexpr Color token_garage = Color::Rgb(0xcbeaff);
inline constexpr Color manufacturer = Color::Rgb(0xc56b00);
inline constexpr Color mentor_level_unlocked = Color::Rgb(0xc56b00);
inline constexpr Color mentor_level_locked = Color::Rgb(0x6c6c6c);
inline constexpr Color mentor_level_locked_text = Color::Rgb(0x929292);
inline constexpr Color mentor_level_up = Color::Rgb(0x00c534);
inline constexpr Color print_uncommon = Color::Rgb(0x00bbff);
inline constexpr Color print_rare = Color::Rgb(0xad48fa);
inline constexpr Color print_epic = Color::Rgb(0xff7000);
inline constexpr Color token_uncommon = Color::Rgb(0x00bbff);
inline constexpr Color token_rare = Color::Rgb(0xad48fa);
inline constexpr Color token_epic = Color::Rgb(0xff7000);
inline constexpr Color chat_other = Color::Rgb(0x000000);
inline constexpr Color chat_user = Color::Rgb(0xff7000);
inline constexpr Color member_admin = Color::Rgb(0xec1616);
inline constexpr Color member_leader = Color::Rgb(0x0ac876);
inline constexpr Color member_online = Color::Rgb(0x00ec21);
// NOLINTEND(readability-identifier-naming)

// Cars and blueprints: Epic orange, Rare purple, any other blue.
Color BluePrintColor(std::string_view rarity);
// Import parts: Uncommon blue, Rare purple, Epic orange, any other white.
Color ImportPartColor(std::string_view rarity);
// Mastery levels 0..4 (none, bronze, silver, gold, diamond); white otherwise.
Color MasteryColor(int level);
// Random resources by type name: ImportPart and Blueprint purple, MentorToken the mentor colour, else black.
Color RandomResourceColor(std::string_view type);

}  // namespace dravik::Colors
