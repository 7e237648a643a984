/*
 * Fills the garage level list and measures it against the player's level. Each showing asks the
 * server for the identity and waits until the game data is there too. Blocks are created if the
 * list is empty, then each block, car and part is refreshed with whether the player has reached
 * its level. The loading view stays up until the list has scrolled to the current level; a failed
 * query shows the error view instead.
 */
#include "garage/garage/garage_level_page.h"

#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

void GarageLevelCarItem::SetInfo(const PlayerIdentity& identity) {
  if (carTierText) carTierText->SetText(garage::TierLetter(carData.GetTier()));
  CarItem::SetInfo(identity);
  // Read after the base has filled the card, so the tier badge takes the colour the rarity text
  // ends up with.
  if (carTierBase && carRarityText) carTierBase->SetColor(carRarityText->TextComponent()->GetColor());
  if (carRarityText) carRarityText->Owner().SetActive(true);
}

// The steps after SetInfo replace parts of the ordinary card look: here the lock and the fading
// follow the garage level, not whether the player owns the car.
void GarageLevelCarItem::RefreshContent(const PlayerIdentity& identity, bool hasLevel) {
  SetInfo(identity);
  if (carData.id.empty()) return;
  if (canvasGroup) canvasGroup->alpha = hasLevel ? 1.0f : 0.25f;
  SetFrame(Frame::Default);
  if (selectorObject) selectorObject->SetActive(false);
  // A car the player does not own shows what its configuration starts at.
  const DataCarState* owned = identity.FindCarState(carData.id);
  SetFuelAndPower(identity, owned ? *owned : DataCarState::Create_DummyMinState(carData));
  if (statsObject) statsObject->SetActive(true);
  if (lockObject) lockObject->SetActive(!hasLevel);
  if (unLockObject) unLockObject->SetActive(false);
}

void GarageLevelCarItem::OnClick_UnlockedTooltip() { garage::ShowTooltip("MENU_GARAGE_AVAILABLE_IN_LOOT"); }
void GarageLevelCarItem::OnClick_LockedTooltip() { garage::ShowTooltip("MENU_GARAGE_NOT_AVAILABLE_IN_LOOT"); }

// The two strings go through DataImportPartUnlock, which yields the tier, the rarity and the
// sprite id. If no sprite is found, the picture keeps what it had.
void GarageLevelImportPartItem::Initialize(const std::string& rarity, const std::string& tier) {
  DataImportPartUnlock unlock{rarity, tier};
  if (textTier) textTier->SetText(garage::TierLetter(unlock.GetTier()));
  Color color = garage::RarityColor(unlock.GetRarity());
  if (textRarity) {
    textRarity->SetTag(LocalizationHelper::FindRarityTag(RarityName(unlock.GetRarity())));
    textRarity->TextComponent()->SetColor(color);
  }
  if (textTitle) textTitle->TextComponent()->SetColor(color);
  if (imageTierBG) imageTierBG->SetColor(color);
  if (imagePart && UIBank::HasInstance())
    if (auto sprite = UIBank::Instance()->FindSprite(unlock.SpriteID())) imagePart->SetSprite(*sprite);
}

void GarageLevelImportPartItem::RefreshContent(bool hasLevel) {
  if (canvasGroup) canvasGroup->alpha = hasLevel ? 1.0f : 0.25f;
  if (lockObject) lockObject->SetActive(!hasLevel);
}

void GarageLevelImportPartItem::OnClick_LockedTooltip() { garage::ShowTooltip("MENU_GARAGE_NOT_AVAILABLE_IN_LOOT"); }

void GarageLevelBlock::Initialize(int32_t level) {
  if (levelNumberText) levelNumberText->SetText(std::to_string(level));
}

// A reached level has white text and a check mark, one out of reach has half-bright text and a
// lock, and the glow is for the current level alone.
void GarageLevelBlock::RefreshContent(bool hasLevel, bool isLevel) {
  float x = hasLevel ? 1.0f : 0.5f;
  for (auto& text : {levelText, levelNumberText})
    if (text) text->SetColor(Color(x, x, x, 1));
  if (checkMark) checkMark->SetActive(hasLevel || isLevel);
  if (lockMark) lockMark->SetActive(!hasLevel);
  for (auto& glow : glows)
    if (glow) glow->SetActive(isLevel);
}

void GarageLevelPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  SetReady(false);
  // A run left from an earlier showing is stopped first, so that two runs never fill the list
  // together.
  populate.Stop();
  populate = StartTask(task_PopulateGrids());
}

