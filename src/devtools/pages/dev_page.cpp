/*
 * Opens dialogs, widgets and menus with sample content, through one click handler apiece. The
 * usual handler pushes a page through the PageManager and fills it only if the push gave one back.
 * OnShow builds the tabs on first use and selects one, and choosing the events tab refills its
 * samples. The two Debug_ methods change the cached player locally and notify listeners without a
 * request, whereas the first-car steps do send requests to the server and the purchase button goes
 * through the PurchasesManager.
 */
#include "devtools/pages/dev_page.h"

#include <algorithm>

#include "data/common/lootbox.h"
#include "shop/lootbox/lootbox_page.h"
#include "shop/purchases/purchases_manager.h"

#include "analytics/consent/consent_management_helper.h"
#include "devtools/pages/dev_mentors_page.h"
#include "devtools/pages/pages_scene.h"
#include "engine/ui/theme.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/message_box_popup.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/popups/tutorial_page.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/driver/character_select_page.h"
#include "garage/driver/first_car_selection.h"
#include "garage/upgrade/car_unlock_animation_page.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "online/connection_manager.h"

namespace dravik::devtools {
namespace {
constexpr float SPINNER_SECONDS = 2;
}  // namespace

void DevPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  // Tabs are made on the first show only; without this check each later show would add them again.
  if (tabs->Tabs().empty()) {
    // The number given to SetActiveIndex is the position of the tab's body among the views, so
    // tabs and views must keep the same order.
    tabs->GenerateTab("DIALOGS", Bind([this] { views->SetActiveIndex(0); }), {})->SetTitle("DEV_TAB_DIALOGS", {});
    tabs->GenerateTab("WIDGETS", Bind([this] { views->SetActiveIndex(1); }), {})->SetTitle("DEV_TAB_WIDGETS", {});
    tabs->GenerateTab("MENUS", Bind([this] { views->SetActiveIndex(2); }), {})->SetTitle("DEV_TAB_MENUS", {});
    auto events = tabs->GenerateTab("EVENTS", Bind([this] {
                        views->SetActiveIndex(3);
                        FillEventSamples();
                      }),
                      {});
    events->SetTitle("DEV_TAB_EVENTS", {});
    // The dot of the events tab in the main menu, for the marker samples.
    events->SetAttentionMarker({{AttentionCategory::NewEvent, {}}, {AttentionCategory::EventClaim, {}}});
    tabs->GenerateTab("GARAGE", Bind([this] { views->SetActiveIndex(4); }), {})->SetTitle("DEV_TAB_GARAGE", {});
  }
  // The parameter is a tab id such as "GARAGE"; an empty one picks the first tab. This has to
  // follow the creation above, since front() needs a tab to exist.
  tabs->SelectTab(extraParam.empty() ? tabs->Tabs().front()->TabId() : extraParam);
}

void DevPage::Navigate(const std::string& extraParam) { tabs->SelectTab(extraParam); }

// A race phase of eight tiers with the player between the third and fourth, and a mini-game of
// seven steps at its fourth.
void DevPage::FillEventSamples() {
  DataEvent event;
  // The race parameters below carry the same phase id, which is what links them to this phase.
  event.phases.push_back({"P1", 0, 1});
  DataEventRaceParameters race;
  race.phaseId = "P1";
  // Each step lowers the points by 45 and raises the other two numbers by 10 and 2500. The first
  // tier is 400, 5 and 58000, and the last is 85, 75 and 75500.
  for (int i = 0; i < 8; ++i)
    race.tieredResources.push_back(
        {ResourceValue::Create(ResourceType::EventPoint, std::to_string(400 - 45 * i)), 5 + 10 * i, 58000 + 2500 * i});
  event.parameters.raceParams.push_back(race);
  // The player's 64321 lies between the third tier's 63000 and the fourth tier's 65500.
  if (tiers) tiers->Initialize(event, event.GetPhase("P1"), theme::palette::ACCENT, 64321);
  DataZelvaState zelva;
  for (auto type : {"REGULAR", "REGULAR", "JACKPOT", "REGULAR", "REGULAR", "JACKPOT", "GRAND_PRICE"})
    zelva.steps.push_back({type, {}, 0, {}});
  // Steps count from 0, so 3 is the fourth.
  zelva.currentStep = 3;
  if (levels) levels->Initialize(zelva);
}

