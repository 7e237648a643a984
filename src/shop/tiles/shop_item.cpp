/*
 * Fills the shop's tiles from an offer and turns their taps into purchases. Initialize copies the
 * offer into the tile, then the setup steps write it into whichever widgets the template assigned.
 * A tap hands the stored offer to PurchasesManager with a callback bound to the tile. The daily
 * deal redraws itself after a successful purchase, and the sponsor box when the advert service
 * starts or reports an advert, both by calling Initialize again with a copy of their own offer.
 */
#include "shop/tiles/shop_item.h"

#include "analytics/consent/consent_management_helper.h"
#include "data/enums/enum_text.h"
#include "engine/ui/canvas.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "shop/page/shop_block.h"
#include "shop/purchases/purchases_manager.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

void Show(const Ref<Object>& object, bool on) {
  if (object) object->SetActive(on);
}

// Handed to the countdown in SetTimer. It captures no tile, so it stays valid whichever tile
// started the countdown.
void RefreshShop() {
  if (PurchasesManager::HasInstance()) PurchasesManager::Require().Refresh();
}

}  // namespace

void UIShopItem::Initialize(const DataPurchasesItem& item) {
  // Stored before the steps below, since they read shopItem and not the argument. SetupTitle and
  // SetupItemIcon are virtual, so a derived tile's versions run from here.
  shopItem = item;
  Show(loadingSpinner, false);
  SetupTitle();
  SetupPrice();
  SetupItemIcon();
  SetupLimit();
  initialized = true;
}

void UIShopItem::SetupLimit() {
  if (!limitBG) return;
  // A missing count reads as 0, so an offer without a limit hides the badge just as a used-up one
  // does; a count of 3 shows it.
  int32_t left = shopItem.constraints.purchasesLeft.value_or(0);
  Show(limitBG, left > 0);
  if (limitLabel) limitLabel->SetFormat("EVENT_ITEMS_LEFT_FORMAT", {std::to_string(left)});
}

void UIShopItem::OnClick_BuyItem() {
  if (!PurchasesManager::HasInstance()) return;
  PurchasesManager::Require().BuyItem(shopItem, price, ResultCallback());
}

std::function<void(bool)> UIShopItem::ResultCallback() {
  // Goes through the virtual OnPurchaseResult, so the daily deal reacts in its own way to the same
  // callback. The wrapper below gives BuyItem the std::function it takes.
  Callback<bool> bound = Bind([this](bool success) { OnPurchaseResult(success); });
  return [bound](bool success) { bound(success); };
}

void UIShopItem::SetupTitle() {
  // The offer's label wins over its title key when both are set.
  if (titleLabel)
    titleLabel->SetTag(shopItem.meta.label.empty() ? shopItem.meta.titleLocalizationKey : shopItem.meta.label);
  if (!shopItem.contents.empty() && descriptionLabel) SetDescription(false);
}

void UIShopItem::SetDescription(bool noCount) {
  if (!descriptionLabel || shopItem.contents.empty()) return;
  if (noCount) {
    auto visual = ResourceVisual::Get(shopItem.contents.front());
    // A content's own name (a car's blueprints, a mentor's tokens) where there is one, else its kind's.
    bool named = !visual->itemTag.empty() && LocalizationHelper::Exists(visual->itemTag);
    // For a content whose id is X the fallback tag is RESOURCE_X.
    descriptionLabel->SetTag(named ? visual->itemTag : "RESOURCE_" + shopItem.contents.front().id);
    return;
  }
  descriptionLabel->SetFormat(shopItem.meta.descriptionLocalizationKey, {ContentCount()});
}

std::string UIShopItem::ContentCount() const {
  // The offer's own count is the default; a positive amount on the first content's visual replaces
  // it, while zero or less leaves it standing.
  std::string count = shopItem.GetResourceCount();
  if (!shopItem.contents.empty())
    if (auto amount = ResourceVisual::Get(shopItem.contents.front())->amount; amount > 0)
      count = std::to_string(amount);
  return count;
}

