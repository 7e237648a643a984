/*
 * Turns each tracked event into a list of typed parameters and passes it to the SDK, with
 * collection and messaging following two separate consents. OnInitialize only asks for the
 * dependency check. OnDependencies, run on the main thread, applies consent and user id and then
 * reports ready. Messaging takes two steps: InitializeMessaging leaves a request that Update picks
 * up once the back-end is ready. Later consent changes go through OnConsentsChanged, which shares
 * the messagingSubscribed flag with Update so that neither subscribes twice.
 */
#include "analytics/services/mobile_analytics_wrapper.h"

#include <thread>

#include "engine/core/main_thread.h"

namespace dravik {

std::vector<MobileParam> ParseParamData(const AnalyticsParams& data) {
  std::vector<MobileParam> out;
  for (auto& p : data.Entries()) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The exact type decides the branch, so a 32-bit 7 is widened to a 64-bit 7 and a float
          // to a double, while a bool becomes text.
          if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, int32_t>) out.push_back({p.key, int64_t{v}});
          else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) out.push_back({p.key, double{v}});
          else if constexpr (std::is_same_v<T, bool>) out.push_back({p.key, std::string(BoolText(v))});
          else if constexpr (std::is_same_v<T, std::string>) out.push_back({p.key, v});
          else out.push_back({p.key, std::string("null")});
        },
        p.value);
  }
  return out;
}

MobileAnalyticsWrapper::MobileAnalyticsWrapper(MobileAnalyticsSdk& s, const IAnalyticsConsent& consent)
    : AnalyticsBackend(AnalyticsService::MobileAnalytics, consent), sdk(s) {}

MobileAnalyticsWrapper::~MobileAnalyticsWrapper() { *alive = false; }

void MobileAnalyticsWrapper::OnInitialize() {
  // Taken once, on the first call in the process, so that first call has to come from the main
  // thread.
  static const auto mainThread = std::this_thread::get_id();
  // The SDK's callback may outlive this object. It holds only a weak token and checks it before
  // using the captured pointer.
  std::weak_ptr<bool> token = alive;
  sdk.CheckDependencies([this, token](bool available) {
    if (std::this_thread::get_id() == mainThread) {
      if (auto a = token.lock(); a && *a) OnDependencies(available);
      return;
    }
    MainThread::Post([this, token, available] {
      if (auto a = token.lock(); a && *a) OnDependencies(available);
    });
  });
}

void MobileAnalyticsWrapper::OnDependencies(bool available) {
  if (!available) {
    SetReady(false);  // for the rest of the run; events stay queued
    return;
  }
  // Consent is stored first because HasConsent, read below for the collection switch, depends on
  // it. Ready comes last, after the SDK has its user id and collection state.
  SetConsent(ConsentAllowed());
  hasMessagingConsent = ConsentFor(AnalyticsService::MobileMessaging);
  sdk.SetUserId(UserId());
  sdk.SetCollectionEnabled(HasConsent());
  SetReady(true);
}

void MobileAnalyticsWrapper::InitializeMessaging() { messagingRequested = true; }

void MobileAnalyticsWrapper::Update(double now) {
  AnalyticsBackend::Update(now);
  if (!messagingRequested || !IsReady()) return;
  // The request is used up even when messaging consent is missing; OnConsentsChanged subscribes if
  // that consent arrives later.
  messagingRequested = false;
  if (hasMessagingConsent && !messagingSubscribed) {
    sdk.SubscribeMessaging();
    messagingSubscribed = true;
  }
}

void MobileAnalyticsWrapper::OnConsentsChanged() {
  // The base has already stored the new analytics flag; collection follows it once ready.
  if (!IsReady()) return;
  sdk.SetCollectionEnabled(HasConsent());
  bool messaging = ConsentFor(AnalyticsService::MobileMessaging);
  if (messaging == hasMessagingConsent) return;
  hasMessagingConsent = messaging;
  if (messaging && !messagingSubscribed) sdk.SubscribeMessaging(), messagingSubscribed = true;
  else if (!messaging && messagingSubscribed) sdk.UnsubscribeMessaging(), messagingSubscribed = false;
}

void MobileAnalyticsWrapper::OnTrackEvent(const AnalyticsEvent& e) {
  bool noText = !e.text || e.text->empty();
  bool noData = !e.data || e.data->Empty();
  std::vector<MobileParam> params;
  // An event with no value, text or data still goes out, by name alone with an empty parameter
  // list.
  if (!(e.value || !noText || !noData)) return sdk.LogEvent(e.name, params);
  if (e.value) params.push_back({"value", *e.value});
  if (!noText) params.push_back({"info", *e.text});
  if (!noData)
    for (auto& p : ParseParamData(*e.data)) params.push_back(std::move(p));
  sdk.LogEvent(e.name, params);
}

}  // namespace dravik
