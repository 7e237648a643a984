#include "devtools/pages/dev_page.h"

#include "analytics/consent/consent_management_helper.h"
#include "devtools/pages/pages_scene.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/message_box_popup.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"

namespace dravik::devtools {
namespace {
constexpr float SPINNER_SECONDS = 2;
}  // namespace

void DevPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (tabs->Tabs().empty()) {
    tabs->GenerateTab("DIALOGS", Bind([this] { views->SetActiveIndex(0); }), {})->SetTitle("DEV_TAB_DIALOGS", {});
    tabs->GenerateTab("WIDGETS", Bind([this] { views->SetActiveIndex(1); }), {})->SetTitle("DEV_TAB_WIDGETS", {});
  }
  tabs->SelectTab(extraParam.empty() ? tabs->Tabs().front()->TabId() : extraParam);
}

void DevPage::Navigate(const std::string& extraParam) { tabs->SelectTab(extraParam); }

void DevPage::OnClick_Confirm() {
  if (auto page = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    page->InitYesNo("DEV_CONFIRM_TITLE", {}, "DEV_CONFIRM_TEXT", {}, {}, {});
}

void DevPage::OnClick_Input() {
  if (auto page = PageManager::Require().Push<InputPage>(PageIds::Popup::INPUT_POPUP))
    page->Initialize("DEV_INPUT_TITLE", {}, "DEV_INPUT_TEXT", {}, {}, "GENERAL_OK", "DEV_INPUT_HINT");
}

void DevPage::OnClick_Retry() {
  PageManager::Require().ShowConfirmationPopup("NETWORK_ERROR_TITLE", {"503"}, "DEV_RETRY_TEXT", {}, {},
                                               "GENERAL_RETRY", {}, "GENERAL_CANCEL");
}

void DevPage::OnClick_Orientation() { PageManager::Require().Push(PageIds::Overlay::LANDSCAPE_SELECT); }

void DevPage::OnClick_Comic() {
  if (auto page = PageManager::Require().Push<HowToPlayComicPage>(PageIds::Popup::HOWTOPLAY_COMIC))
    page->Initialize({});
}

void DevPage::OnClick_Privacy() { StartTask(task_ShowPrivacy()); }

Task DevPage::task_ShowPrivacy() {
  if (!ConsentManagementHelper::Ready()) ConsentManagementHelper::Initialize();
  co_await Until([] { return ConsentManagementHelper::Ready(); });
  ConsentManagementHelper::ShowConsent({});
}

void DevPage::OnClick_Tracking() {
  if (auto page = PageManager::Require().Push<ATTConsentPage>(PageIds::Popup::ATT_CONSENT)) page->Initialize({});
}

void DevPage::OnClick_MessageBox() {
  if (auto page = PageManager::Require().Push<MessageBoxPopup>(DEV_MESSAGE_BOX_ID)) {
    page->SetContent("DEV_MESSAGE_TITLE", "DEV_MESSAGE_TEXT", {}, {}, MessageBoxPopup::Buttons::OkCancel, {}, {});
    page->SetToggle("DEV_MESSAGE_TOGGLE", {});
  }
}

void DevPage::OnClick_Spinner() {
  spinner->SetButtonState(SpinnerButton::State::Processing);
  Invoke(
      SPINNER_SECONDS, [this] { spinner->SetButtonState(SpinnerButton::State::Active); }, true);
}

}  // namespace dravik::devtools

namespace dravik::devtools {
void DevPage::OnClick_Settings() { PageManager::Require().Push(PageIds::Overlay::SETTINGS); }
void DevPage::OnClick_Tooltip() { TooltipManager::Show(std::nullopt, "DEV_TOOLTIP_TEXT", {}); }

void DevPage::OnClick_NoFuel() { PageManager::Require().Push(PageIds::Overlay::NO_FUEL); }
}  // namespace dravik::devtools
