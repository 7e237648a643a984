#include "app/startup_plugs.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/consent/consent_management_helper.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/startup/startup_seams.h"
#include "race/session/session_manager.h"
#include "toolbox/core/global_data.h"

namespace dravik {
namespace {

class ConsentSteps final : public Component, public IConsentSteps {
 public:
  bool ControllerReady() const override { return ConsentContentViewController::Instance() != nullptr; }
  void Initialize() override { ConsentManagementHelper::Initialize(); }
  bool Ready() const override { return ConsentManagementHelper::Ready(); }
  void OnGameStart() override { ConsentManagementHelper::OnGameStart(); }
  bool ConsentReady() const override { return ConsentManagementHelper::ConsentReady(); }
  bool ShouldShowBanner() const override { return ConsentManagementHelper::ShouldShowBanner(); }
  void ShowBanner() override { ConsentManagementHelper::ShowBanner(); }
};

class TrackingQuestion final : public Component, public ITrackingPermission {
 public:
  void VerifyATTState(std::function<void()> onFinish) override { ATTConsentPage::VerifyATTState(std::move(onFinish)); }
};

}  // namespace

void PlugStartUpSeams(ConsentServices* consent) {
  auto seams = GlobalData::CreatePersistentObject("StartUpSeams");
  StartUpSeams::PlugConsent(seams->Add<ConsentSteps>());
  StartUpSeams::PlugTrackingPermission(seams->Add<TrackingQuestion>());
  PreloadManager::PlugUrlOpener(consent ? &consent->browser : nullptr);
  SessionManager::PlugReload([] { SessionHelpers::ReloadGame(); });
}

}  // namespace dravik
