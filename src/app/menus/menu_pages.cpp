#include "app/menus/menu_pages.h"

#include "career/map/career_page.h"
#include "frontend/pages/fuel/no_fuel_page.h"
#include "frontend/pages/idrun/idrun_page.h"
#include "frontend/pages/messages/messages_page.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/settings/settings_page.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/dynamic_popup.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/landscape_select_page.h"
#include "frontend/popups/tutorial_page.h"
#include "frontend/popups/two_stage_rating_page.h"
#include "frontend/tabs/main_page.h"
#include "frontend/tabs/main_view_page.h"
#include "garage/card/player_card_page.h"
#include "garage/carviews/standalone_car_view.h"
#include "garage/driver/character_select_page.h"
#include "garage/driver/first_car_selection.h"
#include "garage/garage/garage_level_page.h"
#include "garage/garage/garage_levelup_page.h"
#include "garage/garage/garage_page.h"
#include "garage/garage/main_page_car_widget.h"
#include "garage/garage/ranking_info_page.h"
#include "garage/mentors/mentor_info_page.h"
#include "garage/profile/player_edit_page.h"
#include "garage/profile/profile_page.h"
#include "garage/upgrade/active_perks_page.h"
#include "garage/upgrade/car_unlock_animation_page.h"
#include "garage/upgrade/car_upgrade_page.h"
#include "race/rooms/matchmake_page.h"
#include "shop/lootbox/lootbox_page.h"
#include "shop/purchases/purchase_box_popup.h"
#include "shop/page/shop_page.h"

