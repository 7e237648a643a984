// The out-of-fuel page: opened when the player tries to race with an empty tank. It counts down to the
// next unit of fuel, offers a full tank for in-game currency and a unit for a watched advert, and
// closes by itself once the tank is full. It follows every refresh of the player's state while open.
//
//   NoFuelPage::OpenIfEmpty(identity, carId);  // the race button; true when the page opened
#pragma once

#include <optional>
#include <string>

#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/time/recurring_action.h"

namespace dravik {

class NoFuelPage : public Page {
 public:
  // The rewarded-advert placement this page offers.
  static constexpr const char* AD_PLACEMENT = "OutOfFuelPrompt";
  static constexpr float REFILL_EFFECT_SECONDS = 1.6f;

  // Opens "NO_FUEL" for the car (the selected one when empty) when its tank is empty at the server's
  // time; false when it has fuel or the page could not open.
  static bool OpenIfEmpty(const PlayerIdentity& identity, const std::string& carId);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;

  void OnIdentityRefreshed(const PlayerIdentity* identity);
  void OnAdAvailabilityChanged(bool available);
  bool AdAvailable() const { return adAvailableBackend && adAvailableRewardedAds; }
  void RefreshAdButton();
  void OnClick_PurchaseFuel();
  void OnClick_WatchAd();
  void SendFuelRequest(bool adWatched);
  // Stops the countdown and the refresh and closes this page (only this page) if it is still open.
  void ClosePage();

  const std::string& ActiveCarId() const { return activeCarId; }
  bool PurchaseEnabled() const;
  bool Processing() const;

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_RefreshData(PlayerIdentity identity);
  void RefreshFuel();
  void SetProcessing(bool on);
  void StopTicking();
  Task task_ShowRefill(int units);

  // Scene parts.
  Ref<ui::Text> textCost;
  Ref<ui::Text> textFuelTimer;
  Ref<ui::Text> textFuelFullRefillAmount;
  Ref<ui::Text> textFuelAdRefillAmount;
  Ref<ui::Text> imageCurrency;
  Ref<Object> processingDimmer;
  Ref<UIButtonData> buttonPurchase;
  Ref<UIButtonData> buttonAd;
  Ref<Object> fuelRefillObject;
  Ref<ui::Text> textRefill;

  // State.
  Ref<RefreshHandler> refreshHandler;
  Ref<RecurringAction> fuelRefresh;
  TaskHandle routine;
  TaskHandle refillEffect;
  std::string activeCarId;
  std::string requestedCarId;
  std::optional<DataCarState> carState;
  bool adAvailableBackend = false;
  bool adAvailableRewardedAds = false;
  int64_t availableCurrency = 0;
  int32_t lastAdded = 0;
};

}  // namespace dravik
