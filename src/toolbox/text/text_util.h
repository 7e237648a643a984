// Small text helpers: rich-text colour tags, Roman numerals, short numbers and placements.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "toolbox/localization/text_localized.h"

namespace dravik::TextUtil {

// "<color=#RRGGBBAA>", upper-case hex.
std::string ColorToRichTextTag(Color color);
inline std::string GetColorClosingTag() { return "</color>"; }
// Each <a>..</a> accent span becomes a colour span; an unclosed span is coloured to the end.
std::string ColorAccentTags(std::string_view text, Color color);
// "I" to "XX" for 1 to 20, "-" otherwise.
std::string NumberToRomanNumber(int n);
// Below 1000 as it is; above, by the largest unit reached with one decimal when it is not 0: "12.5K", "3M".
std::string AbbreviateNumber(float number);
// The ordinal suffix key of a placement: "PLACEMENT_SUFFIX_1" .. "_4" (last digit capped at 4; 0 and
// 11 to 13 give 4).
std::string PlacementSuffixKey(int placement);
// Shows the suffix key alone, or the format key with the placement and its suffix.
void SetLocalizedPlacement(TextLocalized& label, int placement, bool suffixOnly, std::string format);

}  // namespace dravik::TextUtil
