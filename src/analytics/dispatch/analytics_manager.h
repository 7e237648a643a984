// The one way into analytics: every event goes to every back-end, in the order they were added.
// The manager starts the back-ends once the game may track at all (connection mode chosen, consent
// known, terms accepted, the player known), starts the brand owner's SDK as soon as consent is known
// (and again after a consent change, if it is not running), and flushes them on quit. It lives for the
// whole run: a reload of the game keeps it, its queues and the SDK going, and plugs it into the new
// connection and consent. It is also the online services' event sink.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/dispatch/analytics_backend.h"
#include "analytics/dispatch/analytics_parameters.h"
#include "engine/core/task.h"
#include "online/network_hooks.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class AnalyticsManager : public Singleton<AnalyticsManager>, public INetworkEventSink {
 public:
  // Says which player the back-ends start for once analytics may start, or nothing yet.
  using StartGate = std::function<std::optional<std::string>()>;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Sends one event to every back-end; dropped when no manager exists. Texts and parameters are
  // cleaned of secrets first.
  static void SendAnalyticsEvent(std::string name, std::optional<double> value = std::nullopt,
                                 std::optional<std::string> text = std::nullopt, SharedParams data = nullptr);

  // Back-ends are added before the first frame; each keeps reading consent from the manager's source.
  AnalyticsBackend& AddBackend(std::unique_ptr<AnalyticsBackend> backend);
  const std::vector<std::unique_ptr<AnalyticsBackend>>& Backends() const { return backends; }
  // The consent flags; the default allows nothing. The source must outlive the manager.
  void SetConsentSource(const IAnalyticsConsent& source);
  const IAnalyticsConsent& Consent() const { return *consent; }
  // The consent subsystem calls this after each batch of flag writes.
  void ConsentsChanged();
  // Replaces the default gate (mode chosen, consent ready, terms accepted, identity cached).
  void SetStartGate(StartGate gate) { startGate = std::move(gate); }
  bool Started() const { return started; }
  // The in-app store's readiness, which the user attributes wait for; unplugged, there is no store to
  // wait for.
  void SetPurchasesReadyGate(std::function<bool()> gate) { purchasesReady = std::move(gate); }
  // Keeps what the back-ends use (their services) alive as long as the back-ends.
  void KeepAlive(std::shared_ptr<void> owned) { keepAlive.push_back(std::move(owned)); }
  // Work of the services behind the back-ends: a step each frame after the back-ends' (now in real
  // seconds), and a last one on quit, after every back-end has flushed into them.
  void AddServiceWork(std::function<void(double now)> frame, std::function<void()> quit);
  // The first back-end of that type, or null.
  template <class T>
  T* Find() const {
    for (auto& b : backends)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  // Delivers or drops every queued event now (also done when the manager is destroyed or the game quits).
  void FlushAll();

  // INetworkEventSink
  void NetworkError(int code, std::string_view answerType) override;
  void FirstSignup() override;
  void FtueProgress(std::string_view state) override;
  void CustomizationSet(std::string_view carId, std::string_view customizationId, std::string_view type) override;
  void InventoryModified(std::string_view resourceType, int delta, std::string_view source) override;
  void CustomizationGained(std::string_view carId, std::string_view customizationId, std::string_view type) override;

 private:
  Task task_Start();
  void Dispatch(AnalyticsEvent event);
  std::optional<std::string> DefaultGate() const;
  void SendAppStart();

  std::vector<std::shared_ptr<void>> keepAlive;  // before the back-ends, so it goes after them
  std::vector<std::unique_ptr<AnalyticsBackend>> backends;
  std::vector<std::function<void(double)>> serviceFrames;
  std::vector<std::function<void()>> serviceQuits;
  NoAnalyticsConsent noConsent;
  const IAnalyticsConsent* consent = &noConsent;
  StartGate startGate;
  std::function<bool()> purchasesReady;
  bool started = false;
  bool flushed = false;
  bool brandSdkTried = false;  // the brand owner's SDK was offered its start once consent was known
  uint64_t quitListener = 0;
};

// Makes the running analytics manager the online services' event sink. False when either is missing.
bool PlugAnalyticsIntoNetwork();

}  // namespace dravik
