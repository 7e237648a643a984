/*
 * Runs the empty-tank prompt, from the check that opens it to the flash after a refill. OnShow
 * subscribes to player refreshes and advert availability. Each refresh restarts one task, which
 * waits for the offer data and the server clock, copies the car's state and starts a one-second
 * tick. The tick redraws the countdown from that copy and closes the page at a full tank. Both
 * offer buttons lead to SendFuelRequest, and OnHide ends the subscriptions and the tick.
 */
#include "frontend/pages/fuel/no_fuel_page.h"

#include <utility>

#include "data/enums/enum_text.h"
#include "engine/ui/theme.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

// Null until the login manager exists and its static data is initialised, so callers test the
// result or wait for it first. The pointer leads into the login manager's own data and is fetched
// anew at each use.
const DataAdData* Offer() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data.Blob().sharedConfig.adData : nullptr;
}

std::optional<int64_t> ServerNow() {
  if (!ConnectionManager::HasInstance()) return std::nullopt;
  return ConnectionManager::Instance()->ServerBackedTimestamp();
}

}  // namespace

bool NoFuelPage::OpenIfEmpty(const PlayerIdentity& identity, const std::string& carId) {
  auto* car = identity.FindCarState(carId.empty() ? identity.selectedCarID : carId);
  if (!car || car->fuel.GetCurrentValue(ServerNow()) > 0) return false;
  if (!PageManager::HasInstance()) return false;
  // The page is given the id of the car that was found, so an empty carId reaches OnShow as the
  // selected car's id.
  return static_cast<bool>(PageManager::Require().Push(PageIds::Overlay::NO_FUEL, car->id));
}

void NoFuelPage::OnShow(const std::string& extraParam) {
  activeCarId = extraParam;
  // Keeps what the opener asked for, while activeCarId is worked out again at each refresh: an
  // empty request follows whichever car is selected by then.
  requestedCarId = extraParam;
  carState.reset();
  Page::OnShow(extraParam);
  SetProcessing(false);
  // Off until task_RefreshData has both a balance and a price to compare.
  buttonPurchase->SetInteractable(false);
  textFuelTimer->SetText("");
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&NoFuelPage::OnIdentityRefreshed), {},
                                                          Priority::Minor);
  // Cleared before the handler is registered, so an answer that comes during registration is not
  // overwritten.
  adAvailableRewardedAds = false;
  RewardedAdManager::RegisterAvailabilityHandler(AD_PLACEMENT, Bind(&NoFuelPage::OnAdAvailabilityChanged));
  RefreshAdButton();
  // The refill flash of an earlier opening does not show through a new one.
  refillEffect.Stop();
  fuelRefillObject->SetActive(false);
}

void NoFuelPage::OnHide() {
  Page::OnHide();
  // Closed by any means (back included), the page stops ticking: nothing of it runs while it is hidden.
  StopTicking();
  SetProcessing(false);
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
  RewardedAdManager::UnregisterAvailabilityHandler(AD_PLACEMENT, this);
}

// Ends the one-second tick and also a refresh task that is still waiting for data, which would
// otherwise start a new tick on a hidden page. The refill flash has its own handle and plays on.
void NoFuelPage::StopTicking() {
  if (fuelRefresh) Object::Destroy(fuelRefresh);
  fuelRefresh = {};
  routine.Stop();
}

void NoFuelPage::OnIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity || !IsShown()) return;
  // One refresh runs at a time: a newer identity replaces one whose task is still waiting.
  routine.Stop();
  routine = StartTask(task_RefreshData(*identity));
}

// Takes the identity by value because the task can stay suspended over many frames, long after the
// call that handed over the pointer has returned.
Task NoFuelPage::task_RefreshData(PlayerIdentity identity) {
  co_await Until([] { return Offer() != nullptr; });
  co_await Until([] { return ConnectionManager::TimeReady(); });
  activeCarId = requestedCarId.empty() ? identity.selectedCarID : requestedCarId;
  auto* car = identity.FindCarState(activeCarId);
  if (!car) {
    Log::Info(Logs::UI, "no-fuel page for car {} that is not owned closes", activeCarId);
    ClosePage();
    co_return;
  }
  // A copy, because the identity ends with this task while the tick goes on reading the car's
  // fuel.
  carState = *car;
  if (fuelRefresh) Object::Destroy(fuelRefresh);
  fuelRefresh = RecurringAction::Create(Ref<Component>(this), 1, [this] { RefreshFuel(); });
  adAvailableBackend = identity.IsAdAvailable(AD_PLACEMENT);
  const DataAdData& offer = *Offer();
  auto currency = ParseEnum<ResourceType>(offer.priceType);
  availableCurrency = identity.GetResourceCount(currency);
  textCost->SetText(std::to_string(offer.cost));
  imageCurrency->SetText(theme::IconText(currency == ResourceType::SoftCurrency ? theme::Icon::Coin : theme::Icon::Gem));
  RefreshAdButton();
  // An exact balance is enough: with 50 in hand, a cost of 50 turns the button on and a cost of 51
  // leaves it off.
  buttonPurchase->SetInteractable(availableCurrency >= offer.cost);
}

