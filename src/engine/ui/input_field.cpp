/*
 * Edits one line of text as UTF-8, counting the caret and the length limit in code points. While
 * editing, Update splits the text, applies the frame's deletions, caret moves and accepted typing
 * in that order, and hands the joined result to Set, which stores it, refreshes the visible parts
 * through Show and raises the change event. BeginEdit remembers the text for a cancel, and Stop is
 * the one way out of editing, whether by Enter, the back key, a press elsewhere or disabling.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace dravik::ui {
namespace {
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (auto& p : parts) out += p;
  return out;
}
}  // namespace

std::vector<std::string> SplitCodePoints(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The first byte tells the length: 0xC3 shifted right by five is 0x6, so two bytes. A byte
    // that cannot start a character becomes a piece of its own, and joining the pieces restores
    // the input exactly.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    // A character cut off at the end of the string must not read past it.
    n = std::min(n, s.size() - i);
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Filters typed characters only; text set from code goes through Set and is held to the length
// limit alone.
bool InputField::Accepts(const std::string& cp, int at, const std::string& current) const {
  if (cp.empty()) return false;
  auto c = static_cast<unsigned char>(cp[0]);
  if (cp.size() == 1 && (c < 0x20 || c == 0x7f)) return false;  // control characters and line breaks
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Integer:
      if (c >= '0' && c <= '9' && cp.size() == 1) return true;
      // A minus is taken only at the very start and only if none stands there yet.
      return cp == "-" && at == 0 && (current.empty() || current[0] != '-');
    case ContentType::Email: {
      if (cp.size() != 1) return false;
      if (std::isalnum(c)) return true;
      if (cp == "@") return current.find('@') == std::string::npos;
      return std::string_view("!#$%&'*+/=?^_`{|}~.-").find(static_cast<char>(c)) != std::string_view::npos;
    }
  }
  return false;
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
  auto parts = SplitCodePoints(value);
  if (characterLimit > 0 && static_cast<int>(parts.size()) > characterLimit) {
    parts.resize(static_cast<size_t>(characterLimit));
    value = Join(parts);
  }
  caretPosition = std::min(caretPosition, static_cast<int>(parts.size()));
  // Outside editing the caret waits at the end. During editing it is only clamped, since Update
  // has already moved it to fit the new text.
  if (!editing) caretPosition = static_cast<int>(parts.size());
  bool changed = value != text;
  text = std::move(value);
  Show();
  // Raised last, so listeners find the new text stored and on display.
  if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::Start() { Show(); }

void InputField::Show() {
  if (textComponent) {
    textComponent->SetRichText(false);
    if (contentType == ContentType::Password) {
      std::string dots;
      // One dot per code point, so a two-byte letter shows as a single dot and the caret count
      // still fits.
      for (size_t i = 0; i < SplitCodePoints(text).size(); ++i) dots += "\u2022";
      textComponent->SetText(dots);
    } else {
      textComponent->SetText(text);
    }
  }
  if (placeholder) placeholder->SetEnabled(text.empty());
  if (caret) caret->SetEnabled(editing);
}

void InputField::BeginEdit() {
  if (editing || !IsInteractable()) return;
  editing = true;
  original = text;
  caretPosition = static_cast<int>(SplitCodePoints(text).size());
  blinkStart = Time::Realtime();
  if (UiSystem::Exists()) UiSystem::Get().SetFocus(Ref<Component>(this));
  Show();
}

void InputField::EndEdit() { Stop(false, false); }

void InputField::Stop(bool cancelled, bool submitted) {
  // Makes ending twice harmless: disabling a field that has already stopped raises no second
  // event.
  if (!editing) return;
  // Cleared before any listener runs, so they see a field that is no longer editing.
  editing = false;
  if (UiSystem::Exists() && UiSystem::Get().Focus().Get() == this) UiSystem::Get().SetFocus({});
  // Restoring the old text raises onValueChanged if it differs; onEditCancelled follows and
  // onEndEdit is not raised.
  if (cancelled) Set(original, true);
  Show();
  if (cancelled) {
    onEditCancelled.Invoke();
    return;
  }
  // Enter raises both events, submit first.
  if (submitted) onSubmit.Invoke(text);
  onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
  Stop(false, false);
  Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) BeginEdit();
}

void InputField::Update() {
  Selectable::Update();
  if (!editing || !Input::Exists()) return;
  Input& in = Input::Get();
  // A press anywhere else ends the edit.
  for (auto& t : in.Touches())
    if (t.phase == TouchPhase::Began && !Get<Rect>()->ContainsScreenPoint(t.pressPosition)) {
      Stop(false, false);
      return;
    }
  // Checked before typing is read, so text arriving in the same frame as the back key is dropped.
  if (in.KeyPressed(Key::Back)) {
    Stop(true, false);
    return;
  }
  auto parts = SplitCodePoints(text);
  int before = caretPosition;
  std::string old = text;
  for (int i = 0; i < in.Backspaces() && caretPosition > 0; ++i) {
    parts.erase(parts.begin() + (caretPosition - 1));
    --caretPosition;
  }
  if (in.KeyPressed(Key::Delete) && caretPosition < static_cast<int>(parts.size()))
    parts.erase(parts.begin() + caretPosition);
  if (in.KeyPressed(Key::Left)) caretPosition = std::max(0, caretPosition - 1);
  if (in.KeyPressed(Key::Right)) caretPosition = std::min(static_cast<int>(parts.size()), caretPosition + 1);
  if (in.KeyPressed(Key::Home)) caretPosition = 0;
  if (in.KeyPressed(Key::End)) caretPosition = static_cast<int>(parts.size());
  for (auto& cp : SplitCodePoints(in.TypedText())) {
    if (characterLimit > 0 && static_cast<int>(parts.size()) >= characterLimit) break;
    // A refused character is skipped and the rest still counts: typing 1a2 into an empty Integer
    // field gives 12.
    if (!Accepts(cp, caretPosition, Join(parts))) continue;
    parts.insert(parts.begin() + caretPosition, cp);
    ++caretPosition;
  }
  std::string now = Join(parts);
  if (now != old) Set(now, true);
  if (caretPosition != before) blinkStart = Time::Realtime();
  // Handled after the typed text, so characters that arrive in the same frame as Enter are part of
  // what is submitted.
  if (in.KeyPressed(Key::Enter)) {
    Stop(false, true);
    return;
  }
  if (caret && textComponent) {
    // The caret sits after the glyph before it, or at the start edge of an empty line.
    const TextLayout& layout = textComponent->Layout();
    // The right edge of the last glyph is the fallback. The loop prefers the left edge of the
    // glyph at the caret, then the right edge of the one before it.
    float x = layout.quads.empty() ? 0 : layout.quads.back().max.x;
    for (auto& q : layout.quads) {
      if (q.sourceIndex == caretPosition - 1) x = q.max.x;
      if (q.sourceIndex == caretPosition) {
        x = q.min.x;
        break;
      }
    }
    if (caretPosition == 0) x = layout.quads.empty() ? 0 : layout.quads.front().min.x;
    caret->GetRect().SetAnchors({0, 0.15f}, {0, 0.85f});
    caret->GetRect().SetAnchoredPosition({x + 2, 0});
    // Lit for the first 0.55 of each second; restarting the clock on a caret move keeps it visible
    // while typing.
    bool on = std::fmod(Time::Realtime() - blinkStart, 1.0) < 0.55;
    caret->SetEnabled(on);
  }
}

}  // namespace dravik::ui
