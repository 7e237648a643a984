// Reading UTF-8 into code points. Invalid bytes never stop the reader: each becomes one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace dravik::text {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Reads the code point at text[pos] and moves pos past it (one byte for an invalid sequence).
char32_t NextCodePoint(std::string_view text, size_t& pos);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace dravik::text
