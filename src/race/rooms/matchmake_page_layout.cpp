#include "engine/ui/theme.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "race/rooms/matchmake_page.h"

namespace dravik {

void MatchmakePage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "MENU_MATCHMAKE_TITLE");

  auto matching = card.Column("Matching", {.gap = GAP, .stretch = true});
  matchingRoot = matching.Obj();
  auto head = matching.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  infoText = Body(head, "Status", "");
  ui::Node(infoText->OwnerRef()).Flex(1);
  auto countStyle = HeadingStyle();
  countStyle.color = palette::ACCENT;
  progressText = head.Literal("Progress", "0/4", countStyle);
  listContent = matching.Column("Rows", {.gap = 16, .stretch = true});

  auto error = card.Column("Error", {.gap = GAP, .stretch = true});
  errorRoot = error.Obj();
  Body(error, "Text", "MENU_MATCHMAKE_FAILED");
  errorRoot->SetActive(false);

  cancelButton = QuietButton(card, "Cancel", "GENERAL_CANCEL", Bind(&MatchmakePage::OnClick_Cancel))->OwnerRef();
}

MatchmakePage::Row MatchmakePage::MakeRow() {
  using namespace theme;
  Row row;
  auto node = ListRow(listContent, "Row");
  row.root = node.Obj();
  auto badge = node.Panel("Icon", palette::SUNKEN, RoundedSprite(52));
  badge.Size(104, 104);
  // A driver glyph until the player's icon has streamed in over it.
  auto glyph = IconLabel(badge, "Glyph", Icon::Car, 56, palette::MUTED);
  ui::Node(glyph->OwnerRef()).Free().Fill();
  auto picture = badge.Panel("Picture", palette::TEXT.WithAlpha(0), RoundedSprite(52));
  picture.Free().Fill();
  auto icon = badge.Obj()->Add<PlayerIconWidget>();
  icon->image = picture.Obj()->Get<ui::Image>();
  auto connecting = Caption(node, "Connecting", "MENU_MATCHMAKE_CONNECTING");
  row.connecting = connecting->OwnerRef();
  // Names are the players' own text: shown as written, never as markup.
  row.name = node.Literal("Name", "", BodyStyle());
  row.name->SetRichText(false);
  ui::Node(row.name->OwnerRef()).Flex(1);
  row.visible = row.name->OwnerRef();
  row.visible->SetActive(false);
  return row;
}

void MatchmakePage::InitializeRow(Row& row, const RoomData_PlayerInfo& info) {
  row.info = info;
  if (auto icon = row.root ? row.root->Find("Icon") : Ref<Object>()) {
    if (auto widget = icon->Get<PlayerIconWidget>()) widget->SetIcon(info.playerIcon);
  }
  if (row.name) row.name->SetText(info.playerName);
  if (row.connecting) row.connecting->SetActive(false);
  if (row.visible) row.visible->SetActive(true);
}

void MatchmakePage::DestroyRow(Row& row) {
  if (row.root) Object::Destroy(row.root);
  row = {};
}

}  // namespace dravik
