#include "app/game_host.h"

#include "devtools/cars/car_scene.h"
#include "devtools/pages/pages_scene.h"
#include "devtools/race/hud_scene.h"
#include "devtools/showcase/showcase_scene.h"
#include "devtools/world/world_scene.h"
#include "engine/render/renderer.h"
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
  app->GetRenderer().SetCanvasSource(ui);
  physics = std::make_unique<PhysicsWorld>(world);

  startUp = WireToolbox(options, *app, *assets, *http);
  gameServer = ConnectGameServer(options);
  PrepareAccount(options, gameServer);
  online = OnlineSession::Start(options, *http, gameServer.deployment);
  consent = StartConsentServices(options);

  devtools::RegisterShowcaseScene(world.Scenes());
  devtools::RegisterPagesScene(world.Scenes());
  devtools::RegisterWorldScene(world.Scenes());
  devtools::RegisterCarScene(world.Scenes());
  devtools::RegisterHudScene(world.Scenes(), *assets);
}

GameHost::~GameHost() {
  physics.reset();  // physics goes before the world
  app->GetRenderer().SetCanvasSource(nullptr);
  app.reset();  // the scene's managers and the HTTP exchanges go before the stores and the server
  StopConsentServices(consent);
  UnwireToolbox(startUp);
}

void GameHost::OpenFirstScene() { app->GetWorld().Scenes().Load(devtools::SHOWCASE_SCENE); }

}  // namespace dravik
