// A single-line text field. A tap starts editing; typed text and backspaces arrive through Input, Enter
// submits, the back key cancels the edit (the text returns to what it was), and a tap elsewhere ends it.
// Setting the text from code raises the change event too.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace dravik::ui {

enum class ContentType { Standard, Integer, Email, Password };

class InputField : public Selectable, public PointerClickHandler {
 public:
  Ref<Text> textComponent;  // shows the text, literally
  Ref<Text> placeholder;    // shown while the text is empty
  Ref<Graphic> caret;       // a thin graphic under the text's node, moved to the caret and blinking
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // code points; 0 for none

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;   // Enter
  Event<const std::string&> onEndEdit;  // every end of editing but a cancel
  Event<> onEditCancelled;              // the back key

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool IsEditing() const { return editing; }
  void BeginEdit();
  void EndEdit();
  // Where typing goes, in code points from the start.
  int CaretPosition() const { return caretPosition; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(PointerEvent& e) override;

 private:
  bool Accepts(const std::string& codePoint, int at, const std::string& current) const;
  void Set(std::string value, bool notify);
  void Show();
  void Stop(bool cancelled, bool submitted);

  std::string text;
  std::string original;
  bool editing = false;
  int caretPosition = 0;
  double blinkStart = 0;
};

// The code points of a UTF-8 string, one string each.
std::vector<std::string> SplitCodePoints(std::string_view utf8);

}  // namespace dravik::ui
