/*
 * Drives the SDK through its states: not started, fetching, initialized and shut down. Initialize
 * and Update share AsyncConfigFromURL, which fetches a document, has the ConfigurationHandler
 * parse it and reports success to a callback. For a first start that callback is FinishInitialize,
 * which builds the session, the payload factory and the dispatcher; for an update it passes on
 * only new session timings. Track and Screen need the dispatcher and so are refused until
 * isInitialized is set. SetEnvironment has to come before Initialize, which takes the HTTP system
 * and device details from it.
 */
#include "analytics/zorrik/zorrik_api.h"

#include "engine/net/http.h"

namespace dravik::zorrik {
namespace {
constexpr const char* NOT_INITIALIZED = "FennixSDK not initialized. Try calling Initilize().";
}

// The handler exists from the start, because SetEnvironment and ConfigHandler dereference it
// without a check.
AnalyticsAPI::AnalyticsAPI() : configHandler(std::make_unique<ConfigurationHandler>()) {}
AnalyticsAPI::~AnalyticsAPI() { Shutdown(); }

AnalyticsAPI& AnalyticsAPI::GetInstance() {
  // Built on the first call and destroyed at normal process exit, when the destructor runs
  // Shutdown if nobody did so earlier.
  static AnalyticsAPI instance;
  return instance;
}

void AnalyticsAPI::SetEnvironment(SdkEnvironment env) {
  environment = std::move(env);
  // The handler builds the user agent from these two strings while parsing, so they must be in
  // place before a configuration arrives.
  configHandler->SetDevice(environment.device.operatingSystem, "dravik-engine/" + environment.applicationVersion);
  session.SetDataFolder(environment.dataFolder);
}

void AnalyticsAPI::Initialize(std::string url, std::string version, std::string build, DEBUG_LEVEL debugLevel,
                              int maxLogHistory, std::string platform) {
  if (isInitialized) {
    FennixLogger::LogWarning("Fennix already initialized. Did you meant Update()?");
    return;
  }
  // The logger is set up before the address is checked, so that the error below goes to a
  // configured log. The cast carries the number over, so the two level enums must keep matching
  // values.
  FennixLogger::Initialize(static_cast<LOG_LEVEL>(debugLevel), maxLogHistory);
  if (url.empty()) {
    FennixLogger::LogError("No URL provided. Cannot initialize.");
    return;
  }
  if (fetching) return;  // an initialization is already on its way
  FennixLogger::LogInfo("Initialization started. Configuration URL: " + url);
  configUrl = std::move(url);
  appVersion = version.empty() ? environment.applicationVersion : std::move(version);
  appBuildNumber = std::move(build);
  devicePlatform = std::move(platform);
  // A failed fetch or parse leaves isInitialized false and fetching cleared, so Initialize can
  // simply be called again.
  AsyncConfigFromURL(configUrl, [this](bool ok) { FinishInitialize(ok); });
}

void AnalyticsAPI::FinishInitialize(bool ok) {
  if (!ok) {
    FennixLogger::LogError("Error while initializing the Fennix. Configuration failed. SDK not initialized.");
    return;
  }
  auto config = configHandler->AppConfig();
  if (!config) {
    FennixLogger::LogError("Error while initializing the Fennix. No configuration was read. SDK not initialized.");
    return;
  }
  FennixLogger::LogInfo("Configuration set correctly. App Name: " + config->meta.appName);
  // Session and factory are initialized before the dispatcher, which is given references to both
  // and to the handler. The flag is set last: Track and Screen use eventDispatcher without a null
  // check and rely on it.
  session.Initialize(config->session);
  factory.Initialize(environment.device, environment.android, environment.runtimePlatform, appVersion,
                     appBuildNumber, devicePlatform);
  eventDispatcher = std::make_unique<TrackEventDispatcher>(*configHandler, session, factory);
  eventDispatcher->Initialize();
  isInitialized = true;
}

void AnalyticsAPI::Update(std::string newUrl) {
  if (!isInitialized) return ConsoleError(NOT_INITIALIZED);
  if (newUrl.empty()) return FennixLogger::LogError("No URL provided. Cannot update with the new url.");
  // Stored before the other overload checks for a running update. If one is running, it finishes
  // with the old address and the new one serves the next update.
  configUrl = std::move(newUrl);
  Update();
}

void AnalyticsAPI::Update() {
  if (!isInitialized) return ConsoleError(NOT_INITIALIZED);
  if (isUpdating) return FennixLogger::LogWarning("Configuration already updating. Ignoring instruction.");
  FennixLogger::LogInfo("Configuration update started.");
  // Set before the fetch, since AsyncConfigFromURL can call back before it returns, for instance
  // without an HTTP client. Setting it afterwards would leave it true for good and block later
  // updates.
  isUpdating = true;
  AsyncConfigFromURL(configUrl, [this](bool ok) {
    isUpdating = false;
    if (!ok) return FennixLogger::LogWarning("Failed to update the app configuration.");
    FennixLogger::LogInfo("Correctly updated the app configuration.");
    // Only the timing and the payloads' user agent change; the queues keep the consumers they started with.
    if (auto settings = configHandler->GetSessionSettings()) session.ChangeTimeSettings(*settings);
  });
}

void AnalyticsAPI::AsyncConfigFromURL(const std::string& url, std::function<void(bool)> done) {
  if (url.empty()) {
    FennixLogger::LogError("No URL provided");
    return done(false);
  }
  if (!environment.http) {
    FennixLogger::LogError("Error while getting the configuration:\nError: no HTTP client");
    return done(false);
  }
  FennixLogger::LogDebug("Requesting the configuration JSON to: " + url);
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = url;
  fetching = true;
  // Shutdown replaces the generation, which expires this token. The callback tests it before
  // touching any member, so a late answer neither restarts the SDK nor clears the flags of a newer
  // fetch.
  std::weak_ptr<int> alive = generation;
  environment.http->Send(std::move(request), [this, alive, done = std::move(done)](const HttpResponse& response) {
    if (alive.expired()) return;
    fetching = false;
    std::string text = response.Ok() ? response.body : "Error: " + response.error;
    FennixLogger::LogDebug("Response retrieved. Result from Get: \n" + text);
    // A failed request reads "Error: ...", and a document holding the word anywhere is taken as one.
    if (text.find("Error") != std::string::npos) {
      FennixLogger::LogError("Error while getting the configuration:\n" + text);
      return done(false);
    }
    done(configHandler->ConfigFromJSON(text));
  });
  FennixLogger::LogDebug("Waiting for the response.");
}

void AnalyticsAPI::Track(std::string eventName, Properties properties) {
  if (!isInitialized) return ConsoleError(NOT_INITIALIZED);
  // Written after the caller's properties, so a caller's own "event_name" is replaced.
  properties["event_name"] = std::move(eventName);
  eventDispatcher->TrackEvent(properties);
}

void AnalyticsAPI::Screen(std::string pageId, Properties properties) {
  if (!isInitialized) return ConsoleError(NOT_INITIALIZED);
  // A screen is an ordinary event with a fixed name; the page goes in "page_id", again over any
  // value the caller gave.
  properties["event_name"] = SCREEN_EVENT_NAME;
  properties["page_id"] = std::move(pageId);
  eventDispatcher->TrackEvent(properties);
}

void AnalyticsAPI::SetLogLevel(DEBUG_LEVEL level) {
  if (!isInitialized) return ConsoleError("Fennix not initialized. Call Initialize().");
  FennixLogger::SetLogLevel(static_cast<LOG_LEVEL>(level));
}

std::vector<FennixLog> AnalyticsAPI::GetLogs() {
  // Only complains and still returns the logs, so the messages of a failed start can be read.
  // GetLogsByType returns an empty list in that state.
  if (!isInitialized) ConsoleError("Fennix not initialized. Call Initialize().");
  return FennixLogger::GetAllLogs();
}

std::vector<FennixLog> AnalyticsAPI::GetLogsByType(LOGGING_TYPE type) {
  if (!isInitialized) {
    FennixLogger::LogError("Fennix not initialized. Call Initialize().");
    return {};
  }
  if (type == LOGGING_TYPE::NONE) return {};
  return FennixLogger::GetLogsByType(static_cast<LOG_TYPE>(type));
}

size_t AnalyticsAPI::PendingEvents() const { return eventDispatcher ? eventDispatcher->Pending() : 0; }

void AnalyticsAPI::ClearLogs() { FennixLogger::ClearLogs(); }

void AnalyticsAPI::Shutdown() {
  // The dispatcher stops and goes first, because it was built on a reference to the handler
  // replaced below. The null check lets Shutdown run twice or before any start.
  if (eventDispatcher) eventDispatcher->Shutdown();
  eventDispatcher.reset();
  generation = std::make_shared<int>(0);
  configHandler = std::make_unique<ConfigurationHandler>();
  // The fresh handler knows no device yet, so it gets the same details that SetEnvironment gave
  // the old one.
  configHandler->SetDevice(environment.device.operatingSystem, "dravik-engine/" + environment.applicationVersion);
  isInitialized = isUpdating = fetching = false;
  // The HTTP system is the game's that is going; a later start of the game plugs in its own.
  environment.http = nullptr;
}

}  // namespace dravik::zorrik