void UIShopItem::SetupPrice() {
  auto kind = shopItem.PriceType();
  // Every badge is set on each pass, so a redraw leaves none over from an earlier offer. The
  // collected badge goes off here, and the daily deal turns it on again after the base Initialize
  // has returned.
  Show(rootPriceBadge, kind == PurchasePriceType::GameCurrency);
  Show(rootAdBadge, kind == PurchasePriceType::Ad);
  Show(rootFreeBadge, kind == PurchasePriceType::Free);
  Show(rootCollectedBadge, false);
  if (kind != PurchasePriceType::GameCurrency) return;
  const auto& ingame = shopItem.priceData.ingamePrice;
  // The name serves twice: with ICON_ in front it finds the currency's sprite, and alone it finds
  // the colour of the price text.
  std::string resource = ingame ? EnumText(ingame->id) : std::string();
  if (currencyIcon) {
    currencyIcon->Owner().SetActive(true);
    if (UIBank::HasInstance())
      if (auto sprite = UIBank::Require().FindSprite("ICON_" + resource)) currencyIcon->SetSprite(*sprite);
  }
  if (!priceLabel) return;
  priceLabel->Owner().SetActive(true);
  if (!ingame) return;
  // Kept in the member as well as shown, because OnClick_BuyItem passes it on as the price text of
  // the purchase.
  price = std::to_string(ingame->value);
  priceLabel->SetFormat("FORMAT_EMPTY", {price});
  if (auto text = priceLabel->Owner().Get<ui::Text>()) {
    bool known = UIBank::HasInstance() && UIBank::Require().HasColor(resource);
    text->SetColor(known ? UIBank::Require().FindColor(resource) : Color::White());
  }
}

// Leaves the picture and its backdrop as they are when the offer names no icon, the image database
// is absent or it does not know the name.
void UIShopItem::SetupItemIcon() {
  if (shopItem.meta.icon.empty()) return;
  const auto* images = DataManager::PurchasesImageDatabase();
  if (!images) return;
  auto address = images->FindSprite(shopItem.meta.icon);
  if (!address) return;
  if (itemImage) itemImage->InitializeAddressable(*address);
  if (bgImage) bgImage->SetColor(images->FindColor(shopItem.meta.icon));
}

// The plain tile does not change its look after a purchase; the daily deal overrides this.
void UIShopItem::OnPurchaseResult(bool /*success*/) {}

void UIShopItem::SetState(State value) {
  state = value;
  // Expired, MaxedOut and Owned share the disabled look; the stored state alone tells them apart.
  if (value == State::Enabled)
    Enable();
  else
    Disable();
}

void UIShopItem::Disable() {
  if (disabledForegroundImage) disabledForegroundImage->Owner().SetActive(true);
  if (buyButton) buyButton->SetInteractable(false);
}

void UIShopItem::Enable() {
  if (disabledForegroundImage) disabledForegroundImage->Owner().SetActive(false);
  if (buyButton) buyButton->SetInteractable(true);
}

// UIShopItem::Initialize does not call this; the two derived tiles do so from their own. A daily
// deal never shows the countdown, and an end of zero or less counts as none, so the view is hidden
// then.
void UIShopItem::SetTimer() {
  bool deal = shopItem.ItemType() == PurchaseItemType::DailyDeal;
  auto end = shopItem.constraints.timer;
  if (!deal && timerView && end && *end > 0) {
    timerView->Owner().SetActive(true);
    timerView->Initialize(*end, [] { RefreshShop(); });
    return;
  }
  if (timerView) timerView->Owner().SetActive(false);
}

// The daily deal.

void UIShopDailyDealItem::Initialize(const DataPurchasesItem& item) {
  // Comes first because the base pass shows the price badges and clears the collected one; the
  // lines below correct that for a collected deal.
  UIShopItem::Initialize(item);
  SetTimer();
  auto left = shopItem.constraints.purchasesLeft;
  // Without a count the deal has no limit and is never collected. A count of 1 leaves it for sale,
  // 0 makes it collected.
  bool collected = left && *left <= 0;
  if (buyButton) buyButton->Owner().SetActive(!collected);
  Show(rootCollectedBadge, collected);
  if (collected) {
    Show(rootAdBadge, false);
    Show(rootPriceBadge, false);
    Show(rootFreeBadge, false);
  }
  // On the picture's group: a picture that streams in later keeps the look.
  if (itemImage) itemImage->Owner().GetOrAdd<ui::CanvasGroup>()->alpha = collected ? 0.5f : 1.0f;
}

void UIShopDailyDealItem::SetupTitle() {
  // Swaps the plain tile's roles: the description names the content, and the title's place shows
  // its amount.
  SetDescription(true);
  if (titleLabel) titleLabel->Debug_SetText(ContentCount());
}

