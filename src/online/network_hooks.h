// What the online services need from the screens above them, each in its own small interface:
// network popups, the host (busy hold, info line, reload, clearing data, the store page), the
// analytics sink, and the identity-service step of login. Nothing is plugged in by default; without a
// popup handler failures go to the callers' error callbacks, without a host nothing is shown or
// reloaded, without a sink no event is sent, and without an identity step no identity token is sent.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

// Shows a two-button confirmation popup; each button closes it and calls its action. Title and
// content are localisation keys formatted with the values (values that are keys are localised).
class INetworkPopupHandler {
 public:
  virtual ~INetworkPopupHandler() = default;
  virtual void ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams, std::string contentTag,
                                     std::vector<std::string> contentParams, std::function<void()> onFirstButton,
                                     std::string firstButtonTag, std::function<void()> onSecondButton,
                                     std::string secondButtonTag) = 0;
  // A one-button notice. With keepOpen the button does not close it (a required update).
  virtual void ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag,
                          std::function<void()> onButton, bool keepOpen) = 0;
};

// The game around the online services.
class IOnlineHost {
 public:
  virtual ~IOnlineHost() = default;
  // The full-screen busy indicator counts holds.
  virtual bool IsBusyHeld() const = 0;
  virtual void SetBusyHold(bool hold) = 0;
  // The small line that says what the network is doing; an empty tag hides it.
  virtual void SetNetworkInfo(std::string_view localizationTag) = 0;
  // Rebuilds the game from its loading screen (new connection, login and analytics managers).
  virtual void ReloadGame() = 0;
  // Forgets the player's local data (settings, preferences, analytics files, markers); the login and
  // the static data stay.
  virtual void ClearUserData() = 0;
  // Forgets the login (identity-service user, login cookie, consents) together with the local data
  // and everything else this player kept on the machine; the static data stays.
  virtual void ClearIdentityAndUserData() { ClearUserData(); }
  // The running platform's store page of the game, for a required update.
  virtual void OpenStorePage() = 0;
};

// Analytics events the online services raise. Texts here never hold answers, queries or tokens.
class INetworkEventSink {
 public:
  virtual ~INetworkEventSink() = default;
  // A failed call: the code and the name of the answer type it expected.
  virtual void NetworkError(int code, std::string_view answerType) = 0;
  virtual void FirstSignup() = 0;
  virtual void FtueProgress(std::string_view state) = 0;
  virtual void CustomizationSet(std::string_view carId, std::string_view customizationId, std::string_view type) = 0;
  // A change of the player's holdings of one resource (its wire name), under the request's item source.
  virtual void InventoryModified(std::string_view resourceType, int delta, std::string_view source) = 0;
  // A car customisation won (its type's wire name).
  virtual void CustomizationGained(std::string_view carId, std::string_view customizationId, std::string_view type) = 0;
};

// The identity-service part of login: brings its tokens up to date (it may show popups) and says
// which identity token to send. Run to its end before the game server's login.
class IIdentityLoginStep {
 public:
  virtual ~IIdentityLoginStep() = default;
  // Starts bringing the identity login up to date; Done() turns true at its end.
  virtual void Begin() = 0;
  virtual bool Done() const = 0;
  // False: the step failed and has taken over (a popup that clears data and reloads); login stops.
  virtual bool Succeeded() const = 0;
  // The identity token to send, or empty.
  virtual std::string IdentityToken() const = 0;
};

}  // namespace dravik
