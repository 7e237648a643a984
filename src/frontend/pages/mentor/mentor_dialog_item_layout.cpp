/*
 * Builds the two localised texts of a mentor's speech in a column and hands both to the item.
 */
#include "engine/ui/theme.h"
#include "frontend/pages/mentor/mentor_dialog_item.h"

namespace dravik {

void BuildMentorSpeech(ui::Node column, const Ref<MentorDialogItem>& item) {
  auto nameStyle = theme::ButtonStyle();
  nameStyle.color = theme::palette::ACCENT;
  auto name = column.Literal("Name", "", nameStyle);
  name->SetRaycastTarget(false);
  name->SetAlign(HAlign::Left);
  item->textMentorName = name->Owner().Add<TextLocalized>();
  auto line = column.Literal("Line", "", theme::BodyStyle()).Flex(-1, 1);
  // Neither text catches taps, so a tap on the words reaches the skip area behind them.
  line->SetRaycastTarget(false);
  line->SetAlign(HAlign::Left, VAlign::Top);
  line->SetRichText(true);
  item->textDialog = line->Owner().Add<TextLocalized>();
  line->Owner().Add<TextPrompter>();
}

}  // namespace dravik