void UIShopDailyDealItem::SetupItemIcon() {
  // Just a single content can lend the tile its picture; an empty offer or a bundle uses the
  // offer's icon.
  if (shopItem.contents.size() != 1) {
    UIShopItem::SetupItemIcon();
    return;
  }
  // Rarity and class go off first and come back further down for import parts and blueprints, so a
  // redraw with a currency does not keep them.
  Show(rarityText ? rarityText->OwnerRef() : Ref<Object>(), false);
  Show(classBG ? classBG->OwnerRef() : Ref<Object>(), false);
  if (classText) classText->SetTextEnabled(false);
  auto type = shopItem.GetSingleResourceType();
  bool shown = type == ResourceType::SoftCurrency || type == ResourceType::HardCurrency ||
               type == ResourceType::ImportPart || type == ResourceType::Blueprint || type == ResourceType::MentorToken;
  if (!shown) {
    UIShopItem::SetupItemIcon();
    if (titleIconImage && titleIconImage->Owner().Parent()) titleIconImage->Owner().Parent()->SetActive(false);
    return;
  }
  auto visual = ResourceVisual::Get(shopItem.contents.front());
  if (itemImage) {
    streamed = visual->SubscribeSpriteStreamed(itemImage->GetStreamingCallback(false));
    itemImage->Hold(streamed);
  }
  if (titleIconImage) {
    if (titleIconImage->Owner().Parent()) titleIconImage->Owner().Parent()->SetActive(true);
    if (auto small = visual->SmallSprite()) titleIconImage->SetSprite(*small);
    // A blueprint tints this icon at the end of the method, so the tint is reset here for the
    // other kinds.
    titleIconImage->SetColor(Color::White());
  }
  if (bgImage) bgImage->SetColor(visual->color);
  if (type == ResourceType::ImportPart || type == ResourceType::Blueprint) {
    if (rarityText) {
      rarityText->Owner().SetActive(true);
      rarityText->SetTag(LocalizationHelper::FindRarityTag(RarityName(visual->rarity)));
      if (auto text = rarityText->Owner().Get<ui::Text>()) text->SetColor(visual->color);
    }
    if (classBG) {
      classBG->SetColor(visual->color);
      classBG->Owner().SetActive(true);
    }
    if (classText) {
      classText->SetTextEnabled(true);
      classText->Debug_SetText(LocalizationHelper::Find(visual->classTag));
    }
    if (type == ResourceType::Blueprint && titleIconImage) titleIconImage->SetColor(visual->color);
  }
}

void UIShopDailyDealItem::OnPurchaseResult(bool success) {
  if (!success) return;
  // Set on the tile's own offer, so the collected look appears at once without fresh shop data.
  shopItem.SetPurchasesLeftCount(0);
  // Initialize assigns its argument to shopItem, so it gets a copy and not a reference to that
  // same member.
  auto copy = shopItem;
  Initialize(copy);
}

// The sponsor box.

UIShopSponsorBoxItem::Type UIShopSponsorBoxItem::TypeFromData() const {
  switch (shopItem.PriceType()) {
    case PurchasePriceType::Free: return Type::Available;
    case PurchasePriceType::Ad: {
      auto left = shopItem.constraints.purchasesLeft;
      // isAdAvailable starts false, so an advert box stays closed until the listener has heard
      // true. After that, 1 purchase left or no count gives VideoAd, and 0 left gives
      // NotAvailable.
      if (!RewardedAdManager::IsInitialized() || !isAdAvailable || (left && *left <= 0)) return Type::NotAvailable;
      return Type::VideoAd;
    }
    default: return Type::NotAvailable;
  }
}

