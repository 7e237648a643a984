// The running game: the host window with the systems the game runs on (canvas, physics, HTTP, assets),
// the toolbox wired to them (see start_up.h), the game server (the local one unless --server is given)
// with the client logged in to it, and the game's scenes. The game's main() starts it in a window on
// the system's clocks; the script player starts it off screen on a virtual clock and draws only when
// it takes a picture.
#pragma once

#include <memory>
#include <optional>

#include "app/consent_services.h"
#include "app/game_server.h"
#include "app/online_session.h"
#include "app/rewarded_ads.h"
#include "app/start_up.h"
#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/host/application.h"
#include "engine/net/http.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_system.h"
#include "platform/launch_options.h"
#include "platform/performance_tuner.h"
#include "platform/rooms/room_service.h"

namespace dravik {

struct GameHostSetup {
  ManualClock* virtualClock = nullptr;  // none: real time, with the frame-rate wait
  bool drawOnDemand = false;
  // Live rooms keep the wall clock: a game on a faster virtual clock races alone.
  bool liveRooms = true;
};

class GameHost {
 public:
  // Throws HostError when there is no display (or no OpenGL ES 3), StartUpError when the data folder,
  // the content or the local server is unusable; both carry one line for the user.
  GameHost(const LaunchOptions& options, GameHostSetup setup = {});
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  Application& App() { return *app; }
  World& GetWorld() { return app->GetWorld(); }
  ui::UiSystem& Ui() { return *ui; }
  HttpSystem& Http() { return *http; }
  Assets& GetAssets() { return *assets; }
  // The client's session with the game server.
  Ref<OnlineSession> Online() const { return online; }
  DesktopPerformanceTuner& PerformanceTuner() { return performanceTuner; }
  // The local server running inside the game; null with --server.
  server::LocalServer* Server() const { return gameServer.local.get(); }
  // The game server's address, key and room service.
  const GameServerConnection& GameServer() const { return gameServer; }
  const LaunchOptions& Options() const { return options; }

  // Opens the first scene: the loading scene with the start-up sequence.
  void OpenFirstScene();

 private:
  // Declared first, so it goes last: hands what the whole game freed back to the system, so that a game
  // opened after this one (the benches open two) does not hold both.
  struct ReturnFreedMemory {
    ReturnFreedMemory();
    ReturnFreedMemory(const ReturnFreedMemory&) = delete;
    ReturnFreedMemory& operator=(const ReturnFreedMemory&) = delete;
    ~ReturnFreedMemory();
  } returnFreedMemory;
  LaunchOptions options;
  std::unique_ptr<Application> app;
  ui::UiSystem* ui = nullptr;
  HttpSystem* http = nullptr;
  Assets* assets = nullptr;
  std::unique_ptr<PhysicsWorld> physics;  // before the world goes
  StartUpState startUp;
  GameServerConnection gameServer;  // stops after the application has gone
  Ref<OnlineSession> online;
  std::optional<bool> connectionMode;  // forced offline or not, as chosen in this run
  DesktopPerformanceTuner performanceTuner;  // the phone's frame-time telemetry, on this desktop
  std::unique_ptr<ConsentServices> consent;  // outlives the scenes' consent dialog
  DesktopNotifications notifications;        // outlives the notification manager, kept for the run
  std::unique_ptr<DesktopRewardedVideoSdk> adverts;  // outlives the advert manager
  std::unique_ptr<SystemRealClock> roomClock;           // the room service runs on real time
  std::unique_ptr<rooms::RoomService> roomService;     // outlives the room layer
};

}  // namespace dravik
