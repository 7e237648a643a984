// The menus' screens, off screen on the real clocks and the software rasteriser: from the touch on a
// tab to the first drawn frame in which the tab shows with all its content (the tabs' slide goes on
// after it), drawing included. The game starts twice on one data
// folder (the first signs the veteran up and answers the consent), so the second opens as a returning
// player's menu does. profile_open_ms runs the same way from the header's player button.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/game_host.h"
#include "app/off_screen_play.h"
#include "engine/host/application.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_page.h"
#include "garage/profile/profile_page.h"
#include "shop/page/shop_page.h"
#include "tools/bench/bench.h"
#include "tools/bench/game_checks.h"

namespace dravik::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double GIVE_UP_SECONDS = 30;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool StartToMenu(GameHost& game, bool answerConsent) {
  auto start = Clock::now();
  game.OpenFirstScene();
  while (!MenuUsable(game)) {
    if (answerConsent) AcceptConsent(game);
    if (Since(start) > GIVE_UP_SECONDS * 1000 || !game.App().RunFrame()) return false;
  }
  return true;
}

// The middle of the shown control whose button id is `id`.
std::optional<Vec2> ControlCentre(GameHost& game, std::string_view id) {
  for (auto& shown : game.Ui().ShownGraphics())
    if (auto data = shown.graphic->Owner().Get<UIButtonData>(); data && data->Id() == id) return shown.screen.Center();
  return std::nullopt;
}

// Milliseconds from a touch on the tab until a drawn frame shows it whole; negative when it never does.
template <class Shown>
double OpenTab(GameHost& game, std::string_view tabId, Shown shown) {
  for (int i = 0; i < 30; ++i) {  // the menu settles
    game.App().RunFrame();
    game.App().RenderFrame();
  }
  auto at = ControlCentre(game, tabId);
  if (!at) return -1;
  auto& input = Input::Get();
  auto start = Clock::now();
  input.Feed({.kind = InputEventKind::FingerDown, .position = *at, .time = Time::Realtime()});
  input.Feed({.kind = InputEventKind::FingerUp, .position = *at, .time = Time::Realtime()});
  while (Since(start) < GIVE_UP_SECONDS * 1000) {
    if (!game.App().RunFrame()) return -1;
    game.App().RenderFrame();
    if (shown()) return Since(start);
  }
  return -1;
}

double GarageOpen(const std::filesystem::path& data) {
  LaunchOptions options;
  options.dataDir = data;
  options.account = AccountKind::Veteran;
  // Frames are drawn when the bench says, so each one's draw is counted once.
  GameHost game(options, {.drawOnDemand = true});
  if (!StartToMenu(game, false)) return -1;
  return OpenTab(game, "TAB_GARAGE", [] {
    // The first frame of the tab's slide in that has every card: the tab is complete from there on.
    auto garage = PageManager::HasInstance() ? PageManager::Instance()->Find(PageIds::Main::GARAGE).As<GaragePage>()
                                             : Ref<GaragePage>();
    return garage && garage->IsShown() && garage->MenuState() == GaragePage::GarageMenuState::Available &&
           garage->CarSelection()->AllCarItemsInitialized();
  });
}

// From the touch on the header's player button to the first drawn frame of the profile with the
// player's name, icon and points in and its first tab open.
double ProfileOpen(const std::filesystem::path& data) {
  LaunchOptions options;
  options.dataDir = data;
  options.account = AccountKind::Veteran;
  GameHost game(options, {.drawOnDemand = true});
  if (!StartToMenu(game, false)) return -1;
  return OpenTab(game, "HEADER_PROFILE", [] {
    auto profile = PageManager::HasInstance() ? PageManager::Instance()->Find(PageIds::Overlay::PROFILE).As<ProfilePage>()
                                              : Ref<ProfilePage>();
    return profile && profile->IsShown() && profile->Layout() == LayoutType::Ready &&
           profile->CurrentTab() == ProfilePage::ProfileTabs::Reputation;
  });
}

// From the touch on the Shop tab to the first drawn frame with every tab, block and tile of the shop.
double ShopOpen(const std::filesystem::path& data) {
  LaunchOptions options;
  options.dataDir = data;
  options.account = AccountKind::Veteran;
  GameHost game(options, {.drawOnDemand = true});
  if (!StartToMenu(game, false)) return -1;
  return OpenTab(game, "TAB_SHOP", [] {
    // The first frame of the slide in that has every tab, block and tile of the shop.
    auto shop = PageManager::HasInstance() ? PageManager::Instance()->Find(PageIds::Main::SHOP).As<ShopPage>()
                                           : Ref<ShopPage>();
    return shop && shop->IsShown() && !shop->IsBusy() && shop->layoutView &&
           shop->layoutView->ActiveLayout() == LayoutType::Ready;
  });
}

void Run(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto data = std::filesystem::temp_directory_path() / ("dravik_bench_menus_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    LaunchOptions options;
    options.dataDir = data;
    options.account = AccountKind::Veteran;
    GameHost first(options);
    StartToMenu(first, true);
  }
  r.Figure("garage_open_ms", GarageOpen(data), "ms");
  r.Figure("profile_open_ms", ProfileOpen(data), "ms");
  r.Figure("shop_open_ms", ShopOpen(data), "ms");
  std::filesystem::remove_all(data);
}

const Registration REGISTRATION("menus", Run);

}  // namespace
}  // namespace dravik::bench
