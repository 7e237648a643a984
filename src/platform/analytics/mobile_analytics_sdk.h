// The mobile analytics and push-messaging service: events with typed parameters, collection switched
// on or off, and push messaging that starts when its callbacks are subscribed. The desktop stand-in
// records what it was given (the latest events) and, while collection is on, sends the events on
// through its uplink, when it has one; its dependency check answers at once with the status it is told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics/sdk_uplink.h"

namespace dravik {

struct MobileParam {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class MobileAnalyticsSdk {
 public:
  virtual ~MobileAnalyticsSdk() = default;
  // Checks and fixes the service's dependencies; done(available) may come on another thread.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<MobileParam>& params) = 0;
  // Subscribing the token and message callbacks starts push messaging; unsubscribing stops it.
  virtual void SubscribeMessaging() = 0;
  virtual void UnsubscribeMessaging() = 0;
};

class DesktopMobileAnalyticsSdk final : public MobileAnalyticsSdk {
 public:
  static constexpr size_t LOGGED_LIMIT = 500;
  struct Logged {
    std::string name;
    std::vector<MobileParam> params;
  };

  void CheckDependencies(std::function<void(bool available)> done) override {
    ++checks;
    if (done) done(available);
  }
  void SetUserId(const std::string& id) override { userId = id; }
  void SetCollectionEnabled(bool enabled) override { collection = enabled; }
  void LogEvent(const std::string& name, const std::vector<MobileParam>& params) override;
  void SubscribeMessaging() override { ++subscriptions, messaging = true; }
  void UnsubscribeMessaging() override { messaging = false; }

  // Where the collected events go on to; none: they stay here. It must outlive this.
  void SetUplink(SdkUplink* to) { uplink = to; }
  void SetDependenciesAvailable(bool value) { available = value; }
  int Checks() const { return checks; }
  const std::string& UserId() const { return userId; }
  std::optional<bool> Collection() const { return collection; }
  bool MessagingSubscribed() const { return messaging; }
  int Subscriptions() const { return subscriptions; }
  const std::vector<Logged>& LoggedEvents() const { return logged; }

 private:
  bool available = true;
  int checks = 0;
  std::string userId;
  std::optional<bool> collection;
  bool messaging = false;
  int subscriptions = 0;
  std::vector<Logged> logged;
  SdkUplink* uplink = nullptr;
};

}  // namespace dravik
