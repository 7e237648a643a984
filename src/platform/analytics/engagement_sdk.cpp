#include "platform/analytics/engagement_sdk.h"

namespace dravik {

void DesktopEngagementSdk::DefineAction(const std::string& name, std::function<void()> responder) {
  actions[name] = std::move(responder);
}

void DesktopEngagementSdk::Start(const std::string& userId, std::function<void(bool)> started) {
  starts.push_back(userId);
  if (started) started(startSucceeds);
}

void DesktopEngagementSdk::Track(const std::string& name, std::optional<double> value,
                                 const std::optional<std::string>& text, const SdkParams* params) {
  // The latest events only: a long session would otherwise pile up every event it ever sent.
  if (tracked.size() >= TRACKED_LIMIT) tracked.erase(tracked.begin());
  tracked.push_back({name, value, text, params ? std::optional<SdkParams>(*params) : std::nullopt});
}

bool DesktopEngagementSdk::FireAction(const std::string& name) {
  auto it = actions.find(name);
  if (it == actions.end() || !it->second) return false;
  auto responder = it->second;  // the responder may define actions again
  responder();
  return true;
}

}  // namespace dravik
