/*
 * Gives the garage's screens guarded access to shared managers. The lookups return null or an
 * empty optional while their manager or its data is absent, so callers test the result instead of
 * the manager.
 */
#include "garage/garage/garage_support.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "toolbox/text/colors.h"

namespace dravik::garage {

const StaticDataBlob* StaticBlob() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  // Points into the login manager's own data rather than at a copy, so callers here fetch it at
  // each use and don't store it.
  return data.Initialized() ? &data.Blob() : nullptr;
}

const std::vector<DataMentor>* Mentors() {
  auto* blob = StaticBlob();
  return blob ? &blob->MentorData() : nullptr;
}

Color RarityColor(Rarity rarity) { return Colors::BluePrintColor(RarityName(rarity)); }

std::string TierLetter(CarTier tier) { return tier == CarTier::Undefined ? std::string() : EnumText(tier); }

std::optional<int64_t> ServerNow() {
  if (!ConnectionManager::HasInstance()) return std::nullopt;
  return ConnectionManager::Instance()->ServerBackedTimestamp();
}

void ShowTooltip(const std::string& key) { TooltipManager::Show(std::nullopt, key, {}); }

void OpenCarUpgrade(const std::string& carId) {
  // An empty id is dropped, so the upgrade page is not pushed without a car to show.
  if (!PageManager::HasInstance() || carId.empty()) return;
  PageManager::Require().Push(PageIds::Overlay::CAR_UPGRADE, carId);
}

}  // namespace dravik::garage
