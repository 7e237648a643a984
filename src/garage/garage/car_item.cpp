/*
 * Turns one car's configuration and the player's state into what a card shows. SetInfo is the
 * entry point and reads carData, which has to be filled before. It blanks the card when there is
 * no car, otherwise resets the colours to the template's and splits on whether the player owns the
 * car. An owned car goes through the fuel, star, slider and notification methods in that order; a
 * locked one is dimmed as needed and shows its progress toward the first blueprint requirement.
 */
#include "garage/garage/car_item.h"

#include <fmt/format.h>

#include "data/static/mentor.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/widgets/rank_upgrade_panel_star.h"
#include "garage/garage/garage_support.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

// The search stops at the first stat that qualifies, so the order affects how soon it ends, not
// whether the arrow appears.
constexpr StatId CHECK_ORDER[] = {StatId::Engine, StatId::Nitro, StatId::Handling, StatId::Traction};

// The null check is what lets a layout leave out optional parts.
void SetActive(const Ref<Object>& object, bool on) {
  if (object) object->SetActive(on);
}

void TintText(const Ref<TextLocalized>& text, Color color) {
  if (text) text->TextComponent()->SetColor(color);
}

}  // namespace

Ref<StreamedIcon> CarItem::GetStreamedIcon() {
  // Looked up on first use and then kept. While nothing is found the field stays null, and the
  // next call looks again.
  if (!streamedIcon && carImage) streamedIcon = carImage->Owner().Get<StreamedIcon>();
  return streamedIcon;
}

void CarItem::Start() { SetActive(rankMaxedText, false); }

void CarItem::KeepTemplateColors() {
  coloredAlphas.clear();
  // A missing image still gets an entry, so that index i means the same image in both lists.
  for (auto& image : coloredImages) coloredAlphas.push_back(image ? image->GetColor().a : 1.0f);
  if (textManufacturer) manufacturerColor = textManufacturer->TextComponent()->GetColor();
  if (textManufacturerSelected) manufacturerSelectedColor = textManufacturerSelected->TextComponent()->GetColor();
  if (tokenSliderText) sliderTextColor = tokenSliderText->GetColor();
  templateKept = true;
}

void CarItem::SetFrame(Frame frame) {
  // Frame::Undefined matches none of the three and hides them all.
  SetActive(frameDefault, frame == Frame::Default);
  SetActive(frameSelected, frame == Frame::Selected);
  SetActive(frameUnused, frame == Frame::Locked);
}

bool CarItem::IsUnlockable(const PlayerIdentity& identity) const {
  if (identity.FindCarState(carData.id)) return false;
  // Guards front() below; a car without requirements can't be unlocked with blueprints.
  if (carData.blueprintTokensAtRank.empty()) return false;
  // The first entry is the price of the unlock itself: with {10, 20, 40}, 10 blueprints are
  // enough. The garage level plays no part here.
  return identity.GetCarBlueprints(carData.id) >= carData.blueprintTokensAtRank.front();
}

void CarItem::SetSliderValue(int32_t currentTokens, int32_t rank) {
  auto& needed = carData.blueprintTokensAtRank;
  // A rank without a requirement leaves the bar and text as they were.
  if (rank < 0 || rank >= static_cast<int32_t>(needed.size())) return;
  int32_t required = needed[static_cast<size_t>(rank)];
  // A requirement of 0 is met: a full slider rather than 0/0.
  float progress = required > 0 ? static_cast<float>(currentTokens) / static_cast<float>(required) : 1.0f;
  // With a requirement of 20, 5 blueprints fill a quarter and read "5/20"; 30 fill the bar just
  // once, while the text still reads "30/20".
  if (tokenSlider) tokenSlider->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
  if (tokenSliderText) tokenSliderText->SetText(fmt::format("{}/{}", currentTokens, required));
}