namespace dravik::menus {
namespace {

template <class T>
std::function<Ref<Page>(PageSetup)> Maker() {
  return [](PageSetup setup) -> Ref<Page> { return Page::Create<T>(std::move(setup)); };
}

PageSetup Popup(std::string_view id, bool backButton = true) {
  return {.id = std::string(id), .type = PageType::Popup, .backButtonEnabled = backButton};
}

}  // namespace

const std::vector<MenuPageEntry>& MenuPages() {
  using namespace PageIds;
  static const std::vector<MenuPageEntry> pages = [] {
    std::vector<MenuPageEntry> list;
    MainPage::PlugCarPanel([](ui::Node parent) -> Ref<Object> {
      auto widget = UIMainPageCarWidget::Create(parent, "CarWidget");
      ui::Node(widget->OwnerRef()).Free().Fill();
      return widget->OwnerRef();
    });
    list.push_back({MainViewPage::TabSetup(std::string(Main::MAIN)), PageScene::MainMenu, Maker<MainPage>()});
    list.push_back({MainViewPage::TabSetup(std::string(Main::GARAGE)), PageScene::MainMenu, Maker<GaragePage>()});
    list.push_back({MainViewPage::TabSetup(std::string(Main::SHOP)), PageScene::MainMenu, Maker<ShopPage>()});
    for (auto id : {Main::EVENTS, Main::TEAMS})
      list.push_back({MainViewPage::TabSetup(std::string(id)), PageScene::MainMenu, Maker<MainViewPage>()});
    list.push_back({Popup(Popup::CONFIRMATION), PageScene::Both, Maker<ConfirmationPage>()});
    list.push_back({Popup(Popup::INPUT_POPUP), PageScene::MainMenu, Maker<InputPage>()});
    list.push_back({Popup(Overlay::LANDSCAPE_SELECT, false), PageScene::MainMenu, Maker<LandscapeSelectPage>()});
    list.push_back({Popup(Popup::HOWTOPLAY_COMIC), PageScene::Both, Maker<HowToPlayComicPage>()});
    list.push_back({Popup(Overlay::DYNAMIC_POPUP), PageScene::MainMenu, Maker<DynamicPopup>()});
    list.push_back({Popup(Overlay::NO_FUEL), PageScene::MainMenu, Maker<NoFuelPage>(), true});
    // A message's rewards are revealed after it closes; their gains fly once the reveal is done.
    auto messages = Popup(Overlay::PLAYER_MESSAGES);
    messages.blockHoover = true;
    list.push_back({messages, PageScene::MainMenu, Maker<MessagesPage>()});
    list.push_back({Popup(Overlay::SETTINGS), PageScene::MainMenu, Maker<SettingsPage>()});
    list.push_back({Popup(Popup::PRIVACY_SETTINGS), PageScene::MainMenu, Maker<PrivacySettingsPage>()});
    // The tracking question of start-up; only its answer closes it.
    auto tracking = Popup(Popup::ATT_CONSENT, false);
    tracking.menuHeaderState = HeaderState::None;
    list.push_back({tracking, PageScene::Both, Maker<ATTConsentPage>()});
    // Opened from the settings and from the start-up's existing-player button.
    list.push_back({Popup(Popup::Idrun_LOGIN), PageScene::Both, Maker<IdrunPage>()});
    list.push_back({Popup(Overlay::TWOSTAGE_RATING), PageScene::MainMenu, Maker<TwoStageRatingPromptPage>()});
    list.push_back({Popup(Overlay::TWOSTAGE_REPORT), PageScene::MainMenu, Maker<TwoStageRatingPromptReportPage>()});
    // The mentor speaks over the first-time flow's dimmer, which the back key must not undo.
    auto mentor = Popup(Popup::MENTOR, false);
    mentor.menuHeaderState = HeaderState::Inherit;
    list.push_back({mentor, PageScene::Both, Maker<MentorDialogPage>(), true});
    list.push_back({Popup(Popup::TUTORIAL), PageScene::MainMenu, Maker<TutorialPage>(), true});
    // Back cancels the matching while cancel is shown.
    list.push_back({Popup(Overlay::MATCHMAKE), PageScene::MainMenu, Maker<MatchmakePage>()});
    list.push_back({{.id = std::string(Overlay::CAREER), .type = PageType::Fullscreen},
                    PageScene::MainMenu, Maker<CareerPage>()});
    // The reveal covers the menu and keeps the header's counters, which the gains fly into afterwards.
    auto loot = Popup(Popup::LOOTBOX);
    loot.type = PageType::Fullscreen;
    loot.menuHeaderState = HeaderState::Inherit;
    loot.blockHoover = true;
    list.push_back({loot, PageScene::MainMenu, Maker<LootBoxPage>()});
    list.push_back({Popup(Overlay::POPUP_PURCHASE), PageScene::MainMenu, Maker<PurchaseBoxPopup>()});
    // The garage's level-up waits for the garage tokens' flight into the counter to end first.
    auto levelUp = Popup(Overlay::GARAGE_LEVELUP);
    levelUp.hideCameraView = false;  // celebrated over the garage as it is
    list.push_back({levelUp, PageScene::MainMenu, Maker<GarageLevelupPage>()});
    list.push_back({{.id = std::string(Overlay::GARAGE_LEVEL), .type = PageType::Fullscreen}, PageScene::MainMenu,
                    Maker<GarageLevelPage>()});
    list.push_back({{.id = std::string(Overlay::MENTOR_INFO), .type = PageType::Fullscreen}, PageScene::MainMenu,
                    Maker<MentorInfoPage>()});
    // The unlocked car's reveal covers the menu and its header.
    list.push_back({{.id = std::string(Overlay::CAR_UNLOCK), .type = PageType::Fullscreen,
                     .menuHeaderState = HeaderState::None},
                    PageScene::MainMenu, Maker<CarUnlockAnimationPage>(), true});
    // The first-time flow's driver and first car: the back key must neither skip nor stall them.
    for (auto [id, make] : {std::pair{Overlay::FTUE_CHAR_SELECT, Maker<CharacterSelectPage>()},
                            std::pair{Overlay::FTUE_CAR_SELECT, Maker<FirstCarSelection>()}})
      list.push_back({{.id = std::string(id), .type = PageType::Fullscreen, .backButtonEnabled = false,
                       .menuHeaderState = HeaderState::None},
                      PageScene::MainMenu, make, true});
    list.push_back({Popup(Overlay::ACTIVE_PERKS), PageScene::MainMenu, Maker<ActivePerksPage>()});
    list.push_back({Popup(Overlay::RANKING_INFO), PageScene::MainMenu, Maker<RankingInfoPage>()});
    list.push_back({{.id = std::string(Overlay::PROFILE), .type = PageType::Fullscreen}, PageScene::MainMenu,
                    Maker<ProfilePage>()});
    list.push_back({Popup(Overlay::PLAYER_EDIT), PageScene::MainMenu, Maker<PlayerEditPage>()});
    // The car upgrade page stands over the podium car: the menu camera stays visible and sharp, and the
    // garage level's flights are not held back.
    auto upgrade = Popup(Overlay::CAR_UPGRADE);
    upgrade.type = PageType::Fullscreen;
    upgrade.hideCameraView = false;
    upgrade.blurBackground = false;
    list.push_back({upgrade, PageScene::MainMenu, Maker<CarUpgradePage>()});
    // A player's card, from the menus and from the race's results; its cars open full-screen over it.
    list.push_back({{.id = std::string(Overlay::PLAYER_CARD), .type = PageType::Fullscreen},
                    PageScene::MainMenuAndRace, Maker<PlayerCardPage>()});
    list.push_back({{.id = std::string(Overlay::STANDALONE_CAR_VIEW), .type = PageType::Fullscreen,
                     .menuHeaderState = HeaderState::None},
                    PageScene::MainMenuAndRace, Maker<StandaloneCarView>(), true});
    return list;
  }();
  return pages;
}

std::vector<Ref<Page>> CreatePages(PageScene scene) {
  std::vector<Ref<Page>> made;
  for (auto& entry : MenuPages())
    if ((static_cast<int>(entry.scenes) & static_cast<int>(scene)) != 0) made.push_back(entry.create(entry.setup));
  return made;
}

std::vector<Ref<Page>> CreateStackedPages() {
  std::vector<Ref<Page>> made;
  for (auto& entry : MenuPages())
    if (entry.setup.type != PageType::MainPage) made.push_back(entry.create(entry.setup));
  return made;
}

}  // namespace dravik::menus
