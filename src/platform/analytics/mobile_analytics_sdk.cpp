#include "platform/analytics/mobile_analytics_sdk.h"

namespace dravik {

void DesktopMobileAnalyticsSdk::LogEvent(const std::string& name, const std::vector<MobileParam>& params) {
  // The latest events only: a long session would otherwise pile up every event it ever sent.
  if (logged.size() >= LOGGED_LIMIT) logged.erase(logged.begin());
  logged.push_back({name, params});
  // Collection switched off: the service takes nothing in.
  if (!uplink || collection == false) return;
  Json values = Json::MakeObject();
  for (auto& p : params) values.Set(p.name, std::visit([](const auto& v) { return SdkValueJson(SdkValue(v)); }, p.value));
  Json record = Json::MakeObject();
  record.Set("kind", "event");
  record.Set("user", userId);
  record.Set("name", name);
  record.Set("params", std::move(values));
  uplink->Add(std::move(record));
}

}  // namespace dravik