void DevPage::OnClick_Confirm() {
  if (auto page = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    page->InitYesNo("DEV_CONFIRM_TITLE", {}, "DEV_CONFIRM_TEXT", {}, {}, {});
}

void DevPage::OnClick_Input() {
  if (auto page = PageManager::Require().Push<InputPage>(PageIds::Popup::INPUT_POPUP))
    page->Initialize("DEV_INPUT_TITLE", {}, "DEV_INPUT_TEXT", {}, {}, "GENERAL_OK", "DEV_INPUT_HINT");
}

void DevPage::OnClick_Retry() {
  PageManager::Require().ShowConfirmationPopup("NETWORK_ERROR_TITLE", {"503"}, "DEV_RETRY_TEXT", {}, {},
                                               "GENERAL_RETRY", {}, "GENERAL_CANCEL");
}

void DevPage::OnClick_Orientation() { PageManager::Require().Push(PageIds::Overlay::LANDSCAPE_SELECT); }

void DevPage::OnClick_Comic() {
  if (auto page = PageManager::Require().Push<HowToPlayComicPage>(PageIds::Popup::HOWTOPLAY_COMIC))
    page->Initialize({});
}

void DevPage::OnClick_Privacy() { StartTask(task_ShowPrivacy()); }

// Written as a task because the consent helper may not be ready at once. It is initialized only
// when needed, and the dialog is shown once it reports ready.
Task DevPage::task_ShowPrivacy() {
  if (!ConsentManagementHelper::Ready()) ConsentManagementHelper::Initialize();
  co_await Until([] { return ConsentManagementHelper::Ready(); });
  ConsentManagementHelper::ShowConsent({});
}

void DevPage::OnClick_Tracking() {
  if (auto page = PageManager::Require().Push<ATTConsentPage>(PageIds::Popup::ATT_CONSENT)) page->Initialize({});
}

void DevPage::OnClick_MessageBox() {
  // The box is pushed under an id of the development scene, not one from PageIds.
  if (auto page = PageManager::Require().Push<MessageBoxPopup>(DEV_MESSAGE_BOX_ID)) {
    page->SetContent("DEV_MESSAGE_TITLE", "DEV_MESSAGE_TEXT", {}, {}, MessageBoxPopup::Buttons::OkCancel, {}, {});
    page->SetToggle("DEV_MESSAGE_TOGGLE", {});
  }
}

// Nothing is processed: a timer puts the button back to active after SPINNER_SECONDS.
void DevPage::OnClick_Spinner() {
  spinner->SetButtonState(SpinnerButton::State::Processing);
  Invoke(
      SPINNER_SECONDS, [this] { spinner->SetButtonState(SpinnerButton::State::Active); }, true);
}

}  // namespace dravik::devtools

