// The sign-in page ("Idrun_LOGIN"): links the game account with the brand owner's identity account
// through the service's browser login, or signs out. The identity service does the work and closes
// the page after a sign-in; this page starts it, shows whether and as whom the player is signed in,
// the player's id, and in development builds the service's last log lines.
#pragma once

#include "data/enums/login_source.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "frontend/pages/page.h"
#include "frontend/startup/startup_seams.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class IdrunPage : public Page, public ISignInPage {
 public:
  struct ErrorLayout {
    Ref<Object> root;
    Ref<TextLocalized> header, explanation;
    void Show(const std::string& headerTag, const std::string& explanationTag, std::vector<std::string> values);
    void Hide();
  };

  static bool ShowAppleLogin() { return false; }

  // Called by the opener after the push: reports the start of the sign-in flow and shows the close
  // button, or for the first-time flow the skip button.
  void Initialize(LoginSource source) override;
  void SetLoginSource(LoginSource source) { loginSource = source; }
  LoginSource Source() const { return loginSource; }

  // An opener may name its source as the push's parameter ("SettingsMenu") in place of Initialize.
  void OnShow(const std::string& extraParam) override;
  bool BackgroundShown() const { return bgImage && bgImage->Enabled(); }
  void OnHide() override;
  void OnDestroy() override;
  void Update() override;

  void SetLayout_Login();
  void SetLayout_Logout();
  void RefreshInfoText();
  void OnIdentityRefresh(const PlayerIdentity* identity);
  void Logout();

  void OnClick_LoginVelmora();
  void OnClick_LoginApple();
  void OnClick_Logout();
  void OnClick_DismissError();
  void OnClick_Close() { PopSelf(); }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_LoginVelmora(LoginSource source);
  Task task_LoginApple(LoginSource source);
  void OnSignedIn();
  // The full-screen busy indicator while a sign-in or sign-out runs; given back if the page goes first.
  void HoldBusy(bool on);

  Ref<Object> layoutLogin, layoutLogout, buttonApple, closeButton, ftueSkipButton;
  // The scene behind the page, blurred: shown while a main camera draws one.
  Ref<ui::BlurredImage> bgImage;
  ErrorLayout layoutError;
  Ref<TextLocalized> windowHeader, idrunUserName;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Ref<ui::Text> textIdrunInfo, debug_TextLog;
  Ref<RefreshHandler> refreshHandler;
  LoginSource loginSource = LoginSource::Undefined;
  std::string playerId;
  TaskHandle loginTask;
  int busyHolds = 0;
};

}  // namespace dravik
