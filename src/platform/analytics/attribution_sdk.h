// The install-attribution service: started once with the app's token, then enabled and disabled with
// the player's consent; it takes events by the token the server assigns them. The desktop stand-in
// records what it was given and, while enabled, sends the tracked tokens on through its uplink, when
// it has one.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics/sdk_uplink.h"

namespace dravik {

struct AttributionSetup {
  std::string appToken;
  std::string environment = "Production";
  std::string logLevel = "Suppress";
  bool allowSuppressLevel = true;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void Initialize(const AttributionSetup& setup) = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual bool IsEnabled() const = 0;
  virtual void TrackEvent(const std::string& eventToken) = 0;
};

class DesktopAttributionSdk final : public AttributionSdk {
 public:
  void Initialize(const AttributionSetup& setup) override {
    setups.push_back(setup);
    enabled = true;
  }
  void Enable() override { ++enables, enabled = true; }
  void Disable() override { enabled = false; }
  bool IsEnabled() const override { return enabled; }
  void TrackEvent(const std::string& eventToken) override {
    tracked.push_back(eventToken);
    if (!uplink || !enabled) return;
    Json record = Json::MakeObject();
    record.Set("kind", "event");
    record.Set("token", eventToken);
    uplink->Add(std::move(record));
  }
  // Where the tracked events go on to; none: they stay here. It must outlive this.
  void SetUplink(SdkUplink* to) { uplink = to; }

  const std::vector<AttributionSetup>& Setups() const { return setups; }
  int Enables() const { return enables; }
  const std::vector<std::string>& Tracked() const { return tracked; }

 private:
  std::vector<AttributionSetup> setups;
  bool enabled = false;
  int enables = 0;
  std::vector<std::string> tracked;
  SdkUplink* uplink = nullptr;
};

}  // namespace dravik
