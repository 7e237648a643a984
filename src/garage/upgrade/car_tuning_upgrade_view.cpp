/*
 * Runs the page where tuning parts are bought and installed into a car's stats. Opening it makes
 * one purchase button and one count of held parts per rarity, gives them the first tab's stat and
 * then the identity. They copy the part counts of all listed stats, so a tab change can redraw
 * them without a new lookup, and refresh handlers renew the copies. A purchase updates the
 * button's own garage state with the part's points and defers an install request carrying the
 * counts as they will be afterwards.
 */
#include "garage/upgrade/car_tuning_upgrade_view.h"

#include "data/api/requests/car.h"
#include "data/enums/enum_text.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/upgrade_box.h"
#include "garage/upgrade/upgrade_data.h"
#include "garage/upgrade/upgrade_icons.h"
#include "online/connection_manager.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

// Open walks this list twice, so a rarity added here gets both a purchase button and a count, in
// this order.
constexpr Rarity RARITIES[] = {Rarity::Uncommon, Rarity::Rare, Rarity::Epic};
// Available parts are looked up only for these stats. A stat left out reads as 0 available, which
// keeps its purchase buttons inactive.
constexpr StatId STATS[] = {StatId::Engine, StatId::Nitro, StatId::Handling, StatId::Traction};

}  // namespace

// --- A purchase button ---

void TuningPurchaseButton::InitializeButton(Rarity r, const DataCarConfig& car) {
  // Sets what does not depend on the player: rarity, car and colour. The counts and the price wait
  // for AssignData, which needs the rarity and car stored here.
  rarity = r;
  carData = car;
  Color colour = Colors::ImportPartColor(RarityName(rarity));
  if (tierText) tierText->SetColor(colour);
  for (auto& image : coloredImages)
    if (image) image->SetColor(colour);
  if (auto data = Owner().GetInChildren<UIButtonData>()) data->Initialize(std::string(json::EnumToString(rarity)));
  if (levelupAnimator) levelupAnimator->Stop();
  // Refreshes count only once the button has its first data.
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) {
                                                            if (id && isInitialized) AssignData(*id);
                                                          }));
}

void TuningPurchaseButton::AssignData(const PlayerIdentity& identity) {
  isInitialized = true;
  if (tierText) tierText->SetText(EnumText(carData.GetTier()));
  DataCarState state = identity.GetCarStateOrDummy(carData);
  // The identity's garage state replaces the button's prediction at each refresh, so the next
  // purchase builds on what the identity then holds.
  garageState = identity.garageState;
  availableSoftCurrency = identity.GetResourceCount(ResourceType::SoftCurrency);
  // The clear is needed because emplace leaves an existing key alone; without it the installed
  // counts of an earlier identity would survive the refresh.
  installedImportParts.clear();
  for (auto& entry : state.installedImportParts)
    installedImportParts.emplace(entry.ID(), entry.GetImportPartsCount(rarity));  // a stat listed twice keeps its first
  availableImportParts.clear();
  for (StatId stat : STATS)
    availableImportParts[stat] = identity.GetAvailableImportPartsCount(rarity, carData.GetTier(), stat);
  UpdateData();
}

void TuningPurchaseButton::SetStat(StatId stat) {
  // Only the stat and its icon change here. The numbers follow in UpdateData, which OnTabChanged
  // calls next and which Open reaches through AssignData.
  statId = stat;
  if (rarityImage) rarityImage->InitializeAddressable(upgrade::TuningIconAddress(rarity, stat));
}

void TuningPurchaseButton::UpdateData() {
  const DataCarStat& stat = carData.stats.GetCarStat(statId);
  installCapacity = stat.GetImportPartCapacity(rarity);
  price = stat.GetImportPartPrice(rarity);
  if (priceText) priceText->SetText(std::to_string(price));
  if (upgradeAmountText)
    upgradeAmountText->SetText("+" + std::to_string(DataCarStats::MultiplyByDisplayValue(stat.GetImportPartUpgradeValue(rarity))));
  // A stat the car has no entry for counts as 0 installed.
  auto installed = installedImportParts.contains(statId) ? installedImportParts.at(statId) : 0;
  if (installedText) installedText->SetText(fmt::format("{}/{}", installed, installCapacity));
  availableParts = availableImportParts.contains(statId) ? availableImportParts.at(statId) : 0;
  // Currency, a free slot and a part in stock are all required. With a price of 500, a balance of
  // 500, 2 of 3 installed and 1 available the button is active; at 3 of 3 it is not, whatever the
  // balance.
  buyable = availableSoftCurrency >= price && installed < installCapacity && availableParts > 0;
  if (canvasGroup) canvasGroup->alpha = buyable ? 1 : 0.5f;
  if (button) button->SetInteractable(buyable);
  if (arrowAnimation) arrowAnimation->SetActive(buyable);
  if (highlightAnim) highlightAnim->SetActive(buyable);
}

void TuningPurchaseButton::OnClick_Purchase() {
  // Parts go only into a car the player owns.
  if (!buyable || !upgrade::Owns(carData.id)) return;
  // Both counts describe the state after the purchase: with 2 installed and 4 available, the
  // request carries 3 and 3.
  int32_t installed = installedImportParts.contains(statId) ? installedImportParts.at(statId) + 1 : 1;
  int32_t available = availableImportParts.contains(statId) ? availableImportParts.at(statId) - 1 : -1;
  auto part = DataImportPart::Refresh_Create(rarity, carData.GetTier(), statId, installed);
  auto* points = upgrade::GaragePoints(carData.id);
  // Points are looked up by car and then by rarity. If either is absent, the purchase ends before
  // the garage state changes.
  auto* partPoints = points ? points->GetImportPartsForRarity(rarity) : nullptr;
  if (!partPoints) return;
  garageState.UpdateState(upgrade::Blob()->garage, partPoints->points);
  // The gain is copied at the click, so the animation shows that text whatever the label holds
  // once the request has been deferred.
  std::string gain = upgradeAmountText ? upgradeAmountText->GetText() : std::string();
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  manager->DeferWebRequest(request::CarModifications::Install(request::TuningPurchase::Create(carData.id, part),
                                                              ResourceType::SoftCurrency, price, available, installed,
                                                              garageState),
                           ItemSource::Tuning);
  if (levelupAnimator) levelupAnimator->Play(gain);
}

