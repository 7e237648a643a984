/*
 * Scans the text byte by byte and stops at the first one outside the set, so "SHOP_1" passes and
 * "Shop" fails at 'h'.
 */
#include "toolbox/ext/string_extension.h"

namespace dravik::StringExtension {

bool Ext_IsUpperCase(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!ok) return false;
  }
  return true;
}

}  // namespace dravik::StringExtension
