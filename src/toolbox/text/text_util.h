// Small text helpers: rich-text colour tags, Roman numerals, short numbers and placements.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "toolbox/localization/text_localized.h"

namespace dravik::TextUtil {

// "<color=#RRGGBBAA>", upper-case hex.
std::string ColorToRichTextTag(Color color);
inline std::string GetColorClosingTag() { return "</color>"; }
// Each <a>..</a> accent span becomes a colour span; an unclosed span is coloured to the end.
std::string ColorAccentTags(std::string_view text, Color color);
// A piece of a text with <a href="url">label</a> links: plain text, or a link's label and its url.
struct BBCodeItem {
  std::string text;
  std::optional<std::string> url;  // set for a link
  bool IsLink() const { return url.has_value(); }
};
// Splits a text into plain and link items, in order; none on malformed link markup (an unclosed tag
// or quote, a link inside a link, a stray "</a>").
std::optional<std::vector<BBCodeItem>> FindBBCodeLinks(std::string_view text);
// The text with the plain parts in textColor and each link label in linkColor inside a link tag whose id
// linkId gives (quotes and angle brackets dropped from it); none on malformed markup.
std::optional<std::string> ColorBBCodeLinks(std::string_view text, Color textColor, Color linkColor,
                                            const std::function<std::string(const BBCodeItem&)>& linkId);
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
