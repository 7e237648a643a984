/*
 * Registers the loader of the development pages scene. On each load it sets up the texts, the page
 * manager, the tooltips, the definition data and the header, then creates the pages, and at the
 * end pushes the development page. The services come before the pages and the push comes last.
 */
#include "devtools/pages/pages_scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devtools/age/age_gate_controller.h"
#include "devtools/pages/dev_mentors_page.h"
#include "devtools/pages/dev_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/message_box_popup.h"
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
  // A table loaded earlier wins. When the path or the file can't be read, the function returns
  // without loading one and the scene still opens.
  if (LocalizationHelper::Initialized()) return;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  // The first parent is the program's folder, the second the one above: build/dev/bin/app leads to
  // build/dev/content/texts/en.csv.
  std::ifstream file(exe.parent_path().parent_path() / "content" / "texts" / "en.csv");
  if (!file) return;
  std::stringstream csv;
  csv << file.rdbuf();
  LocalizationHelper::LoadTable(Language::English, csv.str());
}
}  // namespace

void RegisterPagesScene(SceneManager& scenes, std::function<void()> makePages) {
  // The callback is moved into the loader because the loader runs after this function has
  // returned, and once for each load.
  scenes.Register(PAGES_SCENE, [makePages = std::move(makePages)](Scene&) {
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
    // The list belongs to a persistent object and outlives the scene, so without this test each
    // further load would add the name again.
    if (std::find(flightScenes.begin(), flightScenes.end(), PAGES_SCENE) == flightScenes.end())
      flightScenes.emplace_back(PAGES_SCENE);
    CreateHooverWatchers();
    Page::Create<DevPage>({.id = DEV_PAGE_ID, .type = PageType::Fullscreen,
                           .menuHeaderState = HeaderState::CurrencyProfileRep});
    Page::Create<MessageBoxPopup>({.id = DEV_MESSAGE_BOX_ID, .type = PageType::Popup});
    Page::Create<DevMentorsPage>({.id = DEV_MENTORS_ID, .type = PageType::Fullscreen});
    Page::Create<AgeGateController>({.id = AGE_GATE_PAGE_ID, .type = PageType::Popup});
    // The callback may be empty; the scene then has just the pages created above.
    if (makePages) makePages();
    FullscreenBusyIndicator::Create();
    manager->Push(DEV_PAGE_ID);
  });
}

}  // namespace dravik::devtools
