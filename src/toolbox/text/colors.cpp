/*
 * Maps rarity names, mastery levels and resource type names to fixed colours by exact comparison,
 * keeping no state. Unknown input is not an error, as each function ends in a fallback colour.
 */
#include "toolbox/text/colors.h"

namespace dravik::Colors {

Color BluePrintColor(std::string_view rarity) {
  // The comparison is case-sensitive, so "epic" falls through to blue here, while ImportPartColor
  // would give white for it.
  if (rarity == "Epic") return print_epic;
  if (rarity == "Rare") return print_rare;
  return print_uncommon;
}

Color ImportPartColor(std::string_view rarity) {
  if (rarity == "Uncommon") return print_uncommon;
  if (rarity == "Rare") return print_rare;
  if (rarity == "Epic") return print_epic;
  return Color::White();
}

Color MasteryColor(int level) {
  switch (level) {
    case 0: return Color::Rgb(0x8a8f98);  // none: a quiet grey
    case 1: return Color::Rgb(0xcd7f32);  // bronze
    case 2: return Color::Rgb(0xc0c6cf);  // silver
    case 3: return Color::Rgb(0xffc83d);  // gold
    case 4: return Color::Rgb(0x7fe8ff);  // diamond
    default: return Color::White();
  }
}

Color RandomResourceColor(std::string_view type) {
  if (type == "ImportPart" || type == "Blueprint") return print_rare;
  if (type == "MentorToken") return mentor;
  return Color::Black();
}

}  // namespace dravik::Colors