void UIShopSponsorBoxItem::Initialize(const DataPurchasesItem& item) {
  shopItem = item;
  SetState(State::Enabled);
  // The base Initialize is not run. The type and the lock must be set before SetupTitle, which
  // picks its texts by them.
  type = TypeFromData();
  locked = shopItem.PriceType() == PurchasePriceType::Ad && !ConsentManagementHelper::RewardedAdsAllowed();
  SetupTitle();
  SetupLimit();
  Show(freeButton, type == Type::Available);
  Show(adButton, type == Type::VideoAd);
  Show(naButton, type == Type::NotAvailable);
  Show(freeItem, false);
  Show(adItem, false);
  Show(naItem, false);
  Color tint = type == Type::Available ? freeColor : type == Type::VideoAd ? adColor : naColor;
  if (BGImage) BGImage->SetColor(tint);
  Show(type == Type::Available ? freeItem : type == Type::VideoAd ? adItem : naItem, true);
  SetTimer();
  // A free box needs no adverts and does not listen. A video or closed box listens once the
  // service is up; a closed box before that waits for the service.
  if (RewardedAdManager::IsInitialized() || type != Type::NotAvailable) {
    if (type == Type::NotAvailable || type == Type::VideoAd) {
      RewardedAdManager::RegisterAvailabilityHandler(AdPlacement::DAILY_GIFT,
                                                     Bind(&UIShopSponsorBoxItem::AdAvailabilityListener));
      isListeningToAdAvailability = true;
    } else {
      isListeningToAdAvailability = false;
    }
  } else if (!waitForAdService.IsRunning()) {
    waitForAdService = StartTask(task_WaitForAdService());
  }
  initialized = true;
}

void UIShopSponsorBoxItem::SetupTitle() {
  if (titleLabel)
    titleLabel->SetTag(shopItem.meta.label.empty() ? shopItem.meta.titleLocalizationKey : shopItem.meta.label);
  if (naLabel) naLabel->SetTag(locked ? "SHOP_SPONSOR_OPEN_SETTINGS" : "SHOP_SPONSOR_UNAVAILABLE");
  if (!descriptionLabel) return;
  switch (type) {
    case Type::NotAvailable:
      descriptionLabel->SetTag(locked ? "SHOP_SPONSOR_LOCKED" : "SHOP_SPONSOR_NOT_AVAILABLE");
      break;
    case Type::Available: descriptionLabel->SetTag("SHOP_SPONSOR_DESCRIPTION_FREE"); break;
    case Type::VideoAd: descriptionLabel->SetTag("SHOP_SPONSOR_DESCRIPTION_AD"); break;
  }
}

void UIShopSponsorBoxItem::AdAvailabilityListener(bool available) {
  isAdAvailable = available;
  // Losing the advert is just noted, and the look follows at the next Initialize; gaining one
  // redraws the tile at once.
  if (!available) return;
  auto copy = shopItem;
  Initialize(copy);
}

Task UIShopSponsorBoxItem::task_WaitForAdService() {
  while (!RewardedAdManager::IsInitialized()) co_await NextFrame{};
  auto copy = shopItem;
  // The service is up by now, so this pass takes the first branch there and starts no new wait.
  Initialize(copy);
}

void UIShopSponsorBoxItem::GetVideoAdRewards(int resultCode) {
  if (resultCode != AdResultCode::Success || !PurchasesManager::HasInstance()) return;
  // The price text is empty, as this tile never runs SetupPrice.
  PurchasesManager::Require().BuyItem(shopItem, {}, ResultCallback());
}

void UIShopSponsorBoxItem::ShowGenericNotAvailablePopup() {
  if (!PageManager::HasInstance()) return;
  auto page = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION);
  if (page)
    page->InitContinue("SHOP_SPONSOR_NOT_AVAILABLE_HEADER", {}, "SHOP_SPONSOR_NOT_AVAILABLE_DESCRIPTION", {}, nullptr,
                       true);
}

void UIShopSponsorBoxItem::OnClick_NotAvailable() {
  // Without a page manager a locked box falls through to the notice, which then does nothing
  // either.
  if (locked && PageManager::HasInstance()) {
    PageManager::Require().Push(PageIds::Popup::PRIVACY_SETTINGS);
    return;
  }
  ShowGenericNotAvailablePopup();
}

void UIShopSponsorBoxItem::CloseItem() {
  // The tile and its row are hidden before the block's Refresh, so that it finds them inactive.
  Owner().SetActive(false);
  auto row = Owner().Parent();
  while (row && !row->Get<UIShopRowContainer>()) row = row->Parent();
  if (row) row->SetActive(false);
  // The search goes on above the row, or starts again at the tile's parent when no row was found.
  auto block = row ? row->Parent() : Owner().Parent();
  while (block && !block->Get<UIShopBlock>()) block = block->Parent();
  if (block) block->Get<UIShopBlock>()->Refresh();
}

void UIShopSponsorBoxItem::OnDestroy() {
  if (isListeningToAdAvailability) RewardedAdManager::UnregisterAvailabilityHandler(AdPlacement::DAILY_GIFT, this);
  UIShopItem::OnDestroy();
}

}  // namespace dravik