// Both values hide the error view, so a new showing starts without the message of a failed one.
void GarageLevelPage::SetReady(bool value) {
  ready = value;
  if (rootLoading) rootLoading->SetActive(!value);
  if (rootReady) rootReady->SetActive(value);
  if (rootError) rootError->SetActive(false);
}

Task GarageLevelPage::task_PopulateGrids() {
  ServerQuery<PlayerIdentity> query([](auto ok, auto fail) {
    ServerAPI::API_GetIdentity(Priority::Minor, std::move(ok), std::move(fail), "garage_level_identity");
  });
  while (!query.IsDone() || !garage::StaticBlob()) co_await NextFrame{};
  const auto& identity = query.Data();
  if (query.IsError() || !identity) {
    // Nothing to measure the levels against: say so instead of showing every level locked.
    if (rootLoading) rootLoading->SetActive(false);
    // The page stays not ready and the list hidden; the next showing sends a new query.
    if (rootError) rootError->SetActive(true);
    co_return;
  }
  const PlayerIdentity& player = *identity;
  if (garageLevelWidget) garageLevelWidget->SetContent(player);
  int32_t current = player.garageState.garageLevel;
  if (uiItems.empty()) {
    if (gridContainer) gridContainer->DestroyChildren();
    // Copied because the loop waits a frame after each block, and the game data could be replaced
    // in between.
    auto lists = garage::StaticBlob()->garage.carLists;
    for (auto& entry : lists) {
      // The entry is added after its block is built, so CreateBlock can use the list's size as the
      // block's index.
      uiItems.push_back(CreateGarageLevelContent(entry));
      co_await NextFrame{};
    }
  }
  for (auto& u : uiItems) {
    // With a player at level 3, block 2 is reached without a glow, block 3 is reached and glows,
    // and block 4 is locked.
    bool hasLevel = current >= u.level, isLevel = current == u.level;
    if (u.block) u.block->RefreshContent(hasLevel, isLevel);
    for (auto& car : u.carItems)
      if (car) car->RefreshContent(player, hasLevel);
    for (auto& part : u.importPartItems)
      if (part) part->RefreshContent(hasLevel);
  }
  // Waiting for the scroll before SetReady keeps the loading view up until the list stands at the
  // right block.
  co_await WaitFor{StartTask(task_FocusToGrid(current))};
  SetReady(true);
}

Task GarageLevelPage::task_FocusToGrid(int32_t currentGarageLevel) {
  // Lets the frame finish after the refresh before the list is shown and measured.
  co_await EndOfFrame{};
  // The list lays out only while shown: make it live for the measure.
  if (rootReady) rootReady->SetActive(true);
  // Blocks are found by level rather than by place, so a list that skips a level still centres the
  // right one.
  for (auto& u : uiItems)
    if (u.level == currentGarageLevel && u.gridRect && scrollRect) scrollRect->FocusOnChild(u.gridRect);
}

GarageLevelPage::GarageLevelUI GarageLevelPage::CreateGarageLevelContent(const DataGarageLevelUnlocks& levelUnlocks) {
  GarageLevelUI ui;
  ui.level = levelUnlocks.level;
  ui.block = CreateBlock();
  // Levels count from 0 in the data and from 1 on screen, so level 0 reads "1". ui.level keeps the
  // data's count, which is what the player's level is compared with.
  ui.block->Initialize(levelUnlocks.level + 1);
  ui.gridRect = ui.block->Owner().Get<ui::Rect>();
  ui::Node grid(ui.block->gridRoot);
  // Clears the grid before the cars, then the import parts, are added in that order.
  ui.block->gridRoot->DestroyChildren();
  // A car id the game data does not know yields no item and is left out of the block.
  for (auto& carId : levelUnlocks.CarIds())
    if (auto item = CreateCarItem(grid, carId)) ui.carItems.push_back(item);
  for (auto& part : levelUnlocks.ImportParts())
    ui.importPartItems.push_back(CreateImportPartItem(part.rarity, part.tier, grid));
  return ui;
}

void GarageLevelPage::OnClick_InfoTooltip() { garage::ShowTooltip("MENU_GARAGE_UPGRADE_TOOLTIP"); }

void GarageLevelPage::OnClick_Close() {
  if (PageManager::HasInstance()) PageManager::Require().Pop(PageId());
}

}  // namespace dravik
