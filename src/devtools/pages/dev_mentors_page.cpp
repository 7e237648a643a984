/*
 * Shows the mentors tab under a heading and a close button, creating the tab once in Build and
 * passing the page's show and hide on to it.
 */
#include "devtools/pages/dev_mentors_page.h"

#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"

namespace dravik::devtools {

void DevMentorsPage::Build(ui::Node content) {
  using namespace theme;
  content.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto page = content.Column("Page", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 24)});
  page.Free().Anchor({0, 0}, {1, 1});
  // The negative top offset keeps the column below the space reserved for the header.
  page.GetRect()->SetOffsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  page.With<ui::WidthLimit>()->maxWidth = 1080;
  auto top = page.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 110);
  Heading(top, "Title", "DEV_OPEN_MENTORS").Flex(1).Size(-1, 110);
  IconButton(top, "Close", Icon::Close, Bind(&DevMentorsPage::OnClick_Close)).Size(110, 110);
  auto body = page.Child("Body").Flex(-1, 1);
  tab = MentorsTabView::Create(body);
}

// The base page is shown first; the tab is told only if it has been built.
void DevMentorsPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (tab) tab->OnShow();
}

// Hiding the page counts as closing the tab.
void DevMentorsPage::OnHide() {
  Page::OnHide();
  if (tab) tab->OnClose();
}

void DevMentorsPage::OnClick_Close() { PopSelf(); }

}  // namespace dravik::devtools
