/*
 * Builds the overlay's dialog: a perk list, a text for an empty list, a loading spinner and a
 * close button. Build leaves the page references to these parts and, in makePerkItem, a factory
 * that adds one row under a given parent; it makes no rows itself. The row texts get their content
 * later, through the UIPerkItem that each row carries.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/upgrade/active_perks_page.h"

namespace dravik {
namespace {

constexpr float LIST_HEIGHT = 900;

// One perk: a bolt badge beside its title and its description with the chance.
Ref<UIPerkItem> PerkRow(ui::Node list) {
  using namespace theme;
  auto row = ListRow(list, "Perk");
  row.Size(-1, 190);
  auto badge = row.Panel("Badge", palette::SUNKEN, RoundedSprite(48));
  badge.Size(112, 112);
  IconLabel(badge, "Icon", Icon::Bolt, 64, palette::ACCENT).Free().Fill();
  auto lines = row.Column("Lines", {.gap = 6, .stretch = true}).Flex(1);
  auto item = row.With<UIPerkItem>();
  auto title = lines.Literal("Title", "", Sized(HeadingStyle(), 46, palette::TEXT, HAlign::Left)).Size(-1, 60);
  title->SetAutoSize(true, 30, 46);
  item->textTitle = title->Owner().Add<TextLocalized>();
  auto description = lines.Literal("Description", "", Sized(BodyStyle(), 34, palette::MUTED, HAlign::Left)).Size(-1, 90);
  description->SetAutoSize(true, 24, 34);
  item->textDescription = description->Owner().Add<TextLocalized>();
  // The row starts hidden, so its empty texts do not show; code that calls makePerkItem has to
  // activate it.
  row.Obj()->SetActive(false);
  return item;
}

}  // namespace

void ActivePerksPage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "ACTIVE_PERKS_TITLE");
  auto list = List(card, "Perks", LIST_HEIGHT);
  perkParent = list.content.Obj();
  makePerkItem = PerkRow;
  autosizeGroupTitle = list.content.With<TextAutosizeGroup>();
  autosizeGroupDescription = list.view->Owner().Add<TextAutosizeGroup>();
  auto none = Body(list.content, "NoPerks", "ACTIVE_PERKS_NONE");
  none->SetAlign(HAlign::Center);
  noPerksItem = none.Obj();
  // Hidden at first, so that the page does not claim to have no perks before it has looked.
  noPerksItem->SetActive(false);
  spinner = LoadingSpinner(card, "Spinner").Size(-1, 80).Obj();
  QuietButton(card, "Close", "GENERAL_CLOSE", Bind(&ActivePerksPage::OnClick_Close));
}

}  // namespace dravik
