/*
 * Turns UTF-8 text into a flat list of styled characters in one pass from left to right. The loop
 * in ParseRichText cuts out what stands between the angle brackets and offers it to the parser,
 * which either changes its open styles or refuses, and then the bracket goes in as ordinary text.
 * Each character added takes a snapshot of the styles open at that moment, so a tag affects what
 * follows it and an unclosed one lasts to the end of the text.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/text/utf8.h"

namespace dravik::text {
namespace {

// Counts both brackets, so a tag's body can hold at most 126 bytes; a '<' with no '>' within that
// reach is plain text.
constexpr size_t MAX_TAG_LENGTH = 128;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  return s;
}

// The number must fill the whole string: "12px" and an empty value both give nullopt.
std::optional<float> ParseNumber(std::string_view s) {
  float value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Colours, sizes and links each have their own stack, and bold and italic are depth counts, so
// tags may overlap: opening b, then i, then closing b leaves italic in force.
class Parser {
 public:
  Parser(const RichDefaults& defaults) : defaults(defaults) {}

  // Applies the tag between '<' and '>' if it is one we know; false shows it literally.
  bool Apply(std::string_view body) {
    if (body.empty()) return false;
    const bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    const size_t equals = body.find('=');
    const std::string name = Lower(body.substr(0, equals));  // "< b >" is text, not a tag
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Trim(body.substr(equals + 1));
    const bool hasValue = equals != std::string_view::npos;
    if (closing) {
      // A known closing tag with nothing open is dropped; an unknown one is text.
      if (hasValue) return false;
      if (name == "color") return Pop(colors), true;
      if (name == "b") return bold = std::max(0, bold - 1), true;
      if (name == "i") return italic = std::max(0, italic - 1), true;
      if (name == "size") return Pop(sizes), true;
      if (name == "link") return Pop(links), true;
      return false;
    }
    if (name == "b" && !hasValue) return ++bold, true;
    if (name == "i" && !hasValue) return ++italic, true;
    if (name == "color" && hasValue) {
      auto color = Color::Parse(value);
      if (!color) return false;
      colors.push_back(*color);
      return true;
    }
    if (name == "size" && hasValue) {
      const bool percent = !value.empty() && value.back() == '%';
      auto number = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
      if (!number || *number <= 0 || *number > 1000) return false;
      // A percentage applies to the size in force here, not to the default: 150% at 36 gives 54,
      // and 50% inside that gives 27.
      sizes.push_back(percent ? Size() * *number / 100 : *number);
      return true;
    }
    if (name == "sprite" && hasValue) {
      auto index = ParseInt(value);
      if (!index) return false;
      // An index outside the sheet (-1 is the usual "none") draws nothing and takes no space.
      if (*index >= 0 && *index < defaults.spriteCount) {
        RichChar c = Current(OBJECT_REPLACEMENT);
        c.sprite = *index;
        out.chars.push_back(c);
      }
      return true;
    }
    if (name == "link" && hasValue) {
      // Each opening tag adds an entry, even for a repeated id. The stack holds its index, which
      // stays right as the list grows.
      out.links.emplace_back(value);
      links.push_back(static_cast<int>(out.links.size()) - 1);
      return true;
    }
    return false;
  }

  void Add(char32_t cp) {
    if (cp == 0x2028 || cp == 0x2029) cp = '\n';
    if ((cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp < 0xA0)) return;
    out.chars.push_back(Current(cp));
  }

  RichText Finish() { return std::move(out); }

 private:
  template <class T>
  static void Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
  }
  float Size() const { return sizes.empty() ? defaults.size : sizes.back(); }
  RichChar Current(char32_t cp) const {
    RichChar c;
    c.cp = cp;
    c.color = colors.empty() ? defaults.color : colors.back();
    // A bold default holds throughout, as closing tags lower the count but cannot reach the
    // default.
    c.bold = defaults.bold || bold > 0;
    c.italic = defaults.italic || italic > 0;
    c.size = Size();
    c.link = links.empty() ? -1 : links.back();
    return c;
  }

  const RichDefaults& defaults;
  RichText out;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<int> links;
  int bold = 0;
  int italic = 0;
};

}  // namespace

RichText ParseRichText(std::string_view utf8, const RichDefaults& defaults, bool markup) {
  Parser parser(defaults);
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (utf8[pos] == '\r') {
      // "\r\n" and a lone '\r' are one line break.
      parser.Add('\n');
      pos += (pos + 1 < utf8.size() && utf8[pos + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (markup && utf8[pos] == '<') {
      const size_t limit = std::min(utf8.size(), pos + MAX_TAG_LENGTH);
      size_t end = pos + 1;
      while (end < limit && utf8[end] != '>' && utf8[end] != '<' && utf8[end] != '\n') ++end;
      // Apply changes nothing when it returns false, so the '<' can simply be added below and the
      // rest read again as text. The scan also stops at a second '<', so in "a < " followed by a
      // real tag the first bracket is text and the tag still works.
      if (end < limit && utf8[end] == '>' && parser.Apply(utf8.substr(pos + 1, end - pos - 1))) {
        pos = end + 1;
        continue;
      }
    }
    parser.Add(NextCodePoint(utf8, pos));
  }
  return parser.Finish();
}

}  // namespace dravik::text
