/*
 * Shows a player's earned season badges as a row of items and lets the local player claim new
 * ones. SetContent rebuilds the row and the list of unclaimed badges; the claim button then works
 * through that list, opening the season end popup for one badge per click.
 */
#include "frontend/widgets/icons/player_badges_widget.h"

#include "audio/ui_sounds.h"
#include "engine/ui/theme.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"

namespace dravik {

Ref<PlayerBadgesWidget> PlayerBadgesWidget::Create(ui::Node parent) {
  using namespace theme;
  auto node = parent.Row("Badges", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  node.Size(-1, 190);
  auto widget = node.With<PlayerBadgesWidget>();
  widget->root = node.Obj();
  auto items = node.Row("Items", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  items.Size(-1, 190).Flex(1);
  widget->container = items.Obj();
  auto claim = PrimaryButton(node, "ClaimBadge", "TEAM_BADGE_CLAIM", dravik::Bind(widget.Get(), &PlayerBadgesWidget::OnClick_Claim));
  claim.Size(300, BUTTON_HEIGHT);
  widget->claimButton = claim.Obj();
  claim.Obj()->SetActive(false);
  // The row stays hidden until SetContent brings at least one badge entry.
  node.Obj()->SetActive(false);
  return widget;
}

void PlayerBadgesWidget::SetContent(const std::optional<std::vector<DataTeamSeasonBadges>>& earnedBadges,
                                    bool isLocalPlayer) {
  if (!earnedBadges || earnedBadges->empty()) {
    if (root) root->SetActive(false);
    return;
  }
  if (root) root->SetActive(true);
  if (container) {
    // Clears the items of the previous call, which would otherwise pile up beside the new ones.
    container->DestroyChildren();
    for (auto& [badgeId, count] : DataTeamSeasonBadges::MapEarnedBadges(*earnedBadges)) {
      // The item maker has to be set before SetContent is called, or the row shows up without
      // badges.
      if (count <= 0 || !teamBadgeRewardItemSmall) continue;
      auto item = teamBadgeRewardItemSmall(ui::Node(container));
      if (!item) continue;
      item->SetContent(badgeId, count);
      item->Owner().SetActive(true);
    }
  }
  if (!claimButton) return;
  unclaimedBadges = DataTeamSeasonBadges::GetUnclaimedBadges(*earnedBadges);
  claimButton->SetActive(isLocalPlayer && !unclaimedBadges.empty());
}

std::vector<Ref<TeamBoardBadgeItem>> PlayerBadgesWidget::Items() const {
  std::vector<Ref<TeamBoardBadgeItem>> out;
  if (!container) return out;
  for (auto& child : container->Children())
    if (auto item = child->Get<TeamBoardBadgeItem>()) out.push_back(item);
  return out;
}

void PlayerBadgesWidget::OnClick_Claim() {
  if (unclaimedBadges.empty()) return;
  // Copied, because the erase below would leave a reference to the front pointing at another
  // badge. With three unclaimed badges, three clicks open three popups and the button disappears
  // on the third.
  auto badge = unclaimedBadges.front();
  unclaimedBadges.erase(unclaimedBadges.begin());
  if (unclaimedBadges.empty() && claimButton) claimButton->SetActive(false);
  OpenSeasonEndPopup(badge);
}

void PlayerBadgesWidget::OpenSeasonEndPopup(const DataTeamSeasonBadges& badgeData) {
  if (auto pages = PageManager::Instance())
    if (auto page = pages->Push(PageIds::Overlay::TEAMS_SEASON_END))
      if (auto* popup = dynamic_cast<ITeamSeasonEndPopup*>(page.Get())) popup->Initialize(badgeData);
  UISounds::Play(AudioEnum::PopupOpen);
}

}  // namespace dravik
