/*
 * Queues menu entries as screen views and sends them over HTTP, one request in flight at a time.
 * OnTrackEvent only appends to the queue; Update, called each frame, either examines the running
 * request or starts the next through SendNextEvent. An entry stays at the head while its request
 * runs and is removed only once the answer is known, so the head is always the view that the
 * active request carries. BaseRequestStr supplies the part of the address shared by all views, and
 * SendNextEvent adds what belongs to one view.
 */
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

// Empty while there is no connection or no cached identity. It is called anew for each send
// attempt, so an identity that arrives later is picked up without any notice.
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
  // The event is stored twice because each property needs its own post; the copies then succeed,
  // fail or get dropped independently.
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
  // Every value is escaped: the version ("0.1.0 - 855") and the user agent hold spaces. The desktop
  // has no store that installed it: "aiid" stays empty.
  auto e = [](std::string_view value) { return UrlEncode(value); };
  // Values fill the placeholders by position, so a new field must be added at the same place in
  // both lists. The endpoint goes in unescaped and is followed by "?", so it must not carry a
  // query of its own.
  return fmt::format(
      "{}?v={}&t={}&ua={}&aip={}&an={}&av={}&aid={}&aiid={}&ds={}&cd1={}&cd2={}&cd3={}&cd4={}&cd5={}&cd6={}&cd124={}",
      settings.collectEndpoint, e(PROTOCOL_VERSION), e(HIT_TYPE), e(UserAgent()), e(ANONYMIZE_IP), e(APP_NAME),
      e(appVersion), e(APP_ID), "", e(DATA_SOURCE), e(CD1_BRAND), e(CD2Language()), e(CD3_LOCALE), e(CD4_PROPERTY_NAME),
      e(CD5_SITE_TYPE), e(CD6_ENVIRONMENT), e(CD124Platform()));
}

void WebtallyWrapper::Update(double now) {
  AnalyticsBackend::Update(now);
  if (activeRequest) {
    if (!activeRequest->IsDone()) return;
    const HttpResponse response = activeRequest->Response();
    // The response was copied out first, because the exchange is gone after this. Clearing it lets
    // a later Update send again.
    activeRequest.reset();
    if (response.unusable && !webtallyEvents.empty()) {
      // Sending it again cannot help: it goes, once, with a line that says why.
      Log::Warning(Logs::ANALYTICS, "web analytics: dropped the screen view of {}: {}",
                   webtallyEvents.front().evt.text.value_or(""), response.error);
      webtallyEvents.pop_front();
      return;
    }
    if (response.Ok() && !webtallyEvents.empty()) webtallyEvents.pop_front();
    // A failed view stays at the head and waits before it goes again.
    if (!response.Ok()) retryAt = now + RETRY_PAUSE;
    return;
  }
  // Consent is also asked afresh here, since OnConsentsChanged does nothing in this class. Without
  // it the views stay queued.
  if (!HasConsent() || !ConsentAllowed() || webtallyEvents.empty() || now < retryAt) return;
  SendNextEvent(now);
}

void WebtallyWrapper::SendNextEvent(double now) {
  auto player = playerId ? playerId() : std::nullopt;
  if (!player) return;  // the next frame tries again
  auto& next = webtallyEvents.front();
  // A view without text has no screen name to report, so it is removed without a request; the next
  // one gets its turn in a later Update.
  if (!next.evt.text || next.evt.text->empty()) {
    webtallyEvents.pop_front();
    return;
  }
  // Milliseconds since the event happened: tracked at 12.0 and sent at 14.5 gives 2500. It is
  // worked out again on a retry, so now and the event's timestamp must come from the same clock.
  auto queueTime = static_cast<int32_t>((now - next.evt.timestamp) * 1000);
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = fmt::format("{}&qt={}&cid={}&tid={}&cd={}", BaseRequestStr(), queueTime, UrlEncode(*player),
                            UrlEncode(settings.webPropertyPrefix + next.trackingId), UrlEncode(*next.evt.text));
  request.timeoutSeconds = REQUEST_TIMEOUT;
  activeRequest = http.Send(std::move(request));
}

}  // namespace dravik
