/*
 * Fills the input dialog and ties both buttons to one callback, which tells the answers apart by
 * whether it receives a text. Both initialisers end in InitButtons, so each opening replaces the
 * callback of the one before.
 */
#include "frontend/popups/input_page.h"

namespace dravik {

void InputPage::Initialize(const std::string& titleTag, const std::vector<std::string>& titleParams,
                           const std::string& contentTag, const std::vector<std::string>& contentParams,
                           const OnClose& onClose, const std::string& firstButtonTag, const std::string& placeHolderTag,
                           ui::ContentType type) {
  textTitle->SetFormat(titleTag, ToFormatValues(titleParams));
  textContent->SetFormat(contentTag, ToFormatValues(contentParams));
  placeHolderText->SetTag(placeHolderTag);
  inputText->contentType = type;
  buttonFirst->Owner().SetActive(!firstButtonTag.empty());
  textFirst->SetTag(firstButtonTag);
  InitButtons(onClose);
}

void InputPage::Debug_InitWithoutLocalization(const std::string& title, const std::string& content,
                                              const OnClose& onClose) {
  textTitle->Debug_SetText(title);
  textContent->Debug_SetText(content);
  // An earlier Initialize with an empty key may have hidden this button.
  buttonFirst->Owner().SetActive(true);
  InitButtons(onClose);
}

void InputPage::InitButtons(const OnClose& onClose) {
  // New events drop the old handlers; adding to the existing ones would also call the previous
  // callback.
  buttonFirst->onClick = std::make_shared<Event<>>();
  buttonSecond->onClick = std::make_shared<Event<>>();
  *buttonFirst->onClick += Bind([this, onClose] {
    // Read before closing, so nothing that runs while the page closes can alter the result.
    auto text = inputText->GetText();
    PopSelf();
    if (onClose) onClose(text);
  });
  *buttonSecond->onClick += Bind([this, onClose] {
    PopSelf();
    if (onClose) onClose(std::nullopt);
  });
}

}  // namespace dravik
