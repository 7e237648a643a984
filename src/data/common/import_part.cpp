/*
 * Builds and compares import-part records through their parsed enumerations, and looks up
 * installed counts.
 */
#include "data/common/import_part.h"

namespace dravik {

DataImportPart DataImportPart::Refresh_Create(Rarity rarity, CarTier tier, StatId stat, int32_t partsCount) {
  return {EnumText(rarity), EnumText(tier), EnumText(stat), partsCount};
}

bool DataImportPart::IsMatch(const DataImportPart& other) const {
  return GetRarity() == other.GetRarity() && GetTier() == other.GetTier() && GetStatId() == other.GetStatId();
}

// The first entry of that rarity decides; 0 when there is none.
int32_t DataImportPartState::GetImportPartsCount(Rarity rarity) const {
  for (auto& p : parts)
    if (p.id == rarity) return p.value;
  return 0;
}

}  // namespace dravik
