/*
 * Picks the glyph for a stat and builds picture addresses from the enums' text in lower case, so
 * renaming an enum's text also changes the address that is asked for.
 */
#include "garage/upgrade/upgrade_icons.h"

#include <algorithm>

#include "data/enums/enum_text.h"

namespace dravik::upgrade {
namespace {

std::string Lower(std::string_view text) {
  std::string s(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

theme::Icon StatIcon(StatId stat) {
  switch (stat) {
    case StatId::Engine: return theme::Icon::Bolt;
    case StatId::Nitro: return theme::Icon::Fuel;
    case StatId::Handling: return theme::Icon::Settings;
    case StatId::Traction: return theme::Icon::Car;
    default: return theme::Icon::Star;
  }
}

std::string TuningIconAddress(Rarity rarity, StatId stat) {
  return "ui/tuning/" + Lower(json::EnumToString(rarity)) + "_" + Lower(json::EnumToString(stat));
}

std::string StatSchematicAddress(StatId stat) { return "ui/upgrade/schematic_" + Lower(json::EnumToString(stat)); }

}  // namespace dravik::upgrade
