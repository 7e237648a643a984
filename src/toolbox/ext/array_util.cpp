#include "toolbox/ext/array_util.h"

namespace dravik::ArrayUtil {

namespace {
// Byte offsets of the first n UTF-8 characters' end, or npos when the text has no more than n.
size_t CharacterEnd(std::string_view text, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (count == n) return i;
    ++count;
  }
  return std::string_view::npos;
}
}  // namespace

std::string Ext_Shorten(std::string_view text, size_t maxLength) {
  if (CharacterEnd(text, maxLength) == std::string_view::npos) return std::string(text);
  size_t keep = maxLength >= 3 ? maxLength - 3 : 0;
  return std::string(text.substr(0, CharacterEnd(text, keep))) + "...";
}

void Ext_InitWithIntegers(std::vector<int>& list, int from, int to) {
  list.clear();
  for (long long i = from; i <= to; ++i) list.push_back(static_cast<int>(i));
}

std::vector<int> GetIntArray(int start, int end) {
  std::vector<int> out;
  Ext_InitWithIntegers(out, start, end);
  return out;
}

}  // namespace dravik::ArrayUtil
