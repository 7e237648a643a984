// The confirmation dialog: a title, a text and up to two buttons, each with its own action. One page
// is reused for every opening; each Initialize replaces what the last one set. A button whose key is
// empty is hidden; a single-button dialog uses the second slot. With closeOnClick a click closes the
// dialog first and then runs the action, so the action may open another page.
//
//   PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)
//       ->InitYesNo("SELL_TITLE", {}, "SELL_TEXT", {carName}, Bind(&Garage::Sell), {});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class ConfirmationPage : public Page {
 public:
  using Action = std::function<void()>;
  using Values = std::vector<std::string>;

  void Initialize(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                  const Values& contentParams, Action onFirstButtonClick, const std::string& firstButtonTag,
                  Action onSecondButtonClick, const std::string& secondButtonTag, bool closeOnClick,
                  const std::vector<std::string>& multiline);

  void InitOk(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
              const Values& contentParams, Action onButtonClick, bool closeOnClick = true,
              const std::vector<std::string>& multiline = {});
  void InitContinue(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                    const Values& contentParams, Action onButtonClick, bool closeOnClick = true);
  void InitNoYes(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                 const Values& contentParams, Action onYesClick, Action onNoClick);
  void InitYesNo(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                 const Values& contentParams, Action onYesClick, Action onNoClick);
  void InitRetryCancel(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                       const Values& contentParams, Action onRetryClick, Action onCancelClick);
  // Raw texts (development notices); one button that closes and then calls onFinish.
  void Debug_InitWithoutLocalization(const std::string& title, const std::string& content, Action onFinish);

  // The network layer's dialogs draw above the first-time flow and the busy overlay (a call that fails
  // while another holds the overlay must still be answerable), and close only by their buttons.
  // Cleared when the page hides.
  void SetNetworkDialog(bool value) { networkDialog = value; }
  bool ClosesOnlyByButtons() const override { return networkDialog; }

  // Runs once when this opening of the dialog closes, whichever way it closes (a button, the back key,
  // the stack being cleared), before the button's own action. Set after Initialize; cleared on hide.
  void SetCloseAction(Action action) { closeAction = std::move(action); }

  // Whether the first (or second) button wears the accent.
  bool IsEmphasised(bool first) const;

  void OnHide() override;

 protected:
  void Build(ui::Node content) override;
  int SortBase() const override;

 private:
  void Wire(const Ref<UIButtonData>& button, const Ref<TextLocalized>& label, const std::string& tag, Action action,
            bool closeOnClick);

  Ref<TextLocalized> textTitle;
  Ref<TextLocalized> textContent;
  Ref<UIButtonData> buttonFirst;
  Ref<UIButtonData> buttonSecond;
  Ref<TextLocalized> textFirst;
  Ref<TextLocalized> textSecond;
  bool networkDialog = false;
  Action closeAction;
};

}  // namespace dravik
