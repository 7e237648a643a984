/*
 * Starts sign-ins and sign-outs and shows the login, logout or error layout to match. OnShow picks
 * the layout from the service's state and subscribes to its sign-in event, which closes the page.
 * The login clicks start a task and the logout click asks for confirmation first; each holds the
 * busy indicator while the service works. OnHide ends the subscriptions and gives back what is
 * still held. The source named by the opener goes with each request to the service.
 */
#include "frontend/pages/idrun/idrun_page.h"

#include "engine/render/camera.h"
#include "frontend/menuscene/menu_camera_controller.h"

#include "analytics/catalogue/analytics_hit.h"
#include "audio/ui_sounds.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "online/identity/apple_sign_in_manager.h"
#include "online/identity/idrun_debug_log.h"
#include "online/identity/idrun_service.h"
#include "online/identity/user_cookie.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {

// The values fill the explanation's format in the order given. The login layout is not touched
// here, so the caller hides it.
void IdrunPage::ErrorLayout::Show(const std::string& headerTag, const std::string& explanationTag,
                                  std::vector<std::string> values) {
  header->SetTag(headerTag);
  FormatValues format(values.begin(), values.end());
  explanation->SetFormat(explanationTag, format);
  root->SetActive(true);
}

void IdrunPage::ErrorLayout::Hide() { root->SetActive(false); }

void IdrunPage::Initialize(LoginSource source) {
  loginSource = source;
  AnalyticsHit::StartLoginFlow(source);
  closeButton->SetActive(source != LoginSource::FTUE);
  ftueSkipButton->SetActive(source == LoginSource::FTUE);
}

void IdrunPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  // A parameter that names a source does all of Initialize's work. An opener that also calls
  // Initialize would report the start of the flow twice.
  if (auto source = json::EnumFromString<LoginSource>(extraParam)) {
    Initialize(*source);
  } else {
    // Until the opener initialises the page: its source is not known yet, and it can be closed.
    loginSource = LoginSource::Undefined;
    closeButton->SetActive(true);
    ftueSkipButton->SetActive(false);
  }
  if (IdrunService::LoggedIn())
    SetLayout_Logout();
  else
    SetLayout_Login();
  // The view behind, blurred, at once (no fade), while a main camera draws the scene. The menus'
  // camera brings its own blurred backdrop, which the page stack raises under this page.
  bgImage->SetEnabled(false);
  bgImage->SetEnabled(Camera::Main() && !MenuCameraController::HasInstance());
  debug_TextLog->Owner().SetActive(PlatformHelper::EnableDev());
  if (auto idrun = IdrunService::Instance()) {
    // Showing the page again without a hide in between still leaves a single subscription.
    idrun->onSignedIn.RemoveOwner(this);
    idrun->onSignedIn += Bind(&IdrunPage::OnSignedIn);
  }
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&IdrunPage::OnIdentityRefresh));
}

void IdrunPage::OnHide() {
  Page::OnHide();
  while (busyHolds > 0) HoldBusy(false);
  if (auto idrun = IdrunService::Instance()) idrun->onSignedIn.RemoveOwner(this);
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
}

// Covers a page that is destroyed without being hidden first. After OnHide the count is already 0
// and the loop does nothing.
void IdrunPage::OnDestroy() {
  while (busyHolds > 0) HoldBusy(false);
  Page::OnDestroy();
}

// Counts this page's holds, so that each switch-on of the shared indicator is matched by one
// switch-off. A release with nothing held is ignored: if the page hides during a sign-out, OnHide
// gives the hold back, and the late answer's own release finds 0 and changes nothing.
void IdrunPage::HoldBusy(bool on) {
  if (!on && busyHolds == 0) return;
  busyHolds += on ? 1 : -1;
  FullscreenBusyIndicator::SetEnabled(on);
}

void IdrunPage::Update() {
  if (!PlatformHelper::DisableDev() && IdrunDebugLog::HasChanges() && debug_TextLog)
    debug_TextLog->SetText(IdrunDebugLog::Print());
}

void IdrunPage::SetLayout_Login() {
  layoutError.Hide();
  layoutLogin->SetActive(true);
  layoutLogout->SetActive(false);
  buttonApple->SetActive(ShowAppleLogin());
  windowHeader->SetTag("Idrun_HEADER_NOT_SIGNED_IN");
  RefreshInfoText();
}

void IdrunPage::SetLayout_Logout() {
  layoutError.Hide();
  layoutLogin->SetActive(false);
  layoutLogout->SetActive(true);
  idrunUserName->SetFormat("Idrun_SIGNED_IN_FORMAT", {IdrunService::DisplayName().value_or("")});
  windowHeader->SetTag("Idrun_HEADER_SIGNED_IN");
  RefreshInfoText();
}

