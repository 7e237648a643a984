// The shop's tiles, one per offer: the plain tile, which buys its offer through the purchases manager,
// the daily deal, which turns into its collected look once bought, and the daily sponsor box, free or for
// a rewarded video. A tile reads its offer at Initialize and may be initialised again to redraw; every
// part the template leaves out is skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/shop/shop_content.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "frontend/widgets/counters/timer_view.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class UIShopItem : public Component {
 public:
  enum class State { Enabled = 0, Expired = 1, MaxedOut = 2, Owned = 3 };

  bool fullWidth = false;
  Ref<TextLocalized> titleLabel, descriptionLabel, priceLabel, limitLabel;
  Ref<StreamedIcon> itemImage;
  Ref<ui::Image> currencyIcon, bgImage, disabledForegroundImage;
  Ref<ui::Button> buyButton;
  Ref<Object> loadingSpinner, limitBG, rootCollectedBadge, rootPriceBadge, rootAdBadge;
  Ref<Object> rootFreeBadge;  // optional: shown for a free price
  Ref<TimerView> timerView;

  bool FullWidth() const { return fullWidth; }
  Ref<TextLocalized> TitleLabel() const { return titleLabel; }
  const std::string& Id() const { return shopItem.id; }
  const DataPurchasesItem& Item() const { return shopItem; }
  bool Initialized() const { return initialized; }
  State CurrentState() const { return state; }
  const std::string& Price() const { return price; }

  virtual void Initialize(const DataPurchasesItem& item);
  virtual void OnClick_BuyItem();
  virtual void SetupTitle();
  virtual void SetupItemIcon();
  virtual void OnPurchaseResult(bool success);
  virtual void SetState(State value);
  virtual void Disable();
  virtual void Enable();
  void SetupPrice();
  void SetTimer();
  // The remaining-purchases badge, shown only while some are left.
  void SetupLimit();

  // The result callback handed to the purchases manager: bound to this tile, so that a tile a rebuild
  // has destroyed while its confirmation or video was still up hears nothing.
  std::function<void(bool)> ResultCallback();

 protected:
  // The description from the offer's text key: with the first content's amount as its value, or the
  // first content's name alone.
  void SetDescription(bool noCount);
  // The first content's amount as a number, also for contents whose value is a record (a car's
  // blueprints, a mentor's tokens).
  std::string ContentCount() const;

  DataPurchasesItem shopItem;
  bool initialized = false;
  std::string price;
  State state = State::Enabled;
};

class UIShopDailyDealItem : public UIShopItem {
 public:
  Ref<ui::Image> titleIconImage;
  Ref<TextLocalized> rarityText, classText;
  Ref<ui::Image> classBG;

  void Initialize(const DataPurchasesItem& item) override;
  void SetupTitle() override;
  void SetupItemIcon() override;
  void OnPurchaseResult(bool success) override;

 private:
  std::shared_ptr<void> streamed;
};

class UIShopSponsorBoxItem : public UIShopItem {
 public:
  enum class Type { NotAvailable = 0, Available = 1, VideoAd = 2 };

  Ref<Object> freeButton, adButton, naButton;
  Ref<TextLocalized> naLabel;  // optional: the not-available button's title
  Ref<Object> freeItem, adItem, naItem;
  Color freeColor = Color::White(), adColor = Color::White(), naColor = Color::White();
  Ref<ui::Image> BGImage;  // NOLINT(readability-identifier-naming): the tile's tinted backdrop

  Type ItemType() const { return type; }
  // A video box while the player has refused rewarded adverts: its button leads to the consent settings.
  bool IsLocked() const { return locked; }

  void Initialize(const DataPurchasesItem& item) override;
  void OnClick_BuyItem() override {}
  void SetupTitle() override;
  void OnPurchaseResult(bool /*success*/) override {}

  // Buys the box once the video (or none, for a free box) has ended with `resultCode`.
  void GetVideoAdRewards(int resultCode);
  void ShowGenericNotAvailablePopup();
  // The button of a box that cannot be taken: the consent settings when locked, else the notice.
  void OnClick_NotAvailable();
  // Hides the tile and its row; the block hides itself when no tile is left.
  void CloseItem();
  void AdAvailabilityListener(bool available);

  void OnDestroy() override;

 private:
  Type TypeFromData() const;
  Task task_WaitForAdService();

  Type type = Type::NotAvailable;
  bool isListeningToAdAvailability = false;
  bool isAdAvailable = false;
  bool locked = false;
  TaskHandle waitForAdService;
};

}  // namespace dravik
