/*
 * Shows the upgrade page of one car: its names, power, rank and fuel, over tabs for stats, tuning
 * and customization. The page reads the car and the tab from its parameter and passes them to the
 * view, which shows the loading layout and starts an identity refresh. The first identity to
 * arrive opens the requested tab; later ones update the figures and leave the tab alone. Deferred
 * changes are flushed when the page hides, and car modifications also when the application pauses.
 */
#include "garage/upgrade/car_upgrade_page.h"

#include "data/api/requests/account.h"
#include "data/enums/enum_text.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "frontend/menuscene/standalone_player_visual_loader.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/upgrade_data.h"
#include "online/connection_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "toolbox/core/searchable_scene_object.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"

namespace dravik {

// --- Page buttons ---

void CarUpgradeTabPageButton::Initialize(ITabViewContext* view, std::function<void(ITabViewContext*)> onClick,
                                         const std::string& carId) {
  // A plain pointer, not owned: the view has to live as long as the button does.
  tabView = view;
  onButtonClicked = std::move(onClick);
  if (tabNameText) tabNameText->SetKey(view->TabTag());
  if (markerItem && view->TabTag() == CarCustomizationView::TAB_TAG) {
    // The entry with the empty id stands for the category as a whole, and each decal found adds
    // its own. Two decals make three entries; without static data the first stands alone.
    std::vector<AttentionDetails> details{{AttentionCategory::Customization, ""}};
    if (auto* blob = upgrade::Blob())
      for (auto& id : blob->carCustomizations.GetFilteredIds(carId, CustomizationType::Decal, true))
        details.push_back({AttentionCategory::Customization_Unique, id});
    markerItem->SetDetails(std::move(details));
  }
  if (auto data = Owner().Get<UIButtonData>()) data->Initialize(view->TabTag());
}

void CarUpgradeTabPageButton::SetActiveStatus(bool active) {
  isActive = active;
  if (activeImage) activeImage->SetActive(active);
  if (inactiveImage) inactiveImage->SetActive(!active);
  if (tabNameText) tabNameText->SetColor(active ? activeColor : inactiveColor);
}

void CarUpgradeTabPageButton::OnClick() {
  // A tap on the tab that is already active does nothing, so its view is not opened a second time.
  if (!isActive && onButtonClicked) onButtonClicked(tabView);
}

// --- The view ---

void CarUpgradeView::Initialize(const DataCarConfig& car, const std::string& tabTag) {
  // A copy is kept, because refreshes and tab changes need the car long after this call.
  carData = car;
  if (carNameLabel) carNameLabel->SetKey(car.LocalizationTag());
  if (carManufacturerLabel) carManufacturerLabel->SetKey(car.manufacturerTag);
  if (carTierText) carTierText->SetText(EnumText(car.GetTier()));
  if (rarityText) rarityText->SetKey(LocalizationHelper::FindRarityTag(RarityName(car.GetRarity())));
  // Kept for later: the tab cannot open until an identity has arrived.
  firstTabToOpen = tabTag;
  tabPageButtons.clear();
  if (tabPageButtonsContainer) tabPageButtonsContainer->DestroyChildren();
  // The views stay closed until the first refresh opens one.
  for (ITabViewContext* v : std::initializer_list<ITabViewContext*>{carStatsUpgradeView.Get(), carTuningUpgradeView.Get(),
                                                                    carCustomizationView.Get()})
    v->Close();
  // The order here is the order of the buttons. A car that cannot be customized gets no third
  // button, and its view is disabled instead.
  std::vector<ITabViewContext*> views{carStatsUpgradeView.Get(), carTuningUpgradeView.Get()};
  if (car.isCustomizable)
    views.push_back(carCustomizationView.Get());
  else
    carCustomizationView->DisableView();
  for (auto* v : views) {
    auto b = MakePageButton(v);
    b->Initialize(v, [this](ITabViewContext* view) { OpenTabPage(view); }, car.id);
    tabPageButtons.push_back(b);
  }
  SetLayout(Layout::Loading);
  // Makes the next identity open a tab rather than just update the figures.
  isInitialized = false;
  Color tint = Colors::BluePrintColor(RarityName(car.GetRarity()));
  if (carNameLabel) carNameLabel->SetColor(tint);
  if (rarityText) rarityText->SetColor(tint);
  // The tint replaces the colour but not the transparency: an image at alpha 0.3 stays at 0.3.
  for (auto* images : {&coloredImages, &coloredRegularImages})
    for (auto& image : *images)
      if (image) image->SetColor(tint.WithAlpha(image->GetColor().a));
  if (rankButton) {
    // The disabled colour and the fade stay the button's own.
    rankButton->colors.normal = rankButton->colors.highlighted = tint;
    // Halfway to black, so a channel at 0.8 drops to 0.4 while the button is held.
    rankButton->colors.pressed = Lerp(tint, Color::Black(), 0.5f);
  }
  // A handler left from an earlier car must go first, or both would report to this view.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  // Comes last because its answer switches the layout and opens a tab, for which the buttons must
  // already exist.
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(
      OwnerRef(), Bind([this](const PlayerIdentity* id) { OnPlayerIdentityRefreshed(id); }), "upgrade_identity",
      Priority::Minor);
}

void CarUpgradeView::SetLayout(Layout layout) {
  if (loadingRoot) loadingRoot->SetActive(layout == Layout::Loading);
  if (errorRoot) errorRoot->SetActive(layout == Layout::Error);
  if (readyRoot) readyRoot->SetActive(layout == Layout::Ready);
}

void CarUpgradeView::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  // A null identity means there is nothing to show; the error layout stays until a later answer
  // brings one.
  if (!identity) {
    SetLayout(Layout::Error);
    return;
  }
  SetLayout(Layout::Ready);
  // Worked out again on each refresh, so a car unlocked meanwhile moves from the preview part to
  // the owned part.
  bool owned = identity->IsCarUnlocked(carData.id);
  if (rootPreview) rootPreview->SetActive(!owned);
  if (rootOwned) rootOwned->SetActive(owned);
  if (!isInitialized) {
    isInitialized = true;
    // Stats is the fallback: an empty tag, or one that matches neither of the two below, opens it.
    ITabViewContext* first = carStatsUpgradeView.Get();
    if (firstTabToOpen == CarCustomizationView::TAB_TAG) first = carCustomizationView.Get();
    if (firstTabToOpen == CarTuningUpgradeView::TAB_TAG) first = carTuningUpgradeView.Get();
    OpenTabPage(first);
  }
  if (garageLevelWidget) garageLevelWidget->SetContent(*identity);
  DataCarState state = identity->GetCarStateOrDummy(carData);
  if (powerText)
    powerText->SetText(
        std::to_string(carData.stats.GetStatsCombinedFullDisplayValue(state, &identity->mentorStates, upgrade::Mentors())));
  if (maxPowerText) maxPowerText->SetText("/" + std::to_string(carData.GetStatsCombinedMaxDisplayValue(upgrade::Mentors())));
  if (carRankingWidget) {
    carRankingWidget->Owner().SetActive(state.matchmakingRank.has_value());
    carRankingWidget->SetContent(carData, state);
  }
  // Fuel depends on the server's clock. Before that is ready nothing is stored, and Update returns
  // at once.
  if (ConnectionManager::TimeReady()) {
    fuel = state.fuel;
    untilFuelUpdate = 0;
    ShowFuel();
  }
}

