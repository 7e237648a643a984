// Localised labels: a component beside a text component that shows a key's text (optionally a format
// key filled with values) and shows it again whenever a text table loads, so a language switch reaches
// every label on screen. Player-written text goes through Debug_SetText, which shows it literally.
//
//   auto title = node.Add<ui::Text>("Title")->Owner().Add<TextLocalized>();
//   title->SetFormat("RACE_POSITION_FORMAT", {std::to_string(place)});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/text_object_3d.h"

namespace dravik {

using FormatValues = std::vector<std::optional<std::string>>;
// Plain strings as format values, none missing.
inline FormatValues ToFormatValues(const std::vector<std::string>& values) {
  return FormatValues(values.begin(), values.end());
}

// T is the text component it writes to, on the same object: it has SetText(std::string), and may have
// Style()/SetStyle(TextStyle), which then gets the active language so the script's faces are used.
template <class T>
class TextLocalizedBase : public Component {
 public:
  // One key's text; an empty key shows an empty text.
  void SetTag(std::string key) { Show(std::move(key), std::nullopt, {}); }
  // A format key filled with values; values that are keys are localised first, an empty list counts as none.
  void SetFormat(std::string key, FormatValues values) { Show(std::move(key), std::move(values), {}); }
  void Set(std::string key, FormatValues values = {}) { SetFormat(std::move(key), std::move(values)); }
  // Like SetFormat, passing only as many values as the text has places.
  void SetFormatIgnoreExtraValues(std::string key, FormatValues values) {
    size_t places = LocalizationHelper::CountPlaces(LocalizationHelper::Find(key));
    if (values.size() > places) values.resize(places);
    SetFormat(std::move(key), std::move(values));
  }
  // The default key when the format key is empty or a value is missing or empty; else the format.
  void SetFormatOrDefault(std::string defaultTag, std::string formatTag, FormatValues values) {
    bool missing = formatTag.empty();
    for (auto& v : values) missing = missing || !v || v->empty();
    if (missing)
      SetTag(std::move(defaultTag));
    else
      SetFormat(std::move(formatTag), std::move(values));
  }
  // The texts of all keys, joined without separator, formatted with the label's values if it has any.
  void SetTagWithMultiline(std::vector<std::string> tags) { Show({}, values, std::move(tags)); }
  // Shows the text as it is, markup included, and stops re-localising (player-written text).
  void Debug_SetText(std::string text) {
    literal = true;
    key.clear();
    lines.clear();
    SetMarkup(false);
    Write(std::move(text));
  }

  const std::string& Key() const { return key; }
  // The text shown.
  const std::string& LocalizedString() const { return shown; }
  bool TextEnabled() const {
    auto t = Target();
    return t && t->Enabled();
  }
  void SetTextEnabled(bool on) {
    if (auto t = Target()) t->SetEnabled(on);
  }

  // Every text goes to the route instead of the label while the route's owner lives (a typewriter on
  // the same object reveals it); LocalizedString() still gives the whole text.
  void RouteTo(Callback<std::string> to) { route = std::move(to); }
  // The text component written to (added when missing).
  Ref<T> TextComponent() const { return Target(); }

  // Shows the current table's text again (a table load does this by itself).
  void Relocalize() {
    if (literal) return;
    version = LocalizationHelper::TableVersion();
    std::string text;
    if (!lines.empty()) {
      for (auto& tag : lines) text += LocalizationHelper::Find(tag);
      if (values && !values->empty()) text = LocalizationHelper::FormatText(std::move(text), *values);
    } else if (!key.empty()) {
      text = values && !values->empty() ? LocalizationHelper::Format(key, *values) : LocalizationHelper::Find(key);
    }
    Write(std::move(text));
  }

  void OnEnable() override {
    listener = LocalizationHelper::OnTableLoaded().Add(Bind([this] { Relocalize(); }));
    if (version != LocalizationHelper::TableVersion() && (!key.empty() || !lines.empty())) Relocalize();
  }
  void OnDisable() override { LocalizationHelper::OnTableLoaded().Remove(listener); }

 private:
  void Show(std::string k, std::optional<FormatValues> v, std::vector<std::string> l) {
    if (literal) SetMarkup(true);
    literal = false;
    key = std::move(k);
    values = std::move(v);
    lines = std::move(l);
    Relocalize();
  }
  Ref<T> Target() const {
    auto t = Owner().template Get<T>();
    return t ? t : Owner().template Add<T>();
  }
  // Texts from the table carry markup; literal ones show it as typed.
  void SetMarkup(bool on) {
    if constexpr (requires(T& x) { x.SetRichText(true); }) Target()->SetRichText(on);
  }
  void Write(std::string text) {
    shown = text;
    auto t = Target();
    if constexpr (requires(T& x) { x.SetStyle(x.Style()); }) {
      auto code = std::string(LocalizationHelper::ActiveLanguageCode());
      if (t->Style().language != code) {
        auto style = t->Style();
        style.language = code;
        t->SetStyle(style);
      }
    }
    if constexpr (requires(T& x) { x.style.language; }) {
      auto code = std::string(LocalizationHelper::ActiveLanguageCode());
      if (t->style.language != code) {
        t->style.language = code;
        t->Changed();
      }
    }
    if (route)
      route(std::move(text));
    else if constexpr (requires(T& x) { x.SetText(std::string(), std::string_view()); })
      t->SetText(std::move(text), key.empty() && !lines.empty() ? lines.front() : key);  // readers still see the key
    else
      t->SetText(std::move(text));
  }

  std::string key;
  std::optional<FormatValues> values;
  std::vector<std::string> lines;
  std::string shown;
  bool literal = false;
  uint64_t version = 0;
  Event<>::Id listener = 0;
  Callback<std::string> route;
};

// The canvas label; it shows rich text, and hands every text to a TextPrompter on its object.
using TextLocalized = TextLocalizedBase<ui::Text>;
using TextLocalizedRichText = TextLocalized;
// The text in the 3D world: letter models where the language has them, else the flat label.
using TextLocalized3D = TextLocalizedBase<TextObject3D>;

// Gives every text under the object that was set from a key (the theme's and the layout builder's) a
// localised label for that key, so a language switch reaches it. Texts with a label already keep it.
void LocalizeKeyedTexts(Ref<Object> root);

}  // namespace dravik
