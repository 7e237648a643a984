/*
 * Fills a reusable two-button dialog and routes its clicks. The Init variants choose only keys and
 * slot order and pass everything to Initialize, which sets the texts, wires both buttons and
 * decides which one wears the accent. A click may close the page before its action runs, and
 * closing leads to OnHide, which resets the per-opening state and fires the close action. Build
 * must have run first, because the widgets are used without a check.
 */
#include "frontend/popups/confirmation_page.h"

#include <utility>

#include "frontend/pages/page_manager.h"
#include "frontend/popups/popup_layout.h"
#include "frontend/ui/sort_layers.h"
#include "engine/ui/theme.h"

namespace dravik {

void ConfirmationPage::Initialize(const std::string& titleTag, const Values& titleParams,
                                  const std::string& contentTag, const Values& contentParams,
                                  Action onFirstButtonClick, const std::string& firstButtonTag,
                                  Action onSecondButtonClick, const std::string& secondButtonTag, bool closeOnClick,
                                  const std::vector<std::string>& multiline) {
  textTitle->SetFormat(titleTag, ToFormatValues(titleParams));
  // A multiline list wins over contentTag; the tag and its parameters are then ignored.
  if (!multiline.empty())
    textContent->SetTagWithMultiline(multiline);
  else
    textContent->SetFormat(contentTag, ToFormatValues(contentParams));
  Wire(buttonFirst, textFirst, firstButtonTag, std::move(onFirstButtonClick), closeOnClick);
  Wire(buttonSecond, textSecond, secondButtonTag, std::move(onSecondButtonClick), closeOnClick);
  // The accent goes to the go-ahead choice wherever it sits; with no such word, to the second slot.
  bool firstLeads = popup_layout::IsAffirmative(firstButtonTag) && !popup_layout::IsAffirmative(secondButtonTag);
  // "GENERAL_NO" with "GENERAL_YES" gives the accent to the second slot, and the reverse order
  // gives it to the first. If both keys are affirmative, firstLeads is false and the second slot
  // wins.
  bool secondLeads = !firstLeads && !secondButtonTag.empty();
  // An empty second key leaves only the first button, which then takes the accent whatever its key
  // says.
  popup_layout::SetEmphasis(buttonFirst->Button(), firstLeads || secondButtonTag.empty());
  popup_layout::SetEmphasis(buttonSecond->Button(), secondLeads);
}

bool ConfirmationPage::IsEmphasised(bool first) const {
  // The state is read back from the button's colour, so this answer depends on SetEmphasis having
  // set it.
  auto button = (first ? buttonFirst : buttonSecond)->Button();
  return button->colors.normal == theme::palette::ACCENT;
}

void ConfirmationPage::Wire(const Ref<UIButtonData>& button, const Ref<TextLocalized>& label, const std::string& tag,
                            Action action, bool closeOnClick) {
  button->Owner().SetActive(!tag.empty());
  label->SetTag(tag);
  // Clears what the previous opening left on this reused page, and also applies when the button is
  // about to be hidden.
  button->RemoveAllListeners();
  if (tag.empty()) {
    button->SetListener({});
    return;
  }
  // The local copy in the handler outlives a rewiring that replaces this lambda and its captured
  // action while it is still running. An empty action is allowed; the click then does no more than
  // close the page, if closeOnClick is set.
  button->SetListener(Bind([this, action = std::move(action), closeOnClick] {
    auto run = action;  // closing may re-initialise this page with the next dialog
    if (closeOnClick) PopSelf();
    if (run) run();
  }));
}

void ConfirmationPage::InitOk(const std::string& titleTag, const Values& titleParams, const std::string& contentTag,
                              const Values& contentParams, Action onButtonClick, bool closeOnClick,
                              const std::vector<std::string>& multiline) {
  Initialize(titleTag, titleParams, contentTag, contentParams, {}, {}, std::move(onButtonClick), "GENERAL_OK",
             closeOnClick, multiline);
}

void ConfirmationPage::InitContinue(const std::string& titleTag, const Values& titleParams,
                                    const std::string& contentTag, const Values& contentParams, Action onButtonClick,
                                    bool closeOnClick) {
  Initialize(titleTag, titleParams, contentTag, contentParams, {}, {}, std::move(onButtonClick), "GENERAL_CONTINUE",
             closeOnClick, {});
}

void ConfirmationPage::InitNoYes(const std::string& titleTag, const Values& titleParams,
                                 const std::string& contentTag, const Values& contentParams, Action onYesClick,
                                 Action onNoClick) {
  // The callbacks arrive yes first but the slots run no first, so they change places here.
  Initialize(titleTag, titleParams, contentTag, contentParams, std::move(onNoClick), "GENERAL_NO",
             std::move(onYesClick), "GENERAL_YES", true, {});
}

void ConfirmationPage::InitYesNo(const std::string& titleTag, const Values& titleParams,
                                 const std::string& contentTag, const Values& contentParams, Action onYesClick,
                                 Action onNoClick) {
  Initialize(titleTag, titleParams, contentTag, contentParams, std::move(onYesClick), "GENERAL_YES",
             std::move(onNoClick), "GENERAL_NO", true, {});
}

void ConfirmationPage::InitRetryCancel(const std::string& titleTag, const Values& titleParams,
                                       const std::string& contentTag, const Values& contentParams,
                                       Action onRetryClick, Action onCancelClick) {
  Initialize(titleTag, titleParams, contentTag, contentParams, std::move(onRetryClick), "GENERAL_RETRY",
             std::move(onCancelClick), "GENERAL_CANCEL", true, {});
}

void ConfirmationPage::Debug_InitWithoutLocalization(const std::string& title, const std::string& content,
                                                     Action onFinish) {
  // Initialize writes the empty keys to both texts, so the raw strings must be set after it. The
  // only button sits in the first slot here.
  Initialize({}, {}, {}, {}, std::move(onFinish), "GENERAL_OK", {}, {}, true, {});
  textTitle->Debug_SetText(title);
  textContent->Debug_SetText(content);
}

int ConfirmationPage::SortBase() const {
  return networkDialog ? GetSortOrder(SortId::NetworkDialog) : BASE_SORT_ORDER;
}

void ConfirmationPage::OnHide() {
  Page::OnHide();
  // The flag lasts for one opening; the next network dialog has to set it again.
  networkDialog = false;
  // The member is emptied before the call, so the action cannot run twice and may store a new
  // close action without losing it.
  if (auto action = std::exchange(closeAction, {})) action();
}

}  // namespace dravik