void NoFuelPage::RefreshFuel() {
  if (!carState) return;
  auto now = ServerNow();
  auto& fuel = carState->fuel;
  textFuelTimer->SetText(fuel.GetProgressTimer(now).value_or("00:00:00"));
  // With a maximum of 10 and 3 units now, the gain reads "+7". The floor of 0 keeps a tank above
  // its maximum from showing a negative gain.
  if (textFuelFullRefillAmount)
    textFuelFullRefillAmount->SetText("+" + std::to_string(std::max(fuel.generatedMax - fuel.GetCurrentValue(now), 0)));
  if (textFuelAdRefillAmount && Offer()) textFuelAdRefillAmount->SetText("+" + std::to_string(Offer()->fuelPerAd));
  if (fuel.GetCurrentValue(now) >= fuel.generatedMax) ClosePage();
}

void NoFuelPage::OnAdAvailabilityChanged(bool available) {
  adAvailableRewardedAds = available;
  RefreshAdButton();
}

// The children are switched along with the button, so an unavailable advert shows neither label
// nor icon, while the button object itself stays active.
void NoFuelPage::RefreshAdButton() {
  bool on = AdAvailable();
  buttonAd->SetInteractable(on);
  for (auto& child : buttonAd->Owner().Children())
    if (child->ActiveSelf() != on) child->SetActive(on);
}

bool NoFuelPage::PurchaseEnabled() const { return buttonPurchase->Button()->Interactable(); }
bool NoFuelPage::Processing() const { return processingDimmer->ActiveSelf(); }

void NoFuelPage::SetProcessing(bool on) {
  if (processingDimmer->ActiveSelf() != on) processingDimmer->SetActive(on);
}

void NoFuelPage::OnClick_PurchaseFuel() { SendFuelRequest(false); }

void NoFuelPage::OnClick_WatchAd() {
  SetProcessing(true);
  RewardedAdManager::DisplayRewardedVideo(AdLocation::OutOfFuel, AD_PLACEMENT, Bind([this](int code) {
                                            // Lifted whatever the result, so a video that fails
                                            // leaves the page usable. On success SendFuelRequest
                                            // raises the dimmer again.
                                            SetProcessing(false);
                                            // A tank that filled during the video closed the page; the
                                            // advert's unit has nowhere to go then.
                                            if (code == AdResultCode::Success && IsShown()) SendFuelRequest(true);
                                          }));
}

void NoFuelPage::SendFuelRequest(bool adWatched) {
  SetProcessing(true);
  // Read before the request goes out, so the flash can show the difference: 0 before and 1 after
  // gives "+1".
  int32_t before = carState ? carState->fuel.GetCurrentValue(ServerNow()) : 0;
  ServerAPI::API_PurchaseFuel({.carId = activeCarId, .watchAd = adWatched},
                              Bind([this, before](const answer::FuelPurchase& answer) {
                                ClosePage();
                                int32_t after = answer.carState.fuel.GetCurrentValue(ServerNow());
                                refillEffect.Stop();
                                refillEffect = StartTask(task_ShowRefill(std::max(after - before, 0)));
                              }),
                              Bind([this](int, const std::string&) { SetProcessing(false); }));
}

Task NoFuelPage::task_ShowRefill(int units) {
  textRefill->SetText("+" + std::to_string(units));
  fuelRefillObject->SetActive(true);
  co_await RealSeconds{REFILL_EFFECT_SECONDS};
  fuelRefillObject->SetActive(false);
}

void NoFuelPage::ClosePage() {
  SetProcessing(false);
  StopTicking();
  if (PageManager::HasInstance()) PageManager::Require().ClosePage(*this);
}

}  // namespace dravik
