// The marketing-automation service: it takes every event and the player's attributes, and can ask the
// game to act on a server-defined action ("Request App Rating"). The desktop stand-in records what it
// was given (the latest events), reports itself started at once, lets a test or the development menu
// fire an action and, once started, sends its start, the attributes and the events on through its
// uplink, when it has one.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/sdk_uplink.h"
#include "platform/analytics/sdk_values.h"

namespace dravik {

struct EngagementSetup {
  std::string appId;
  std::string clientKey;
  bool production = false;
  bool realtimeUpdates = false;
  std::string appVersion;  // empty: not set
};

class EngagementSdk {
 public:
  virtual ~EngagementSdk() = default;
  // Platform implementation chosen, server-defined actions allowed, keys and callbacks set.
  virtual void Configure(const EngagementSetup& setup) = 0;
  // An action the server may trigger by name; the responder runs on the main thread.
  virtual void DefineAction(const std::string& name, std::function<void()> responder) = 0;
  // Starts for this user; started(success) comes once.
  virtual void Start(const std::string& userId, std::function<void(bool)> started) = 0;
  virtual void SetUserAttributes(const SdkParams& attributes) = 0;
  // Any combination the service knows: name; with value, text and parameters each present or not.
  virtual void Track(const std::string& name, std::optional<double> value, const std::optional<std::string>& text,
                     const SdkParams* params) = 0;
  // Asks the phone for push notifications through this service (iOS).
  virtual void RegisterForRemoteNotifications() = 0;
};

class DesktopEngagementSdk final : public EngagementSdk {
 public:
  static constexpr size_t TRACKED_LIMIT = 500;
  struct Tracked {
    std::string name;
    std::optional<double> value;
    std::optional<std::string> text;
    std::optional<SdkParams> params;
  };

  void Configure(const EngagementSetup& setup) override { this->setup = setup; }
  void DefineAction(const std::string& name, std::function<void()> responder) override;
  void Start(const std::string& userId, std::function<void(bool)> started) override;
  void SetUserAttributes(const SdkParams& attributes) override;
  void Track(const std::string& name, std::optional<double> value, const std::optional<std::string>& text,
             const SdkParams* params) override;
  void RegisterForRemoteNotifications() override { ++remoteRegistrations; }

  // Where what the service is given goes on to; none: it stays here. It must outlive this.
  void SetUplink(SdkUplink* to) { uplink = to; }
  // What the server would do: runs the action's responder; false when none is defined.
  bool FireAction(const std::string& name);
  // The answer the next Start reports (a failed start leaves the service not ready).
  void SetStartSucceeds(bool succeeds) { startSucceeds = succeeds; }

  const std::optional<EngagementSetup>& Setup() const { return setup; }
  const std::vector<std::string>& Starts() const { return starts; }
  const std::vector<SdkParams>& AttributeCalls() const { return attributeCalls; }
  const std::vector<Tracked>& TrackedEvents() const { return tracked; }
  int RemoteRegistrations() const { return remoteRegistrations; }

 private:
  std::optional<EngagementSetup> setup;
  std::map<std::string, std::function<void()>> actions;
  std::vector<std::string> starts;
  std::vector<SdkParams> attributeCalls;
  std::vector<Tracked> tracked;
  bool startSucceeds = true;
  bool started = false;
  int remoteRegistrations = 0;
  SdkUplink* uplink = nullptr;
};

}  // namespace dravik
