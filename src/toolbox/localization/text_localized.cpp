/*
 * Hands the key of each unlabelled text to a new label; a second run adds nothing, as labelled
 * texts are skipped.
 */
#include "toolbox/localization/text_localized.h"

namespace dravik {

void LocalizeKeyedTexts(Ref<Object> root) {
  if (!root) return;
  for (auto& text : root->GetAllInChildren<ui::Text>(true)) {
    if (text->Key().empty() || text->Owner().Get<TextLocalized>()) continue;
    std::string key = text->Key();
    text->Owner().Add<TextLocalized>()->SetTag(std::move(key));
  }
}

}  // namespace dravik