void CarItem::SetInfo(const PlayerIdentity& identity) {
  // Covers layouts that did not call it themselves. It has to happen before the first tint below,
  // or the tinted colours would be remembered as the template's.
  if (!templateKept) KeepTemplateColors();
  // Without a car the card becomes an empty locked frame. The texts keep their old values, hidden
  // by the zero alpha.
  if (carData.id.empty()) {
    if (contentCanvasGroup) contentCanvasGroup->alpha = 0;
    SetFrame(Frame::Locked);
    if (button) button->SetInteractable(false);
    return;
  }
  if (contentCanvasGroup) contentCanvasGroup->alpha = 1;
  // Having no state for the car is what counts as locked.
  const DataCarState* carState = identity.FindCarState(carData.id);
  isLocked = carState == nullptr;
  isUnlockable = IsUnlockable(identity);
  SetActive(statsObject, !isLocked);
  SetActive(shadowObject, !isLocked);

  Rarity rarity = carData.GetRarity();
  Color rarityColor = garage::RarityColor(rarity);
  if (carNameText) carNameText->SetTag(carData.LocalizationTag());
  if (textManufacturer) textManufacturer->SetTag(carData.manufacturerTag);
  if (textManufacturerSelected) textManufacturerSelected->SetTag(carData.manufacturerTag);
  if (carRarityText) {
    carRarityText->SetTag(LocalizationHelper::FindRarityTag(RarityName(rarity)));
    carRarityText->Owner().SetActive(isLocked);
  }
  if (carTierText) carTierText->SetText(garage::TierLetter(carData.GetTier()));

  // Every showing starts from the template's colours, so a car that came into reach or was unlocked
  // loses the half alpha of before.
  TintText(carRarityText, rarityColor);
  TintText(carNameText, rarityColor);
  TintText(textManufacturer, manufacturerColor);
  TintText(textManufacturerSelected, manufacturerSelectedColor);
  if (tokenSliderText) tokenSliderText->SetColor(sliderTextColor);
  for (size_t i = 0; i < coloredImages.size(); ++i)
    if (coloredImages[i]) coloredImages[i]->SetColor(rarityColor.WithAlpha(coloredAlphas[i]));

  if (auto icon = GetStreamedIcon(); icon && DataManager::CarImageDatabase())
    if (auto address = DataManager::CarImageDatabase()->GetFilePath(carData.id))
      icon->InitializeAddressable(*address, std::nullopt, true);

  // Stays empty when the static data or the car's level is missing, and the car then counts as out
  // of reach.
  std::optional<int32_t> carLevel;
  if (auto* blob = garage::StaticBlob()) carLevel = blob->garage.GetGarageLevelForCar(carData.id);
  bool inReach = carLevel && identity.garageState.garageLevel >= *carLevel;
  if (button) button->SetInteractable(!isLocked);

  if (carState) {
    if (carImage) {
      // The same card may have shown a locked car before, so the greyscale material and reduced
      // alpha are undone here.
      carImage->SetMaterial(CanvasMaterial::Normal);
      carImage->SetColor(Color::White());
    }
    SetActive(lockObject, false);
    SetActive(unLockObject, false);
    SetFuelAndPower(identity, *carState);
    SetRankStars(*carState);
    SetRankSlider(*carState, identity);
    // Has to come after SetRankSlider, which switches the arrow on or off for a rank-up. This call
    // only ever switches it on.
    SetUpgradeNotification(*carState, identity);
    bool ranked = carState->matchmakingRank.has_value();
    SetActive(trophyRoot, ranked);
    if (textTrophies) textTrophies->SetText(ranked ? std::to_string(*carState->matchmakingRank) : "-");
    SetActive(rankRoot, ranked);
    if (rankIcon && UIBank::HasInstance())
      if (auto id = carData.GetRankingSprite(carState->matchmakingRank.value_or(0)))
        if (auto sprite = UIBank::Instance()->FindSprite(*id)) rankIcon->SetSprite(*sprite);
    return;
  }

  // For a locked car the maker and the blueprint count turn white instead of taking the template's
  // colours, at half alpha when out of reach.
  Color manufacturer = Color::White().WithAlpha(inReach ? 1.0f : OUT_OF_REACH_ALPHA);
  TintText(textManufacturer, manufacturer);
  TintText(textManufacturerSelected, manufacturer);
  if (tokenSliderText) tokenSliderText->SetColor(manufacturer);
  if (!inReach) {
    TintText(carRarityText, rarityColor.WithAlpha(OUT_OF_REACH_ALPHA));
    TintText(carNameText, rarityColor.WithAlpha(OUT_OF_REACH_ALPHA));
    // Replaces only the alpha; the rarity colour set above remains.
    for (auto& image : coloredImages)
      if (image) image->SetAlpha(OUT_OF_REACH_ALPHA);
  }
  if (carImage) {
    carImage->SetMaterial(inReach ? CanvasMaterial::Normal : CanvasMaterial::Greyscale);
    carImage->SetColor(Color(1, 1, 1, 0.8f));
  }
  // The owned branch may have left these parts on for an earlier car, so they are switched off
  // explicitly.
  SetActive(levelUpArrow, false);
  SetActive(lockObject, !inReach);
  SetActive(unLockObject, inReach);
  SetActive(trophyRoot, false);
  SetActive(rankMaxedText, false);
  // SetRankSlider hides the count for a car at its highest rank, so it is brought back here.
  if (tokenSliderText) tokenSliderText->Owner().SetActive(true);
  // Index 0 is the unlock requirement, the same entry that IsUnlockable compares with.
  SetSliderValue(identity.GetCarBlueprints(carData.id), 0);
}

