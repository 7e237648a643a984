#include "devtools/pages/dev_page.h"
#include "engine/ui/theme.h"

namespace dravik::devtools {

void DevPage::Build(ui::Node content) {
  content.Panel("Background", theme::palette::BACKGROUND).Fill();
  auto column = content.Column("Column", {.gap = theme::GAP, .padding = ui::Padding::All(theme::MARGIN)});
  column.Fill();
  theme::Heading(column, "Title", "DEV_PAGES_TITLE");
  theme::Caption(column, "Hint", "DEV_PAGES_HINT");
  theme::PrimaryButton(column, "OpenConfirm", "DEV_OPEN_CONFIRM", Bind(&DevPage::OnClick_Confirm));
  theme::PrimaryButton(column, "OpenInput", "DEV_OPEN_INPUT", Bind(&DevPage::OnClick_Input));
  theme::QuietButton(column, "OpenRetry", "DEV_OPEN_RETRY", Bind(&DevPage::OnClick_Retry));
}

}  // namespace dravik::devtools