// --- A count of held parts ---

void TuningPartDetails::InitializeDetails(Rarity r, const DataCarConfig& car) {
  rarity = r;
  carData = car;
  Color colour = Colors::ImportPartColor(RarityName(rarity));
  if (rarityText) {
    rarityText->SetKey(LocalizationHelper::FindRarityTag(RarityName(rarity)));
    rarityText->SetColor(colour);
  }
  if (tierText) {
    tierText->SetText(EnumText(carData.GetTier()));
    tierText->SetColor(colour);
  }
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) {
                                                            if (id && isInitialized) AssignData(*id);
                                                          }));
}

void TuningPartDetails::AssignData(const PlayerIdentity& identity) {
  isInitialized = true;
  // Counts are kept for all the listed stats and not just the current one, so UpdateDisplayedData
  // can serve a tab change with no identity at hand.
  for (StatId stat : STATS)
    availableImportParts[stat] = identity.GetAvailableImportPartsCount(rarity, carData.GetTier(), stat);
  UpdateDisplayedData();
}

void TuningPartDetails::SetStat(StatId stat) {
  statId = stat;
  if (rarityImage) rarityImage->InitializeAddressable(upgrade::TuningIconAddress(rarity, stat));
}

void TuningPartDetails::UpdateDisplayedData() {
  // A stat without an entry is shown as 0, and a count of 0 dims the element instead of hiding it.
  int32_t count = availableImportParts.contains(statId) ? availableImportParts.at(statId) : 0;
  if (partsLeft) partsLeft->SetText(std::to_string(count));
  if (canvasGroup) canvasGroup->alpha = count != 0 ? 1 : 0.25f;
}

// --- The page ---

void CarTuningUpgradeView::Open(const DataCarConfig& car, const PlayerIdentity& identity) {
  Owner().SetActive(true);
  if (backgroundImage) backgroundImage->Owner().SetActive(true);
  carData = car;
  carUpgradeTabsView->CreateTabs([this](StatId s, int32_t level) { OnTabChanged(s, level); }, car,
                                 UpgradeViewTab::Tuning);
  // The elements of an earlier opening are dropped and rebuilt, since each keeps a copy of the car
  // it was initialized with.
  purchaseButtons.clear();
  if (purchaseButtonsContainer) purchaseButtonsContainer->DestroyChildren();
  for (Rarity rarity : RARITIES) {
    auto button = MakePurchaseButton(rarity);
    button->InitializeButton(rarity, car);
    purchaseButtons.push_back(button);
  }
  tuningDetailsElements.clear();
  if (tuningPartDetailsPanel) tuningPartDetailsPanel->DestroyChildren();
  for (Rarity rarity : RARITIES) {
    auto details = MakeDetails(rarity);
    details->InitializeDetails(rarity, car);
    tuningDetailsElements.push_back(details);
  }
  StatId first = carUpgradeTabsView->GetFirstTabType();
  carUpgradeTabsView->ActivateTab(first);
  // The stat has to be set before the AssignData calls below, because they end in a redraw that
  // looks up capacity, price and counts by it.
  for (auto& b : purchaseButtons) b->SetStat(first);
  for (auto& d : tuningDetailsElements) d->SetStat(first);
  ShowBackground(backgroundImage, backgroundImageDatas, first);
  if (partHeaderText) partHeaderText->SetKey(car.stats.GetCarStat(first).localizationTag);
  carUpgradeTabsView->InitializeTabsWithData(&identity);
  for (auto& b : purchaseButtons) b->AssignData(identity);
  for (auto& d : tuningDetailsElements) d->AssignData(identity);
  // The stat page fires Shrink at the same point of its own Open, so each page sets the shared box
  // for itself.
  upgrade::FireBox(boxAnimator, "Expand");
}

void CarTuningUpgradeView::Close() {
  // The purchase buttons are destroyed at closing, while the counts of held parts stay until the
  // next Open replaces them.
  if (purchaseButtonsContainer) purchaseButtonsContainer->DestroyChildren();
  purchaseButtons.clear();
  if (backgroundImage) backgroundImage->Owner().SetActive(false);
  Owner().SetActive(false);
}

// The level is left unnamed because this page counts installed parts and has no use for it. Each
// element gets its stat first and is redrawn second, as the redraw reads its numbers by that stat.
void CarTuningUpgradeView::OnTabChanged(StatId tab, int32_t) {
  for (auto& b : purchaseButtons)
    if (b) {
      b->SetStat(tab);
      b->UpdateData();
    }
  for (auto& d : tuningDetailsElements)
    if (d) {
      d->SetStat(tab);
      d->UpdateDisplayedData();
    }
  ShowBackground(backgroundImage, backgroundImageDatas, tab);
  // The callback brings only the stat, so the header's tag comes from the car that Open stored.
  if (partHeaderText) partHeaderText->SetKey(carData.stats.GetCarStat(tab).localizationTag);
}

}  // namespace dravik
