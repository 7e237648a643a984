/*
 * Turns events into attribution tokens once both consent and the whitelist are there. Consent
 * starts the service and opens the wait; Update then asks the source until a list comes and keeps
 * that list. OnTrackEvent looks events up in it by name.
 */
#include "analytics/services/attribution_wrapper.h"

#include "online/login_manager.h"

namespace dravik {
namespace {

std::optional<std::vector<DataAttributionEventToken>> StoredWhitelist() {
  auto login = LoginManager::Instance();
  if (!login || !login->StaticData().Initialized()) return std::nullopt;
  return login->StaticData().Blob().AttributionWhitelist();
}

}  // namespace

AttributionWrapper::AttributionWrapper(AttributionSdk& s, const AnalyticsSettings& st, const IAnalyticsConsent& consent)
    : AnalyticsBackend(AnalyticsService::Attribution, consent), sdk(s), settings(st), whitelist(StoredWhitelist) {}

AttributionSetup AttributionWrapper::GetAttributionConfig() const {
  return {.appToken = settings.attributionAppToken, .environment = "Production", .logLevel = "Suppress"};
}

void AttributionWrapper::OnInitialize() {
  SetConsent(ConsentAllowed());
  if (!HasConsent()) return;
  sdk.Initialize(GetAttributionConfig());
  started = true;
  waitingForWhitelist = true;
}

void AttributionWrapper::Update(double now) {
  AnalyticsBackend::Update(now);
  if (!waitingForWhitelist) return;
  auto list = whitelist ? whitelist() : std::nullopt;
  // None means the static data is not there yet, so the next update asks again; an empty list ends
  // the wait.
  if (!list) return;
  waitingForWhitelist = false;
  whitelistedEvents = std::move(list);
  // A list that comes while consent is withdrawn is kept, and OnConsentsChanged sets the back-end
  // ready from it when consent returns.
  if (HasConsent()) SetReady(true);
}

void AttributionWrapper::OnConsentsChanged() {
  if (HasConsent()) {
    if (IsReady()) return;
    if (started) sdk.Enable();
    else sdk.Initialize(GetAttributionConfig()), started = true;
    if (whitelistedEvents) SetReady(true);
    else waitingForWhitelist = true;
    return;
  }
  if (started && sdk.IsEnabled()) sdk.Disable();
  SetReady(false);
}

void AttributionWrapper::OnTrackEvent(const AnalyticsEvent& event) {
  if (!IsReady() || !whitelistedEvents) return;
  // The first entry with the event's name decides: if its token is empty, nothing is sent.
  for (auto& entry : *whitelistedEvents)
    if (entry.id == event.name) {
      if (!entry.token.empty()) sdk.TrackEvent(entry.token);
      return;
    }
}

}  // namespace dravik
