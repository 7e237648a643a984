#include "app/online_session.h"

#include "app/online_host.h"

#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/game_backends.h"
#include "app/identity_services.h"
#include "app/start_up.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/widgets/network_info_overlay.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "platform/device_info.h"
#include "platform/screen_dpi.h"
#include "toolbox/core/build_info.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {

OnlineSession::OnlineSession() = default;
OnlineSession::~OnlineSession() = default;

namespace {

void StartAnalytics(const LaunchOptions& options, HttpSystem& http, const api::ServerDeployment& deployment) {
  // Kept across scene loads, yet not among the global data that a reload clears.
  auto keep = Object::Create("Analytics");
  World::Get().Scenes().KeepAcrossLoads(keep);
  auto analytics = keep->Add<AnalyticsManager>();
  std::string error;
  auto settings = ReadAnalyticsSettings(ContentDir() / "data" / "analytics_settings.json",
                                        options.dataDir / "analytics_settings.json", &error);
  if (!settings) throw StartUpError("analytics settings: " + error);
  auto device = ReadDeviceInfo(options.dataDir);
  device.screenWidth = options.windowSize.x, device.screenHeight = options.windowSize.y;
  device.dpi = FALLBACK_DPI;
  AnalyticsParameters::SetDevice(device);
  AddGameBackends(*analytics, http,
                  {.settings = *settings,
                   .serverAddress = deployment.serverAddress,
                   .appVersion = BuildInfo::AsShortString(),
                   .dataFolder = options.dataDir,
                   .device = device});
}

}  // namespace

Ref<OnlineSession> OnlineSession::Start(const LaunchOptions& options, HttpSystem& http,
                                        const api::ServerDeployment& deployment,
                                        std::optional<bool>& connectionMode) {
  auto online = GlobalData::CreatePersistentObject("Online");
  auto connection = online->Add<ConnectionManager>();
  connection->Configure({.http = &http,
                         .serverAddress = deployment.serverAddress,
                         .signingKey = deployment.signingKey,
                         .appVersion = BuildInfo::AsShortString(),
                         .development = options.flavor != Flavor::Production,
                         .chosenOffline = connectionMode,
                         .onModeChosen = [&connectionMode](bool offline) { connectionMode = offline; }});
  // The start-up sequence chooses the connection mode (development builds ask, once a run).
  Settings::SetConnectionModeChosen(true);
  connection->SetHost(online->Add<GameOnlineHost>());
  NetworkInfoOverlay::Create();
  auto login = online->Add<LoginManager>();
  login->Configure({.clientVersion = BuildInfo::AsShortString(),
                    .clientPlatform = std::string(PlatformHelper::PlatformName(PlatformHelper::CurrentPlatform()))});
  // Analytics lives for the whole run: a reload keeps its queues and its services going, and it
  // hears the new connection's events. Its back-ends talk to the server given for the game (the
  // local one by default) unless the settings name others.
  if (!AnalyticsManager::HasInstance()) StartAnalytics(options, http, deployment);
  PlugAnalyticsIntoNetwork();
  auto session = online->Add<OnlineSession>();
  session->identity = StartIdentityServices(*online, options, http, deployment.serverAddress);
  session->LogIn();
  return session;
}

void OnlineSession::LogIn() {
  auto self = Ref<OnlineSession>(this);
  auto loggedIn = Success<answer::Login>(WeakHandle::Of(this), [self](const answer::Login&) {
    ServerAPI::API_GetIdentity(Priority::Critical,
                               Success<PlayerIdentity>(self.Handle(),
                                                       [self](const PlayerIdentity& p) {
                                                         if (!self || !self->publicId.empty()) return;
                                                         self->publicId = p.publicId;
                                                         Log::Info(Logs::NETWORK, "logged in as {}", p.publicId);
                                                       }),
                               {});
  });
  auto failed = ErrorCallback(WeakHandle::Of(this), [](int code, std::string tag) {
    Log::Error(Logs::NETWORK, "login failed: {} {}", code, tag);
  });
  LoginManager::Require().ConnectIdrun(Priority::Critical, {}, loggedIn, failed);
}

}  // namespace dravik
