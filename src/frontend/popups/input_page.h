// The text input dialog: a title, a text, a field and two buttons. The first button closes it and
// hands over the typed text; the second closes it and hands over none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "frontend/pages/page.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class InputPage : public Page {
 public:
  using OnClose = std::function<void(std::optional<std::string>)>;

  void Initialize(const std::string& titleTag, const std::vector<std::string>& titleParams,
                  const std::string& contentTag, const std::vector<std::string>& contentParams, const OnClose& onClose,
                  const std::string& firstButtonTag, const std::string& placeHolderTag,
                  ui::ContentType type = ui::ContentType::Standard);
  void Debug_InitWithoutLocalization(const std::string& title, const std::string& content, const OnClose& onClose);
  void InitButtons(const OnClose& onClose);

  Ref<ui::InputField> Field() const { return inputText; }

 protected:
  void Build(ui::Node content) override;

 private:
  Ref<TextLocalized> textTitle;
  Ref<TextLocalized> textContent;
  Ref<TextLocalized> textFirst;
  Ref<TextLocalized> placeHolderText;
  Ref<ui::Button> buttonFirst;
  Ref<ui::Button> buttonSecond;
  Ref<ui::InputField> inputText;
};

}  // namespace dravik