void CarUpgradeView::ShowFuel() {
  if (!fuel) return;
  auto now = ConnectionManager::ServerTime();
  // The amount is worked out for the given moment, not read from a stored number, so it can change
  // between two refreshes.
  int32_t current = fuel->GetCurrentValue(now);
  if (textFuelAmount) textFuelAmount->SetText(std::to_string(current));
  if (textFuelMax) textFuelMax->SetText("/" + std::to_string(fuel->generatedMax));
  if (textFuelTimer) {
    textFuelTimer->SetText(fuel->GetProgressTimer(now).value_or(""));
    // Hidden through alpha, so the text keeps its place in the layout. At 7 of 10 the timer shows;
    // at 10 of 10 it is invisible.
    textFuelTimer->SetAlpha(current < fuel->generatedMax ? 1 : 0);
  }
}

void CarUpgradeView::Update() {
  if (!fuel) return;
  // Counts in unscaled seconds and redraws about once a second. A refresh sets it to zero, so the
  // next frame redraws at once and the count starts over.
  untilFuelUpdate -= Time::UnscaledDelta();
  if (untilFuelUpdate > 0) return;
  untilFuelUpdate = 1;
  ShowFuel();
}

void CarUpgradeView::OpenTabPage(ITabViewContext* view) {
  auto* identity = upgrade::Identity();
  // Without an identity nothing changes: the buttons keep their state and the open view stays
  // open.
  if (!identity) return;
  // Opening and closing happen in one pass in button order. Going from the first tab to the third
  // closes the old view before the new one opens; going back, the new one opens first. The views
  // must cope with both orders.
  for (auto& b : tabPageButtons) {
    if (!b) continue;
    if (b->TabView() == view) {
      b->SetActiveStatus(true);
      view->Open(carData, *identity);
      activeTab = view->TabTag();
    } else {
      b->SetActiveStatus(false);
      b->TabView()->Close();
    }
  }
}

