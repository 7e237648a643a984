// The web-analytics back-end: each menu entry becomes two screen views (the local property first,
// then the global one) posted to the collect endpoint one at a time, in order, every query value
// escaped. A failed post stays at the head and is tried again a second later, except one that cannot
// be built at all, which is dropped with a log line; views wait while consent is missing or the
// player is not known yet.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "analytics/dispatch/analytics_backend.h"
#include "analytics/services/analytics_settings.h"
#include "engine/net/http.h"

namespace dravik {

class WebtallyWrapper final : public AnalyticsBackend {
 public:
  static constexpr double REQUEST_TIMEOUT = 10;  // seconds
  static constexpr double RETRY_PAUSE = 1;       // seconds after a failed post
  static constexpr const char* HIT_TYPE = "screenview";
  static constexpr const char* PROTOCOL_VERSION = "1";
  static constexpr const char* ANONYMIZE_IP = "1";
  static constexpr const char* APP_NAME = "dravik-quendra";
  static constexpr const char* APP_ID = "com.velmora.dravik";
  static constexpr const char* DATA_SOURCE = "app";
  static constexpr const char* CD1_BRAND = "velmora-apps";
  static constexpr const char* CD3_LOCALE = "int";
  static constexpr const char* CD4_PROPERTY_NAME = "dravik-quendra";
  static constexpr const char* CD5_SITE_TYPE = "app";
  static constexpr const char* CD6_ENVIRONMENT = "on-site";

  struct WebtallyEvent {
    AnalyticsEvent evt;
    std::string trackingId;
  };
  // The player's id once known (the cached identity by default).
  using PlayerIdSource = std::function<std::optional<std::string>()>;

  WebtallyWrapper(HttpSystem& http, const AnalyticsSettings& settings, std::string appVersion,
                  const IAnalyticsConsent& consent);

  void SetPlayerIdSource(PlayerIdSource source) { playerId = std::move(source); }
  void Update(double now) override;

  std::string CD2Language() const;
  std::string CD124Platform() const;
  std::string TrackingIDLocal() const;
  std::string TrackingIDGlobal() const;
  const std::string& UserAgent() const { return settings.userAgent; }
  std::string BaseRequestStr() const;
  size_t Queued() const { return webtallyEvents.size(); }
  bool Sending() const { return activeRequest.has_value(); }

 protected:
  void OnInitialize() override;
  void OnConsentsChanged() override {}
  void OnTrackEvent(const AnalyticsEvent& event) override;

 private:
  void SendNextEvent(double now);

  HttpSystem& http;
  AnalyticsSettings settings;
  std::string appVersion;
  PlayerIdSource playerId;
  std::deque<WebtallyEvent> webtallyEvents;
  std::optional<HttpExchange> activeRequest;
  double retryAt = 0;
};

}  // namespace dravik
