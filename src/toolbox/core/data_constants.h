// Fixed names the game shares with the outside world.
#pragma once

#include <string_view>

namespace dravik::DataConstants {

inline constexpr std::string_view URL_SCHEME_DEEPLINK = "dlvelmoradravik";  // the game's deep links
inline constexpr std::string_view URL_SCHEME_VELMORA = "orvane";             // the brand owner's account login

}  // namespace dravik::DataConstants
