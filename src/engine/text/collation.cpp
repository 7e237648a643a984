/*
 * Orders two UTF-8 strings with ICU's root-locale collator, built once per thread on first use,
 * and falls back to byte order when ICU gives no collator or reports an error.
 */
#include "engine/text/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

#include "engine/core/log.h"

namespace dravik::text {
namespace {
// A collator is not safe to share between threads: each thread gets its own.
icu::Collator* RootCollator() {
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
      Log::Warning("Text", "no collator ({}); texts sort by bytes", u_errorName(status));
      // The null pointer stays for the life of the thread, so creation is not tried again and the
      // warning comes once per thread.
      c.reset();
    }
    return c;
  }();
  return collator.get();
}
}  // namespace

int Collate(std::string_view a, std::string_view b) {
  if (icu::Collator* c = RootCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
  }
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

}  // namespace dravik::text
