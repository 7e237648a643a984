// Arbitrary bytes as a CSV text: a text table or one of the definition databases (the first byte picks
// which record the rows are read as). Reading never crashes or hangs, a refusal always says why, and
// a table that reads gives every row its source line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/csv.h"
#include "toolbox/definitions/databases.h"
#include "toolbox/definitions/definition_table.h"

namespace {

template <class R>
void ReadAs(std::string_view text) {
  auto records = dravik::definitions::ReadTable<R>("fuzz.csv", text);
  if (!records && records.Error().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto rows = ParseCsv(text);
  if (!rows && rows.Error().empty()) std::abort();
  auto raw = definitions::ReadRawTable("fuzz.csv", text);
  if (!raw && raw.Error().empty()) std::abort();
  if (raw && raw->rows.size() != raw->lines.size()) std::abort();

  switch (data[0] % 9) {
    case 0: ReadAs<DatabaseNPC>(text); break;
    case 1: ReadAs<ImageRow>(text); break;
    case 2: ReadAs<ClothingVisual>(text); break;
    case 3: ReadAs<LootboxVisualDefinition>(text); break;
    case 4: ReadAs<PurchasesImage>(text); break;
    case 5: ReadAs<ProfileSprite>(text); break;
    case 6: ReadAs<ProfileColor>(text); break;
    case 7: ReadAs<LocaleIcon>(text); break;
    default: ReadAs<NotificationMessage>(text); break;
  }
  return 0;
}
