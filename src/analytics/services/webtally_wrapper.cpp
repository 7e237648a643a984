#include "analytics/services/webtally_wrapper.h"

#include <fmt/format.h>

#include "data/player/player_identity.h"
#include "engine/core/log.h"
#include "online/connection_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

std::optional<std::string> CachedPlayerId() {
  auto connection = ConnectionManager::Instance();
  if (!connection) return std::nullopt;
  auto* identity = connection->TryGetCache<PlayerIdentity>();
  if (!identity) return std::nullopt;
  return identity->playerId;
}

}  // namespace

WebtallyWrapper::WebtallyWrapper(HttpSystem& h, const AnalyticsSettings& s, std::string version,
                                 const IAnalyticsConsent& consent)
    : AnalyticsBackend(AnalyticsService::WebAnalytics, consent), http(h), settings(s), appVersion(std::move(version)),
      playerId(CachedPlayerId) {}

void WebtallyWrapper::OnInitialize() {
  SetReady(true);
  SetConsent(ConsentAllowed());
}

void WebtallyWrapper::OnTrackEvent(const AnalyticsEvent& event) {
  if (event.name != "MenuEntered") return;
  webtallyEvents.push_back({event, TrackingIDLocal()});
  webtallyEvents.push_back({event, TrackingIDGlobal()});
}

std::string WebtallyWrapper::CD2Language() const {
  return std::string(LocalizationHelper::GetShortLanguageCode(LocalizationHelper::SelectedLanguage()));
}

std::string WebtallyWrapper::CD124Platform() const {
  return std::string(PlatformHelper::PlatformName(PlatformHelper::CurrentPlatform()));
}

std::string WebtallyWrapper::TrackingIDLocal() const {
  return PlatformHelper::IsProduction() ? settings.webLocalProduction : settings.webLocalDevelopment;
}

std::string WebtallyWrapper::TrackingIDGlobal() const {
  return PlatformHelper::IsProduction() ? settings.webGlobalProduction : settings.webGlobalDevelopment;
}

std::string WebtallyWrapper::BaseRequestStr() const {
  // The desktop has no store that installed it: "aiid" stays empty.
  return fmt::format(
      "{}?v={}&t={}&ua={}&aip={}&an={}&av={}&aid={}&aiid={}&ds={}&cd1={}&cd2={}&cd3={}&cd4={}&cd5={}&cd6={}&cd124={}",
      settings.collectEndpoint, PROTOCOL_VERSION, HIT_TYPE, UserAgent(), ANONYMIZE_IP, APP_NAME, appVersion, APP_ID,
      "", DATA_SOURCE, CD1_BRAND, CD2Language(), CD3_LOCALE, CD4_PROPERTY_NAME, CD5_SITE_TYPE, CD6_ENVIRONMENT,
      CD124Platform());
}

void WebtallyWrapper::Update(double now) {
  AnalyticsBackend::Update(now);
  if (activeRequest) {
    if (!activeRequest->IsDone()) return;
    bool ok = activeRequest->Response().Ok();
    activeRequest.reset();
    if (ok && !webtallyEvents.empty()) webtallyEvents.pop_front();
    // A failed view stays at the head and waits before it goes again.
    if (!ok) retryAt = now + RETRY_PAUSE;
    return;
  }
  if (!HasConsent() || !ConsentAllowed() || webtallyEvents.empty() || now < retryAt) return;
  SendNextEvent(now);
}

void WebtallyWrapper::SendNextEvent(double now) {
  auto player = playerId ? playerId() : std::nullopt;
  if (!player) return;  // the next frame tries again
  auto& next = webtallyEvents.front();
  if (!next.evt.text || next.evt.text->empty()) {
    webtallyEvents.pop_front();
    return;
  }
  auto queueTime = static_cast<int32_t>((now - next.evt.timestamp) * 1000);
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = fmt::format("{}&qt={}&cid={}&tid={}&cd={}", BaseRequestStr(), queueTime, *player,
                            settings.webPropertyPrefix + next.trackingId, *next.evt.text);
  request.timeoutSeconds = REQUEST_TIMEOUT;
  activeRequest = http.Send(std::move(request));
}

}  // namespace dravik
