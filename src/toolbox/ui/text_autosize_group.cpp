/*
 * Fits each text by itself, takes the smallest size found and fixes all of them at it. Changes
 * only set the dirty flag, and LateUpdate does the fitting, so several changes in one frame cost
 * one fit.
 */
#include "toolbox/ui/text_autosize_group.h"

#include <algorithm>

#include "engine/ui/layout.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

void TextAutosizeGroup::AddTarget(Ref<ui::Text> text) {
  if (!text) return;
  for (auto& t : targets)
    if (t.text == text) return;
  const auto& style = text->Style();
  bool own = style.autoSize;
  targets.push_back({text, own ? style.minSize : DEFAULT_MIN_SIZE, own ? style.maxSize : DEFAULT_MAX_SIZE, {}});
  dirty = true;
}

void TextAutosizeGroup::ClearTargets() {
  targets.clear();
  commonSize = 0;
  dirty = false;
}

void TextAutosizeGroup::Refresh() {
  dirty = false;
  std::erase_if(targets, [](const Target& t) { return !t.text; });
  if (targets.empty()) return;
  ui::EnsureLayout();
  float common = 0;
  for (auto& t : targets) {
    // Auto-sizing is switched back on because the previous fit left it off; fits of 40, 28 and 33
    // give a common 28.
    t.text->SetAutoSize(true, t.minSize, t.maxSize);
    float size = t.text->Layout().usedSize;
    common = common == 0 ? size : std::min(common, size);
    t.fittedText = t.text->GetText();
  }
  commonSize = common;
  for (auto& t : targets) {
    // With auto-sizing left on, each text would go back to its own size.
    t.text->SetAutoSize(false, t.minSize, t.maxSize);
    t.text->SetFontSize(common);
  }
}

void TextAutosizeGroup::OnEnable() {
  listener = LocalizationHelper::OnTableLoaded().Add(Bind([this] { dirty = true; }));
  dirty = dirty || !targets.empty();
}

void TextAutosizeGroup::OnDisable() { LocalizationHelper::OnTableLoaded().Remove(listener); }

void TextAutosizeGroup::LateUpdate() {
  for (auto& t : targets)
    if (!t.text || t.text->GetText() != t.fittedText) dirty = true;
  if (dirty) Refresh();
}

}  // namespace dravik
