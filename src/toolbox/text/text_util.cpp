/*
 * Formats text for display: colour and link tags, Roman numerals, shortened numbers and placement
 * suffixes. The functions keep no state. Link text goes through FindBBCodeLinks, which splits it
 * into plain and link items or rejects it whole, and ColorBBCodeLinks then joins the items again
 * with tags, passing a rejection on to its caller.
 */
#include "toolbox/text/text_util.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

namespace dravik::TextUtil {

std::string ColorToRichTextTag(Color color) {
  auto rgba = color.ToRgba8();  // r in the lowest byte
  return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", rgba & 0xff, (rgba >> 8) & 0xff, (rgba >> 16) & 0xff,
                     (rgba >> 24) & 0xff);
}

std::string ColorAccentTags(std::string_view text, Color color) {
  std::string out;
  std::string open = ColorToRichTextTag(color);
  bool inside = false;
  for (size_t i = 0; i < text.size();) {
    // Tags count just where they fit the current state: an "<a>" inside an accent, or a "</a>"
    // outside one, is copied as ordinary text. An accent still open at the end is closed after the
    // loop.
    if (!inside && text.substr(i).starts_with("<a>")) {
      out += open;
      inside = true;
      i += 3;
    } else if (inside && text.substr(i).starts_with("</a>")) {
      out += GetColorClosingTag();
      inside = false;
      i += 4;
    } else {
      out += text[i++];
    }
  }
  if (inside) out += GetColorClosingTag();
  return out;
}

std::optional<std::vector<BBCodeItem>> FindBBCodeLinks(std::string_view text) {
  static constexpr std::string_view OPEN = "<a href=\"", CLOSE = "</a>";
  std::vector<BBCodeItem> items;
  std::string plain;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find(OPEN, i), stray = text.find(CLOSE, i);
    // npos is the largest size_t, so this one test catches a closing tag before the next link as
    // well as one with no link after it. If neither tag is found, both are npos and the rest is
    // plain text.
    if (stray < open) return std::nullopt;
    if (open == std::string_view::npos) {
      plain += text.substr(i);
      break;
    }
    plain += text.substr(i, open - i);
    size_t urlStart = open + OPEN.size();
    size_t quote = text.find('"', urlStart);
    // The address ends at the first quote, and ">" must follow directly, so a link with further
    // attributes rejects the whole text.
    if (quote == std::string_view::npos || quote + 1 >= text.size() || text[quote + 1] != '>') return std::nullopt;
    size_t labelStart = quote + 2;
    size_t end = text.find(CLOSE, labelStart);
    if (end == std::string_view::npos || text.substr(labelStart, end - labelStart).find("<a") != std::string_view::npos)
      return std::nullopt;
    // Pending plain text goes in ahead of the link to keep the reading order: "Go ", a link and
    // "!" become three items. Empty stretches add none.
    if (!plain.empty()) items.push_back({std::move(plain), std::nullopt});
    plain.clear();
    items.push_back({std::string(text.substr(labelStart, end - labelStart)),
                     std::string(text.substr(urlStart, quote - urlStart))});
    i = end + CLOSE.size();
  }
  if (!plain.empty()) items.push_back({std::move(plain), std::nullopt});
  return items;
}

std::optional<std::string> ColorBBCodeLinks(std::string_view text, Color textColor, Color linkColor,
                                            const std::function<std::string(const BBCodeItem&)>& linkId) {
  auto items = FindBBCodeLinks(text);
  if (!items) return std::nullopt;
  std::string out;
  for (auto& item : *items) {
    if (!item.IsLink()) {
      out += ColorToRichTextTag(textColor) + item.text + GetColorClosingTag();
      continue;
    }
    std::string id = linkId ? linkId(item) : item.url.value_or("");
    // These characters would end the quoted id or its tag early, so they are dropped from the id.
    std::erase_if(id, [](char c) { return c == '"' || c == '<' || c == '>'; });
    out += fmt::format("<link=\"{}\">{}{}{}</link>", id, ColorToRichTextTag(linkColor), item.text, GetColorClosingTag());
  }
  return out;
}

std::string NumberToRomanNumber(int n) {
  static constexpr std::array<const char*, 20> ROMAN = {"I",    "II",   "III",   "IV",  "V",  "VI",  "VII",
                                                        "VIII", "IX",   "X",     "XI",  "XII", "XIII", "XIV",
                                                        "XV",   "XVI",  "XVII",  "XVIII", "XIX", "XX"};
  if (n < 1 || n > 20) return "-";
  return ROMAN[static_cast<size_t>(n - 1)];
}

std::string AbbreviateNumber(float number) {
  struct Unit {
    double size;
    const char* suffix;
  };
  static constexpr std::array<Unit, 3> UNITS = {{{1e9, "B"}, {1e6, "M"}, {1e3, "K"}}};
  // Negative numbers also leave here, so they are never abbreviated.
  if (number < 1000) return fmt::format("{:g}", number);
  // Units run from largest to smallest, so the first one that fits is the right one: 2500000 stops
  // at M and never reaches K.
  for (auto& unit : UNITS) {
    if (number < unit.size) continue;
    double scaled = number / unit.size;
    double whole = std::floor(scaled);
    // 1250 gives 1.25, and the 2.5 tenths round to 2, so the result is "1.2K". 1999 would round to
    // 10 tenths and is held at "1.9K", while 1040 rounds to 0 tenths and prints "1K".
    int tenth = static_cast<int>(std::nearbyint((scaled - whole) * 10));  // half to even
    if (tenth >= 10) tenth = 9;  // never round up into the next whole number
    if (tenth == 0) return fmt::format("{}{}", static_cast<int64_t>(whole), unit.suffix);
    return fmt::format("{}.{}{}", static_cast<int64_t>(whole), tenth, unit.suffix);
  }
  return fmt::format("{:g}", number);
}

std::string PlacementSuffixKey(int placement) {
  int last = std::abs(placement) % 10;
  int teen = std::abs(placement) % 100;
  // 1, 2 and 3 have their own suffixes and the rest share 4. So 21 gives 1, while 12 and 113 give
  // 4 because of the teen test, and 10 gives 4 because its last digit is 0.
  int n = (last == 0 || (teen >= 11 && teen <= 13)) ? 4 : std::min(last, 4);
  return fmt::format("PLACEMENT_SUFFIX_{}", n);
}

void SetLocalizedPlacement(TextLocalized& label, int placement, bool suffixOnly, std::string format) {
  // With suffixOnly the format is ignored; otherwise its first argument is the number and its
  // second the suffix key.
  if (suffixOnly)
    label.SetTag(PlacementSuffixKey(placement));
  else
    label.SetFormat(std::move(format), {std::to_string(placement), PlacementSuffixKey(placement)});
}

}  // namespace dravik::TextUtil
