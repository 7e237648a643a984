/*
 * Reads the identity settings from the content and builds the sign-in chain from them. The
 * platform objects are owned by the returned IdentityServices, while the components live on the
 * online object and hold raw pointers to them, so the returned object must be kept for as long as
 * those components may use it. The identity client is handed to the login last, once it has its
 * settings, browser and event sink.
 */
#include "app/identity_services.h"

#include "analytics/catalogue/analytics_hit.h"
#include "app/start_up.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "frontend/pages/webview/custom_link_handler.h"
#include "frontend/pages/webview/web_view_controller.h"
#include "online/identity/apple_sign_in_manager.h"
#include "online/identity/idrun_service.h"
#include "online/identity/web_view_service.h"
#include "online/login_manager.h"
#include "platform/apple_sign_in.h"
#include "platform/login_browser.h"
#include "platform/web_view.h"
#include "toolbox/core/data_constants.h"
#include "toolbox/core/logs.h"

namespace dravik {

namespace {

// The two addresses may be left out of the file and then fall back to the game server's; the app
// ids and the key are not marked optional.
struct IdentitySettingsFile {
  std::string hostUrl, hostUrlDeprecated, appIdProduction, appIdOther, publicKey;
  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("hostUrl", hostUrl, Optional)("hostUrlDeprecated", hostUrlDeprecated, Optional)(
        "appIdProduction", appIdProduction)("appIdOther", appIdOther)("publicKey", publicKey);
  }
};

// The login events, as analytics reports them.
class IdentityAnalytics final : public Component, public IIdentityEventSink {
 public:
  void LoginStart(LoginMethod method, LoginSource source) override { AnalyticsHit::LoginStart(method, source); }
  void LoginSuccess(LoginMethod method, LoginSource source) override { AnalyticsHit::LoginSuccess(method, source); }
  void LoginFail(LoginMethod method, LoginSource source, std::string reason) override {
    AnalyticsHit::LoginFail(method, source, std::move(reason));
  }
  void LoginCancel(LoginSource source) override { AnalyticsHit::LoginCancel(source); }
  void LoginLogout(LoginMethod method, LoginSource source) override { AnalyticsHit::LoginLogout(method, source); }
  void LoginRefreshSuccess() override { AnalyticsHit::LoginRefreshSuccess(); }
  void LoginRefreshFailed() override { AnalyticsHit::LoginRefreshFailed(); }
  void LoginDuplicateRefreshTokenRetrieved() override { AnalyticsHit::LoginDuplicateRefreshTokenRetrieved(); }
};

// Strips every trailing slash, so "host//" becomes "host"; an empty text stays empty.
std::string WithoutSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

IdentityServices::IdentityServices() = default;
// Defined here because the header only declares the owned types, and unique_ptr needs them
// complete to delete them.
IdentityServices::~IdentityServices() = default;

std::unique_ptr<IdentityServices> StartIdentityServices(Object& online, const LaunchOptions& options, HttpSystem& http,
                                                        const std::string& serverAddress) {
  auto path = ContentDir() / "data" / "identity_settings.json";
  auto text = files::Read(path);
  std::string error;
  auto file = text ? json::Parse<IdentitySettingsFile>(*text, true, &error) : std::nullopt;
  // The parser's message is used when the file was read but did not parse; a file that could not
  // be read has none, so a fixed text stands in.
  if (!file) throw StartUpError("identity settings " + path.string() + ": " + (text ? error : "cannot be read"));

  IdrunSettings settings;
  // Paths such as "/validate?" are appended below, and an address that kept its slash would give a
  // double one.
  settings.hostUrl = WithoutSlash(file->hostUrl.empty() ? serverAddress : file->hostUrl);
  settings.hostUrlDeprecated = WithoutSlash(file->hostUrlDeprecated.empty() ? serverAddress : file->hostUrlDeprecated);
  settings.appId = options.flavor == Flavor::Production ? file->appIdProduction : file->appIdOther;
  settings.publicKey = file->publicKey;

  auto services = std::make_unique<IdentityServices>();
  // The opener comes first because the browser is built on a reference to it. Members are
  // destroyed in reverse order, so the browser also goes before the opener.
  services->opener = std::make_unique<DesktopUrlOpener>();
  services->opener->AllowScheme(std::string(DataConstants::URL_SCHEME_DEEPLINK));
  services->browser = std::make_unique<DesktopLoginBrowser>(
      *services->opener, http, std::vector<std::string>{settings.hostUrl + "/validate?", settings.hostUrl + "/social?"});
  services->apple = std::make_unique<DesktopAppleSignIn>();

  auto apple = online.Add<AppleSignInManager>();
  apple->SetPlatform(services->apple.get());
  online.Add<WebViewService>();
  // The in-app page of the identity service; its web pages go to the stand-in browser, which draws
  // the sign-in forms itself and hands everything else to the system.
  auto* browser = services->browser.get();
  WebViewController::Create([browser] { return std::make_unique<DesktopWebView>(*browser); });
  CustomLinkHandler::PlugUrlOpener(services->opener.get());
  auto events = online.Add<IdentityAnalytics>();
  auto idrun = online.Add<IdrunService>();
  // The settings are moved away here, so everything that needs the host address has to be built
  // above.
  idrun->Configure(std::move(settings));
  idrun->SetBrowser(services->browser.get());
  // The component is passed on as its interface; the online object it was added to carries it.
  idrun->SetEvents(Ref<IIdentityEventSink>(events.Get()));
  // Require is called on the login manager here, so it has to be there before this function runs.
  LoginManager::Require().SetIdentityStep(Ref<IIdentityLoginStep>(idrun.Get()));
  return services;
}

}  // namespace dravik