void CarItem::SetFuelAndPower(const PlayerIdentity& identity, const DataCarState& carState) {
  auto* mentors = garage::Mentors();
  // The player's mentor states are passed only together with the mentor data; without that data
  // both arguments are null.
  int32_t power = carData.stats.GetStatsCombinedFullDisplayValue(carState, mentors ? &identity.mentorStates : nullptr,
                                                                  mentors);
  if (powerText) powerText->SetText(std::to_string(power));
  if (maxPowerText) maxPowerText->SetText("/" + std::to_string(carData.GetStatsCombinedMaxDisplayValue(mentors)));
  if (fuelText && maxFuelText) {
    // Fuel is worked out for the server time of this call, so the text stands still until the next
    // one.
    fuelText->SetText(std::to_string(carState.fuel.GetCurrentValue(garage::ServerNow())));
    maxFuelText->SetText("/" + std::to_string(carState.fuel.generatedMax));
  }
}

void CarItem::SetRankStars(const DataCarState& carState) {
  if (!rankStarsContainer) return;
  rankStarsContainer->DestroyChildren();
  // The lowest rank has an entry in the list but no star: 6 entries make 5 stars, and a car at
  // rank 3 has the first 3 active.
  int32_t stars = static_cast<int32_t>(carData.stats.statUpgradeStepsAtRank.size()) - 1;
  for (int32_t i = 0; i < stars; ++i) {
    auto star = RankUpgradePanelStar::Create(ui::Node(rankStarsContainer), "Star" + std::to_string(i), 44);
    star->SetType(i < carState.rank ? RankUpgradePanelStar::Type::Active : RankUpgradePanelStar::Type::Inactive);
    star->SetRarity(carData.GetRarity());
  }
}

void CarItem::SetRankSlider(const DataCarState& carState, const PlayerIdentity& identity) {
  if (!tokenSlider || !tokenSliderText) return;
  int32_t rank = carState.rank;
  int32_t blueprints = identity.GetCarBlueprints(carData.id);
  auto& needed = carData.blueprintTokensAtRank;
  // With three requirements, ranks 0 to 2 still have a goal; rank 3 is past the list and shows a
  // full bar with the maxed label.
  bool below = rank >= 0 && rank < static_cast<int32_t>(needed.size());
  bool canRankUp = false;
  if (below) {
    SetSliderValue(blueprints, rank);
    canRankUp = blueprints >= needed[static_cast<size_t>(rank)];
  } else {
    tokenSlider->SetFillAmount(1);
  }
  SetActive(levelUpArrow, canRankUp);
  SetActive(rankMaxedText, !below);
  tokenSliderText->Owner().SetActive(below);
}

void CarItem::SetUpgradeNotification(const DataCarState& carState, const PlayerIdentity& identity) {
  // An arrow that is already on for a rank-up needs no further reason, so the search is skipped.
  if (!levelUpArrow || levelUpArrow->ActiveSelf()) return;
  int64_t soft = identity.GetResourceCount(ResourceType::SoftCurrency);
  auto& caps = carData.stats.statUpgradeStepsAtRank;
  if (carState.rank >= 0 && carState.rank < static_cast<int32_t>(caps.size())) {
    int32_t cap = caps[static_cast<size_t>(carState.rank)];
    for (StatId stat : CHECK_ORDER) {
      int32_t level = carState.GetStatLevel(stat);
      // With a cap of 4, a stat at level 3 counts if the player can pay for the step; at level 4
      // it is passed over whatever the balance.
      if (level < cap && soft >= carData.GetStatUpgradePrice(stat, level)) {
        levelUpArrow->SetActive(true);
        return;
      }
    }
  }
  Rarity rarity = carData.GetRarity();
  CarTier tier = carData.GetTier();
  for (StatId stat : CHECK_ORDER) {
    auto* installed = carState.GetInstalledImportParts(stat);
    int32_t count = installed ? installed->GetImportPartsCount(rarity) : 0;
    auto& def = carData.stats.GetCarStat(stat);
    // All three must hold for the same stat: a fitting part in stock, a free slot for this rarity,
    // and enough soft currency to install it.
    if (identity.GetAvailableImportPartsCount(rarity, tier, stat) >= 1 && count < def.GetImportPartCapacity(rarity) &&
        soft >= def.GetImportPartPrice(rarity)) {
      levelUpArrow->SetActive(true);
      return;
    }
  }
}

void CarItem::OnClick_UnlockedTooltip() {
  if (allowPreview) {
    garage::OpenCarUpgrade(carData.id);
    return;
  }
  // With enough blueprints for the unlock the hint would be pointless, so nothing happens. The
  // flag dates from the last SetInfo.
  if (!isUnlockable) garage::ShowTooltip("MENU_GARAGE_AVAILABLE_IN_LOOT");
}

void CarItem::OnClick_LockedTooltip() {
  if (allowPreview)
    garage::OpenCarUpgrade(carData.id);
  else
    garage::ShowTooltip("MENU_GARAGE_NOT_AVAILABLE_IN_LOOT");
}

}  // namespace dravik
