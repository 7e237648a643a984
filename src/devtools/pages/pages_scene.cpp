#include "devtools/pages/pages_scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devtools/pages/dev_page.h"
#include "shop/lootbox/lootbox_page.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/pages/fuel/no_fuel_page.h"
#include "frontend/pages/idrun/idrun_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/landscape_select_page.h"
#include "frontend/popups/tutorial_page.h"
#include "frontend/popups/message_box_popup.h"
#include "frontend/popups/two_stage_rating_page.h"
#include "frontend/pages/settings/settings_page.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/widgets/header/menu_header.h"
#include "frontend/widgets/hoover/hoover_helper.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::devtools {
namespace {
// The built English table beside the program (build/<preset>/content), when no table is loaded yet.
void LoadEnglishTexts() {
  if (LocalizationHelper::Initialized()) return;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  std::ifstream file(exe.parent_path().parent_path() / "content" / "texts" / "en.csv");
  if (!file) return;
  std::stringstream csv;
  csv << file.rdbuf();
  LocalizationHelper::LoadTable(Language::English, csv.str());
}
}  // namespace

void RegisterPagesScene(SceneManager& scenes) {
  scenes.Register(PAGES_SCENE, [](Scene&) {
    LoadEnglishTexts();
    LocalizationHelper::InstallTextResolver();
    Object::Create("BackKey")->Add<AndroidBackListener>();
    auto manager = Object::Create("PageManager")->Add<PageManager>();
    auto tooltips = TooltipManager::Create();
    UIButtonData::SetTooltips(Ref<ILockTooltips>(tooltips.Get()));
    // The definition tables (mentors, flags, team art), unless the game's start-up made them already.
    if (!AssetPackLoader::AssetPacksReady()) AssetPackLoader::CheckPacks({}, {});
    if (!DataManager::HasInstance()) Object::Create("DataManager")->Add<DataManager>();
    ButtonRegistry::Create();
    MenuHeader::Create();
    // Icons fly in this scene as they would in the main menu.
    auto& flightScenes = ResourceHoover::Persistent()->flightScenes;
    if (std::find(flightScenes.begin(), flightScenes.end(), PAGES_SCENE) == flightScenes.end())
      flightScenes.emplace_back(PAGES_SCENE);
    CreateHooverWatchers();
    Page::Create<DevPage>({.id = DEV_PAGE_ID, .type = PageType::Fullscreen,
                           .menuHeaderState = HeaderState::CurrencyProfileRep});
    Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
    Page::Create<InputPage>({.id = std::string(PageIds::Popup::INPUT_POPUP), .type = PageType::Popup});
    Page::Create<LandscapeSelectPage>(
        {.id = std::string(PageIds::Overlay::LANDSCAPE_SELECT), .type = PageType::Popup, .backButtonEnabled = false});
    Page::Create<HowToPlayComicPage>({.id = std::string(PageIds::Popup::HOWTOPLAY_COMIC), .type = PageType::Popup});
    Page::Create<TutorialPage>({.id = std::string(PageIds::Popup::TUTORIAL), .type = PageType::Popup});
    Page::Create<MessageBoxPopup>({.id = DEV_MESSAGE_BOX_ID, .type = PageType::Popup});
    Page::Create<SettingsPage>({.id = std::string(PageIds::Overlay::SETTINGS), .type = PageType::Popup});
    Page::Create<PrivacySettingsPage>({.id = std::string(PageIds::Popup::PRIVACY_SETTINGS), .type = PageType::Popup});
    Page::Create<IdrunPage>({.id = std::string(PageIds::Popup::Idrun_LOGIN), .type = PageType::Popup});
    Page::Create<MentorDialogPage>({.id = std::string(PageIds::Popup::MENTOR), .type = PageType::Popup,
                                    .backButtonEnabled = false, .menuHeaderState = HeaderState::Inherit});
    ATTConsentPage::Create();
    Page::Create<TwoStageRatingPromptPage>(
        {.id = std::string(PageIds::Overlay::TWOSTAGE_RATING), .type = PageType::Popup});
    Page::Create<TwoStageRatingPromptReportPage>(
        {.id = std::string(PageIds::Overlay::TWOSTAGE_REPORT), .type = PageType::Popup});
    Page::Create<NoFuelPage>({.id = std::string(PageIds::Overlay::NO_FUEL), .type = PageType::Popup});
    Page::Create<LootBoxPage>({.id = std::string(PageIds::Popup::LOOTBOX), .type = PageType::Fullscreen,
                               .blockHoover = true, .menuHeaderState = HeaderState::Inherit});
    FullscreenBusyIndicator::Create();
    manager->Push(DEV_PAGE_ID);
  });
}

}  // namespace dravik::devtools
