/*
 * Keeps what the service is given in memory and, after a successful start, passes it on to the
 * uplink as JSON records. Calls are kept first and checked second, so those made before the start
 * can be read back but are not sent later. Actions are held by name apart from this and can fire
 * without a start.
 */
#include "platform/analytics/engagement_sdk.h"

namespace dravik {

void DesktopEngagementSdk::DefineAction(const std::string& name, std::function<void()> responder) {
  actions[name] = std::move(responder);
}

void DesktopEngagementSdk::Start(const std::string& userId, std::function<void(bool)> done) {
  starts.push_back(userId);
  // A failed start also ends an earlier successful one, so later events stay here until a Start
  // succeeds.
  started = startSucceeds;
  if (started && uplink) {
    Json record = Json::MakeObject();
    record.Set("kind", "start");
    record.Set("user", userId);
    record.Set("production", setup && setup->production);
    uplink->Add(std::move(record));
  }
  // The start record is already queued here, so events tracked from inside done come after it.
  if (done) done(startSucceeds);
}

void DesktopEngagementSdk::SetUserAttributes(const SdkParams& attributes) {
  attributeCalls.push_back(attributes);
  if (!started || !uplink) return;
  Json record = Json::MakeObject();
  record.Set("kind", "attributes");
  // started is true only after a Start has pushed a user, so back() has an element to return.
  record.Set("user", starts.back());
  record.Set("attributes", SdkParamsJson(attributes));
  uplink->Add(std::move(record));
}

void DesktopEngagementSdk::Track(const std::string& name, std::optional<double> value,
                                 const std::optional<std::string>& text, const SdkParams* params) {
  // The latest events only: a long session would otherwise pile up every event it ever sent.
  if (tracked.size() >= TRACKED_LIMIT) tracked.erase(tracked.begin());
  tracked.push_back({name, value, text, params ? std::optional<SdkParams>(*params) : std::nullopt});
  if (!started || !uplink) return;  // a service that has not started takes nothing in
  Json record = Json::MakeObject();
  record.Set("kind", "event");
  record.Set("user", starts.back());
  record.Set("name", name);
  if (value) record.Set("value", SdkValueJson(*value));
  if (text) record.Set("text", *text);
  if (params) record.Set("params", SdkParamsJson(*params));
  uplink->Add(std::move(record));
}

bool DesktopEngagementSdk::FireAction(const std::string& name) {
  auto it = actions.find(name);
  if (it == actions.end() || !it->second) return false;
  auto responder = it->second;  // the responder may define actions again
  responder();
  return true;
}

}  // namespace dravik
