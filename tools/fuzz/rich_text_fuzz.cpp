// Arbitrary bytes as a text with markup, as a translation or a server message reaches the layout. The
// first byte sets the options. Reading never crashes or hangs; every link index is in range, every
// sprite is within the sheet, sizes stay finite and positive, and no control character but '\n' and
// '\t' survives.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/text/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  if (size == 0) return 0;
  text::RichDefaults defaults;
  defaults.spriteCount = data[0] & 0x0f;
  defaults.bold = (data[0] & 0x10) != 0;
  bool markup = (data[0] & 0x20) == 0;
  std::string_view utf8(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto rich = text::ParseRichText(utf8, defaults, markup);
  if (rich.chars.size() > utf8.size()) std::abort();  // never more characters than bytes
  for (auto& c : rich.chars) {
    if (c.link < -1 || c.link >= static_cast<int>(rich.links.size())) std::abort();
    if (c.sprite < -1 || c.sprite >= defaults.spriteCount) std::abort();
    if (!std::isfinite(c.size) || c.size <= 0) std::abort();
    if (c.cp < 0x20 && c.cp != '\n' && c.cp != '\t') std::abort();
    if (c.cp > 0x10FFFF) std::abort();
  }
  return 0;
}
