#include "app/game_host.h"

#include "devtools/pages/pages_scene.h"
#include "devtools/showcase/showcase_scene.h"
#include "engine/render/renderer.h"

namespace dravik {

GameHost::GameHost(const LaunchOptions& opts, GameHostSetup setup) : options(opts) {
  ApplicationOptions host;
  host.size = options.windowSize;
  host.seed = options.seed;
  host.clock = setup.virtualClock;
  host.wallClock = setup.virtualClock;
  host.drawOnDemand = setup.drawOnDemand;
  app = std::make_unique<Application>(host);
  http = &static_cast<HttpSystem&>(app->AddSystem(std::make_unique<HttpSystem>()));
  ui = &static_cast<ui::UiSystem&>(app->AddSystem(std::make_unique<ui::UiSystem>()));
  app->GetRenderer().SetCanvasSource(ui);
  physics = std::make_unique<PhysicsWorld>(app->GetWorld());
  devtools::RegisterShowcaseScene(app->GetWorld().Scenes());
  devtools::RegisterPagesScene(app->GetWorld().Scenes());
}

GameHost::~GameHost() {
  physics.reset();  // physics goes before the world
  app->GetRenderer().SetCanvasSource(nullptr);
}

void GameHost::OpenFirstScene() { app->GetWorld().Scenes().Load(devtools::SHOWCASE_SCENE); }

}  // namespace dravik