namespace dravik::devtools {
void DevPage::OnClick_Settings() { PageManager::Require().Push(PageIds::Overlay::SETTINGS); }
void DevPage::OnClick_Tooltip() { TooltipManager::Show(std::nullopt, "DEV_TOOLTIP_TEXT", {}); }

// As if the server had answered with a larger amount: the cached record changes and its listeners hear.
void DevPage::Debug_Gain(ResourceType type, int64_t amount) {
  auto connection = ConnectionManager::Instance();
  if (!connection) return;
  auto* cached = connection->TryGetCache<PlayerIdentity>();
  if (!cached) return;
  // Works on a copy and hands the whole record back through SetCache, so the cached one is not
  // edited in place.
  PlayerIdentity identity = *cached;
  bool found = false;
  for (auto& r : identity.inventory)
    if (r.ID() == type) {
      // Amounts are stored as text, so the value goes through an integer and back: "500" with a
      // gain of 25 becomes "525".
      r.value = std::to_string(r.ValueAsInteger() + amount);
      found = true;
    }
  // A resource the player does not have yet is added with the gain as its full amount.
  if (!found) identity.inventory.push_back(ResourceValue::Create(type, std::to_string(amount)));
  connection->SetCache(std::move(identity));
  // Must follow SetCache, so that listeners who read the cache on this call find the new amounts.
  connection->OnCacheRefreshed(typeid(PlayerIdentity));
}

// Works like Debug_Gain, but on the blueprint list, where the counts are numbers and not text.
void DevPage::Debug_GainBlueprints(const std::string& carId, int32_t count) {
  auto connection = ConnectionManager::Instance();
  if (!connection) return;
  auto* cached = connection->TryGetCache<PlayerIdentity>();
  if (!cached) return;
  PlayerIdentity identity = *cached;
  auto it = std::find_if(identity.blueprints.begin(), identity.blueprints.end(),
                         [&](const auto& b) { return b.id == carId; });
  // A car without an entry gets one at 0, to which the count is then added: a gain of 3 gives 3.
  // The iterator is taken from insert because growing the vector can invalidate the old one.
  if (it == identity.blueprints.end()) it = identity.blueprints.insert(identity.blueprints.end(), {carId, 0});
  it->value += count;
  connection->SetCache(std::move(identity));
  connection->OnCacheRefreshed(typeid(PlayerIdentity));
}

// Everything locked, the target lifted over the dimmer with the small mentor bubble beside it; its
// tap runs the flow's step (which closes the bubble), then its own.
void DevPage::OnClick_Highlight() {
  auto ftue = ButtonRegistry::Instance();
  if (!ftue) return;
  // Locking comes before the highlight, so that the target is the one button left to tap.
  ftue->LockAllButtons({});
  // The tap comes later, so the registry is tested again and the mentor page is looked up by id
  // instead of being captured; if it has already closed, nothing more happens.
  ftue->SetHighlight("DEV_HIGHLIGHT_TARGET", Bind([ftue] {
                       if (ftue) ftue->UnlockButtons();
                       if (auto pages = PageManager::Instance())
                         if (auto mentor = pages->Find(PageIds::Popup::MENTOR)) pages->ClosePage(*mentor);
                     }),
                     true, true);
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeSmall("MENTOR_2", {"DEV_MENTOR_POINT"}, false, {});
}

void DevPage::OnClick_Mentor() {
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeLarge("MENTOR_1", {"DEV_MENTOR_LINE_1", "DEV_MENTOR_LINE_2", "DEV_MENTOR_LINE_3"},
                            "GENERAL_CONTINUE", {}, true, HowToPlayComic::Drifting);
}

void DevPage::OnClick_MentorQuestion() {
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeQuestion("MENTOR_10", "DEV_MENTOR_ASK", "DEV_MENTOR_QUESTION", "GENERAL_YES", "GENERAL_NO", {});
}

void DevPage::OnClick_Mentors() {
  using Dialog = MentorDialogPage::MentorDialog;
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeMultipleMentors({Dialog{"MENTOR_1", {}, std::vector<std::string>{"DEV_MENTORS_A"}},
                                       Dialog{"MENTOR_2", {}, std::vector<std::string>{"DEV_MENTORS_B"}},
                                       Dialog{"MENTOR_10", {}, std::vector<std::string>{"DEV_MENTORS_C"}},
                                       Dialog{"MENTOR_10", {}, std::nullopt}},
                                      "GENERAL_CONTINUE", {});
}
void DevPage::OnClick_MentorRewards() {
  using enum ResourceType;
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeRewards("MENTOR_1", "DEV_MENTOR_REWARDS", "GENERAL_CONTINUE", {},
                              {ResourceValue::Create(SoftCurrency, "500"), ResourceValue::Create(HardCurrency, "20"),
                               ResourceValue::Create(Reputation, "40")});
}

void DevPage::OnClick_Tutorial() {
  if (auto tutorial = PageManager::Require().Push<TutorialPage>(PageIds::Popup::TUTORIAL))
    tutorial->Initialize("DEV_TUTORIAL_TITLE",
                         {"ui/icons/track_desert_banner", "ui/icons/track_forest_banner", "ui/icons/track_arctic_banner"},
                         {"DEV_TUTORIAL_1", "DEV_TUTORIAL_2", "DEV_TUTORIAL_3"}, {});
}

void DevPage::OnClick_NoFuel() { PageManager::Require().Push(PageIds::Overlay::NO_FUEL); }

void DevPage::OnClick_LootBox() {
  // Wraps a loot box as a reward: the box is written as JSON into the value of a LootboxOpen
  // resource, so its contents travel inside an ordinary entry of the reward list.
  auto box = [](const char* look, int tier, std::vector<ResourceValue> contents) {
    DataLootbox b = DataLootbox::Create_DataLootBox(look, tier, std::move(contents), "dev_box");
    return ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(b));
  };
  // Mixes plain currencies with two boxes of different look and tier, so that one run shows both
  // kinds of reward.
  RewardWrapper rewards;
  rewards.rewards = {
      ResourceValue::Create(ResourceType::SoftCurrency, "500"),
      ResourceValue::Create(ResourceType::HardCurrency, "25"),
      box("lootbox_blue", 1,
          {ResourceValue::Create(ResourceType::SoftCurrency, "300"),
           ResourceValue::Create(ResourceType::Blueprint, R"({"id":"KESTREL_DUNE","value":3})"),
           ResourceValue::Create(ResourceType::HardCurrency, "10"),
           ResourceValue::Create(ResourceType::Customization,
                                 R"({"carId":"KESTREL_DUNE","customizationId":"DECAL_CHECKER","customizationType":"DECAL"})")}),
      box("lootbox_gold", 4, {ResourceValue::Create(ResourceType::SoftCurrency, "900")}),
  };
  LootBoxPage::Show(rewards, {}, ItemSource::Debug);
}

