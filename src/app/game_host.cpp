#include "app/game_host.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/menu_plugs.h"
#include "app/menus/interface_bank.h"
#include "app/menus/menu_pages.h"
#include "app/menus/menu_scenes.h"
#include "app/rewarded_ads.h"
#include "app/startup_plugs.h"
#include "devtools/cars/car_scene.h"
#include "devtools/events/dev_event_scene.h"
#include "devtools/ghosts/ghost_scene.h"
#include "devtools/pages/pages_scene.h"
#include "devtools/race/hud_scene.h"
#include "devtools/rooms/dev_room_scene.h"
#include "devtools/showcase/showcase_scene.h"
#include "devtools/world/world_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/sound/sound_system.h"
#include "frontend/pages/page_manager.h"
#include "race/session/gameplay_scene.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_page.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "platform/rooms/enet_room_service.h"
#include "race/rooms/room_manager.h"
#include "race/ftue/ftue_manager.h"
#include "race/hud/session_hud.h"
#include "race/results/race_results.h"
#include "toolbox/core/build_info.h"
#include "server/local_server.h"

namespace dravik {

namespace {

AssetCatalogue OpenContent() {
  auto catalogue = AssetCatalogue::Open(ContentDir());
  if (!catalogue) throw StartUpError("cannot read the content in " + ContentDir().string() + ": " + catalogue.Error());
  return std::move(catalogue).Value();
}

}  // namespace

GameHost::GameHost(const LaunchOptions& opts, GameHostSetup setup) : options(opts) {
  ApplicationOptions host;
  host.size = options.windowSize;
  host.seed = options.seed;
  host.clock = setup.virtualClock;
  host.wallClock = setup.virtualClock;
  host.drawOnDemand = setup.drawOnDemand;
  app = std::make_unique<Application>(host);
  auto& world = app->GetWorld();
  http = &static_cast<HttpSystem&>(app->AddSystem(std::make_unique<HttpSystem>()));
  ui = &static_cast<ui::UiSystem&>(app->AddSystem(std::make_unique<ui::UiSystem>()));
  assets = &static_cast<Assets&>(app->AddSystem(std::make_unique<Assets>(OpenContent(), &world.Scenes())));
  // The system's sound device; without one the mixer runs on in silence.
  app->AddSystem(std::make_unique<SoundSystem>());
  app->GetRenderer().SetCanvasSource(ui);
  physics = std::make_unique<PhysicsWorld>(world);

  startUp = WireToolbox(options, *app, *assets, *http);
  gameServer = ConnectGameServer(options);
  PrepareAccount(options, gameServer);
  online = OnlineSession::Start(options, *http, gameServer.deployment, connectionMode);
  // Live races meet in the game server's room service, signed in with the player's session.
  if (setup.liveRooms) {
    roomClock = std::make_unique<SystemRealClock>();
    roomService = rooms::CreateRoomService(*roomClock);
    RoomManager::PlugService(roomService.get(), [this] {
      std::string token = LoginManager::HasInstance() ? LoginManager::Instance()->SessionToken() : std::string();
      return RoomSettings(gameServer, token);
    });
  }
  consent = StartConsentServices(options);
  StartNotifications(notifications);
  adverts = StartRewardedAds(options);
  FtueManager::Create();
  PlugStartUpSeams(consent.get());
  PlugMenuSeams(consent.get());

  devtools::RegisterShowcaseScene(world.Scenes());
  // The pages find the menus' art table there too (currency icons and colours).
  devtools::RegisterPagesScene(world.Scenes(), [] {
    menus::BuildInterfaceBank();
    menus::CreateStackedPages();
  });
  devtools::RegisterWorldScene(world.Scenes());
  devtools::RegisterCarScene(world.Scenes());
  devtools::RegisterGhostScene(world.Scenes());
  devtools::RegisterDevRoomScene(world.Scenes());
  devtools::RegisterDevEventScene(world.Scenes());
  devtools::RegisterHudScene(world.Scenes(), *assets);
  SessionHud::AddToRaceScenes();
  RaceResults::AddToRaceScenes();
  // The race scene's own stack has the pages its results open (a player's card and its cars).
  GameplayScene::AddPart([](const GameplayScene::Context&) { menus::CreatePages(menus::PageScene::Race); });
  GameplayScene::RegisterTrackScenes(world.Scenes(), Shader::Folder().parent_path() / "tracks");
  PreloadManager::PlugPerformanceTuner(&performanceTuner);
  PreloadManager::appVersion = BuildInfo::AppVersion();
  PreloadManager::developmentScene = devtools::SHOWCASE_SCENE;
  MainPage::debugMenuScene = devtools::SHOWCASE_SCENE;
  // A reload of the game clears every persistent object; the loading scene makes them anew.
  menus::RegisterMenuScenes(world.Scenes(), [this] {
    if (ConnectionManager::HasInstance()) return;
    CreateRunObjects(*app, *assets);
    online = OnlineSession::Start(options, *http, gameServer.deployment, connectionMode);
    StopConsentServices(consent);
    consent = StartConsentServices(options);
    FtueManager::Create();
    PlugStartUpSeams(consent.get());
    PlugMenuSeams(consent.get());
  });
}

GameHost::~GameHost() {
  physics.reset();  // physics goes before the world
  app->GetRenderer().SetCanvasSource(nullptr);
  app.reset();  // the scene's managers and the HTTP exchanges go before the stores and the server
  // Dialogs the last scene handed on belong to this run; a game started after it must not meet them.
  PageManager::DropCarriedDialogs();
  RoomManager::PlugService(nullptr, {});
  roomService.reset();
  StopConsentServices(consent);
  PreloadManager::PlugPerformanceTuner(nullptr);
  UnwireToolbox(startUp);
}

GameHost::ReturnFreedMemory::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Big blocks (a song, the sound device's copy of it, a large mesh) get pages of their own, given back
  // the moment they are freed. Left to itself the allocator raises this bar to the largest block freed
  // so far, after which such blocks land in the heap, where the holes they leave stay resident and add
  // to the peak of the next race.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  // Fixing that bar also fixes the heap's trim bar at its small default, and the graphics driver's
  // per-draw buffers then shrink the heap and grow it again every frame, each time touching fresh
  // pages. Twice the bar above is what the allocator would choose itself.
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

GameHost::ReturnFreedMemory::~ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void GameHost::OpenFirstScene() { app->GetWorld().Scenes().Load(SessionHelpers::PRELOAD_SCENE); }

}  // namespace dravik