// Called by both layouts and by each identity refresh, since the sign-in state and the player's id
// change independently. Until the first identity arrives the line ends after "ID: ".
void IdrunPage::RefreshInfoText() {
  std::string prefix;
  if (PlatformHelper::EnableDev() && IdrunService::LoggedIn())
    prefix = "Idrun Login Method: " + std::string(json::EnumToString(UserCookie::IdrunLoginMethod())) +
             "\nIdrun User ID: " + IdrunService::UserId().value_or("") + "\n";
  textIdrunInfo->SetText(prefix + "ID: " + playerId);
}

void IdrunPage::OnIdentityRefresh(const PlayerIdentity* identity) {
  if (!identity) return;
  playerId = identity->playerId;
  RefreshInfoText();
}

void IdrunPage::OnClick_LoginVelmora() {
  // Both login clicks share loginTask, so a second tap is dropped and neither method can start
  // while the other runs.
  if (loginTask.IsRunning()) return;
  loginTask = StartTask(task_LoginVelmora(loginSource));
}

void IdrunPage::OnClick_LoginApple() {
  if (loginTask.IsRunning()) return;
  loginTask = StartTask(task_LoginApple(loginSource));
}

// The source is passed by value, so a later change to loginSource does not alter what a running
// sign-in reports.
Task IdrunPage::task_LoginVelmora(LoginSource source) {
  auto idrun = IdrunService::Instance();
  // Leaves before the hold is taken, so there is nothing to give back.
  if (!idrun) co_return;
  HoldBusy(true);
  co_await idrun->task_Login(source);
  HoldBusy(false);
}

Task IdrunPage::task_LoginApple(LoginSource source) {
  auto apple = AppleSignInManager::Instance();
  auto idrun = IdrunService::Instance();
  HoldBusy(true);
  if (apple) co_await apple->task_Login();
  // Apple's own sign-in has to succeed before the identity service is asked. The other branch also
  // takes the cases where either of the two services does not exist.
  if (apple && apple->IsLoggedIn() && idrun) {
    co_await idrun->task_LoginDirectApple(source);
  } else {
    std::string reason = apple ? apple->ErrorString() : std::string();
    layoutLogin->SetActive(false);
    layoutError.Show("Idrun_APPLE_FAILED_HEADER", "Idrun_APPLE_FAILED_DESC_FORMAT", {reason});
    // The player's text gets an empty reason as it is, while the analytics event gets "Undefined"
    // in its place.
    AnalyticsHit::LoginFail(LoginMethod::Apple, source, reason.empty() ? "Undefined" : reason);
  }
  HoldBusy(false);
}

void IdrunPage::OnClick_DismissError() {
  layoutError.Hide();
  layoutLogin->SetActive(true);
  UISounds::Play(AudioEnum::PopupClose);
}

void IdrunPage::OnClick_Logout() {
  // The dialog's answer may come after this page has gone, so the callback holds a reference that
  // it can test, not the bare pointer.
  auto self = Ref<IdrunPage>(this);
  // None while another dialog holds the page; that dialog is on top, and this tap is dropped.
  if (auto confirm = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    confirm->InitYesNo("Idrun_LOGOUT_WARNING_HEADER", {}, "Idrun_LOGOUT_WARNING", {}, [self] {
      if (self) self->Logout();
    }, {});
}

void IdrunPage::Logout() {
  auto idrun = IdrunService::Instance();
  if (!idrun) return;
  HoldBusy(true);
  auto self = Ref<IdrunPage>(this);
  idrun->Logout(
      [self](bool success) {
        // Given back before the result is looked at, so no notice opens under the busy indicator.
        if (self) self->HoldBusy(false);
        // The answer may come after the scene and its pages have gone.
        if (!PageManager::HasInstance()) return;
        auto& pages = *PageManager::Instance();
        if (success) {
          // Signed out: only the button closes this, so the game always restarts as the new player.
          pages.ShowNotice("Idrun_LOGOUT_SUCCESS_HEADER", "Idrun_LOGOUT_SUCCESS_DESC", "GENERAL_CONTINUE", [self] {
            // Tested on its own, so the restart below goes ahead even when this page no longer
            // exists.
            if (self) self->SetLayout_Login();
            if (auto login = LoginManager::Instance()) {
              auto m = ConnectionManager::Instance();
              // With a host, reloading the game is the whole restart and the return skips the
              // rest. Without one, the login manager is reset and then logs in again.
              if (auto* host = m ? m->Host() : nullptr) return host->ReloadGame();
              login->Reset();
              login->LogIn(Priority::Critical);
            }
          }, false);
        } else if (auto confirm = pages.Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)) {
          confirm->InitContinue("Idrun_LOGOUT_FAILED_HEADER", {}, "Idrun_LOGOUT_FAILED_DESC", {}, {});
        }
      },
      loginSource);
}

void IdrunPage::OnSignedIn() {
  // With a dialog or another page on top, this page stays open after the sign-in.
  if (IsTopPage()) PopSelf();
}

}  // namespace dravik