void DevPage::OnClick_Purchase() {
  if (!PurchasesManager::HasInstance()) return;
  auto& shop = PurchasesManager::Require();
  std::vector<const DataPurchasesItem*> offers;
  // Only items that ask for the purchase popup and can still be bought are kept. An item with no
  // purchase limit counts as having 1 left, while a limit used down to 0 drops it.
  for (const auto* item : shop.ShopContent().GetAllItems())
    if (item->ShowPurchasePopup() && item->constraints.purchasesLeft.value_or(1) > 0) offers.push_back(item);
  // Also protects the remainder below from a division by zero.
  if (offers.empty()) return;
  // Being static, the counter outlives the page, so repeated clicks walk through the offers: with
  // three of them the order is 0, 1, 2, 0.
  static size_t next = 0;
  const auto& item = *offers[next++ % offers.size()];
  // The price text stays empty for an item without an in-game price.
  std::string price = item.priceData.ingamePrice ? std::to_string(item.priceData.ingamePrice->value) : std::string();
  shop.BuyItem(item, price, {});
}
}  // namespace dravik::devtools

namespace dravik::devtools {
namespace {
// Shared by the first-car flow and the unlock button; does nothing if the page could not be
// pushed.
void Reveal(const std::string& carId) {
  if (auto page = PageManager::Require().Push<CarUnlockAnimationPage>(PageIds::Overlay::CAR_UNLOCK))
    page->Initialize(carId, {});
}
}  // namespace

// Preloading is started before the page is pushed.
void DevPage::OnClick_CharacterSelect() {
  CharacterSelectPage::PreloadAll();
  if (auto page = PageManager::Require().Push<CharacterSelectPage>(PageIds::Overlay::FTUE_CHAR_SELECT))
    page->Initialize();
}

// The page only reports the choice; SendFirstCar does the server work and receives a callback to
// run when the choice has been accepted.
void DevPage::OnClick_FirstCar() {
  if (auto page = PageManager::Require().Push<FirstCarSelection>(PageIds::Overlay::FTUE_CAR_SELECT))
    page->Initialize(Bind(&DevPage::SendFirstCar));
}

// Runs three requests in a row, each sent from the previous one's answer: store the choice, unlock
// the car, move on to the first league race. Callback and index are captured by value, since this
// call has returned by the time an answer arrives.
void DevPage::SendFirstCar(int32_t index, Callback<> done) {
  ServerAPI::API_MoveToFtueState(
      request::FtueUpdateState{FtueState::C_2_UnlockCar, index}, Bind([this, index, done](const answer::FtueUpdateState&) {
        // The page is told before the checks below, so it hears of the accepted choice even when
        // no car can be found for it.
        if (done) done();
        if (!LoginManager::HasInstance()) return;
        auto& choice = LoginManager::Instance()->StaticData().Blob().sharedConfig.ftueCarSelection;
        // The sign is tested before the cast, because -1 as a size_t would be a huge number.
        if (index < 0 || static_cast<size_t>(index) >= choice.size()) return;
        std::string carId = choice[static_cast<size_t>(index)];
        // With the blueprints just granted, as the flow's unlock card does; then on to the first league race.
        ServerAPI::API_UnlockCar(carId, Bind([carId](const answer::UnlockCar&) {
                                   // Sent only once the unlock has been answered; the reveal
                                   // follows at once, without waiting for this request.
                                   ServerAPI::API_MoveToFtueState(request::FtueUpdateState{FtueState::D_PvPFirst, 0}, {});
                                   Reveal(carId);
                                 }),
                                 {});
      }));
}

void DevPage::OnClick_CarUnlock() {
  auto connection = ConnectionManager::Instance();
  const auto* identity = connection ? connection->TryGetCache<PlayerIdentity>() : nullptr;
  std::string carId = identity ? identity->selectedCarID : std::string();
  // The configured default car steps in when there is no cached player or no selected car,
  // provided the static data has been loaded.
  if (carId.empty() && LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized())
    carId = LoginManager::Instance()->StaticData().Blob().sharedConfig.defaultCar;
  Reveal(carId);
}

void DevPage::OnClick_ActivePerks() { PageManager::Require().Push(PageIds::Overlay::ACTIVE_PERKS); }

void DevPage::OnClick_MentorsTab() { PageManager::Require().Push(DEV_MENTORS_ID); }

// Opens the page on the first mentor in the static data. If the data is not ready or lists no
// mentors, the parameter is an empty string.
void DevPage::OnClick_MentorInfo() {
  std::string first;
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized()) {
    const auto& mentors = LoginManager::Instance()->StaticData().Blob().MentorData();
    if (!mentors.empty()) first = mentors.front().mentorId;
  }
  PageManager::Require().Push(PageIds::Overlay::MENTOR_INFO, first);
}

}  // namespace dravik::devtools