StatId CarUpgradeView::GetCurrentUpgradeTabType() const {
  // Stats and tuning have their own stat tabs, so the active page's tabs are asked. Any other tag
  // gives Undefined.
  if (activeTab == CarTuningUpgradeView::TAB_TAG) return carTuningUpgradeView->carUpgradeTabsView->CurrentTabType();
  if (activeTab == CarStatsUpgradeView::TAB_TAG) return carStatsUpgradeView->carUpgradeTabsView->CurrentTabType();
  return StatId::Undefined;
}

void CarUpgradeView::OnHide() {
  if (tabPageButtonsContainer) tabPageButtonsContainer->DestroyChildren();
  tabPageButtons.clear();
}

void CarUpgradeView::OnClick_Retry() {
  SetLayout(Layout::Loading);
  // The same handler is used again; the loading layout stays until its callback reports.
  if (refreshHandler) refreshHandler->Refresh();
}

void CarUpgradeView::OnDisable() {
  // Without its handler the view gets no more identities, and with the fuel cleared Update has
  // nothing to draw. Initialize is needed to start it again.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
  isInitialized = false;
  fuel.reset();
}

// --- The page ---

void CarUpgradePage::Awake() {
  Page::Awake();
  if (World::Exists()) World::Get().onPause.Add(Bind(&CarUpgradePage::OnApplicationPause));
}

// Looked up on each call and empty when the display is not in the scene, so callers test the
// result.
Ref<StandalonePlayerVisualLoader> CarUpgradePage::VisualLoader() {
  auto display = SearchableSceneObject::Find("PlayerDisplay");
  return display ? display->Get<StandalonePlayerVisualLoader>() : Ref<StandalonePlayerVisualLoader>();
}

void CarUpgradePage::SetContent(const DataCarConfig& car, const std::string& tabTag) {
  carUpgradeView->Initialize(car, tabTag);
  auto* identity = upgrade::Identity();
  if (!identity) {
    // Without an identity it cannot be known whether the car is owned, so the page closes itself.
    PopSelf();
    return;
  }
  isPreview = !identity->IsCarUnlocked(car.id);
  if (isPreview) {
    // Puts the car the player does not own on display in the menu scene; OnHide takes the override
    // back.
    if (auto loader = VisualLoader()) loader->OverrideVisual(car.id);
  } else if (car.id != identity->selectedCarID) {
    // An owned car that is not the selected one is put into an identity update. The update is
    // deferred, and OnHide flushes it.
    if (auto manager = ConnectionManager::Instance())
      manager->DeferWebRequest(request::UpdateIdentity::Create("", car.id, std::nullopt, std::nullopt, {}, "", ""));
  }
}

void CarUpgradePage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (auto loader = VisualLoader()) carAnimator = loader->animator;
  if (carAnimator) carAnimator->Rebind();
  // With no parameter the page opens without content, which SetContent can supply afterwards.
  if (extraParam.empty()) return;
  // "carA|MENU_UPGRADE_TUNING" splits into the car "carA" and the tuning tab. With "carA" alone
  // the search gives npos, so the whole text is the id and the tab stays empty.
  auto bar = extraParam.find('|');
  std::string carId = extraParam.substr(0, bar);
  std::string tab = bar == std::string::npos ? std::string() : extraParam.substr(bar + 1);
  if (auto* car = upgrade::FindCar(carId))
    SetContent(*car, tab);
  else
    PopSelf();
}

void CarUpgradePage::OnHide() {
  Page::OnHide();
  carUpgradeView->OnHide();
  // The override is lifted only if this page set it, and the flag is cleared so that a second hide
  // does not repeat it.
  if (isPreview)
    if (auto loader = VisualLoader()) loader->OverrideVisual("");
  isPreview = false;
  ServerAPI::API_FlushCarModifications({});
  ServerAPI::API_FlushIdentityUpdate({});
}

void CarUpgradePage::OnApplicationPause(bool paused) {
  // A paused application may be ended without the page ever hiding, so pending car changes are
  // sent now.
  if (paused) ServerAPI::API_FlushCarModifications({});
}

void CarUpgradePage::OnBackButtonPressed() { PopSelf(); }

void CarUpgradePage::CloseView() { PopSelf(); }

void CarUpgradePage::OnClick_SelectCar() {
  // The page goes first, so that the topmost page asked for below is the one underneath. If that
  // is the garage, the main tab is activated; over any other page, closing is enough.
  PopSelf();
  if (!PageManager::HasInstance()) return;
  auto* tabs = PageManager::Instance()->MainTabs();
  auto top = PageManager::Instance()->TopmostPage();
  if (tabs && top && top->PageId() == PageIds::Main::GARAGE) tabs->ActivateTab(std::string(PageIds::Main::MAIN), "");
}

const std::string& CarUpgradePage::ActiveTab() const { return carUpgradeView->ActiveTab(); }

StatId CarUpgradePage::CurrentUpgradeTabType() const { return carUpgradeView->GetCurrentUpgradeTabType(); }

}  // namespace dravik
