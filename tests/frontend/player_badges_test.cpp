// A player's decorations: the badge list counts badges per id in first-seen order and walks the own
// player through the unclaimed ones, one season-end popup a press; the icon loads by its lower-case
// address and never leaves an earlier icon behind.
#include <gtest/gtest.h>

#include "frontend/frontend_fixture.h"
#include "frontend/pages/page_ids.h"
#include "frontend/widgets/icons/player_badges_widget.h"
#include "frontend/widgets/icons/player_icon_widget.h"

namespace dravik::testing {
namespace {

class SeasonEndPopup : public Page, public ITeamSeasonEndPopup {
 public:
  void Initialize(const DataTeamSeasonBadges& badge) override { shown.push_back(badge.seasonNumber); }
  std::vector<int32_t> shown;
};

DataTeamSeasonBadges Badge(std::string id, int32_t season, std::optional<bool> claimed) {
  return {.badgeId = std::move(id), .seasonNumber = season, .isClaimed = claimed};
}

class PlayerBadgesTest : public FrontendTest {
 protected:
  PlayerBadgesTest() {
    popup = MakePage<SeasonEndPopup>(std::string(PageIds::Overlay::TEAMS_SEASON_END), PageType::Popup);
    auto holder = ui::Node(Object::Create("Holder"));
    widget = PlayerBadgesWidget::Create(holder);
  }
  std::vector<std::pair<std::string, int32_t>> Shown() {
    std::vector<std::pair<std::string, int32_t>> out;
    for (auto& item : widget->Items()) out.emplace_back(item->BadgeId(), item->Count());
    return out;
  }
  Ref<SeasonEndPopup> popup;
  Ref<PlayerBadgesWidget> widget;
};

TEST_F(PlayerBadgesTest, BadgesAreCountedPerIdInFirstSeenOrder) {
  widget->SetContent(std::vector{Badge("A", 1, true), Badge("A", 2, std::nullopt), Badge("B", 3, true)}, true);
  Step();
  EXPECT_TRUE(widget->root->ActiveSelf());
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, int32_t>>{{"A", 2}, {"B", 1}}));
  EXPECT_EQ(widget->Items()[0]->countText->Key(), TeamBoardBadgeItem::COUNT_FORMAT);
  // Nothing to claim: a missing claim flag counts as earned, not as unclaimed.
  EXPECT_TRUE(widget->UnclaimedBadges().empty());
  EXPECT_FALSE(widget->claimButton->ActiveSelf());
  // A new content replaces the old; none hides the widget.
  widget->SetContent(std::vector{Badge("C", 4, true)}, true);
  Step();
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, int32_t>>{{"C", 1}}));
  widget->SetContent(std::nullopt, true);
  EXPECT_FALSE(widget->root->ActiveSelf());
  widget->SetContent(std::vector<DataTeamSeasonBadges>{}, true);
  EXPECT_FALSE(widget->root->ActiveSelf());
}

TEST_F(PlayerBadgesTest, TheOwnPlayerClaimsEachUnclaimedBadgeInTurn) {
  auto badges = std::vector{Badge("A", 1, false), Badge("B", 2, true), Badge("B", 3, false)};
  // Another player's card never offers the claim.
  widget->SetContent(badges, false);
  EXPECT_FALSE(widget->claimButton->ActiveSelf());
  widget->SetContent(badges, true);
  ASSERT_TRUE(widget->claimButton->ActiveSelf());
  widget->OnClick_Claim();
  EXPECT_EQ(popup->shown, (std::vector<int32_t>{1}));
  EXPECT_TRUE(widget->claimButton->ActiveSelf());
  manager->Pop(PageIds::Overlay::TEAMS_SEASON_END);
  widget->OnClick_Claim();
  EXPECT_EQ(popup->shown, (std::vector<int32_t>{1, 3}));
  EXPECT_FALSE(widget->claimButton->ActiveSelf());
  widget->OnClick_Claim();  // nothing left
  EXPECT_EQ(popup->shown.size(), 2u);
}

TEST_F(PlayerBadgesTest, TheIconLoadsItsLowerCaseAddressAndAFailedLoadShowsNone) {
  auto node = ui::Node(Object::Create("Icon"));
  auto icon = node.With<PlayerIconWidget>();
  icon->image = node.With<ui::Image>();
  auto spinner = Object::Create("Spinner");
  spinner->SetActive(false);
  icon->spinner = spinner;
  // Another player's picture is up when an icon that cannot load arrives.
  icon->image->SetColor(Color::White());
  icon->SetIcon(DataPlayerIcon::Create("ICON_Missing", ""));
  EXPECT_EQ(icon->Address(), "icon_missing");
  Step(3);
  EXPECT_FALSE(spinner->ActiveSelf());
  EXPECT_EQ(icon->image->GetColor().a, 0.0f);
  // None changes nothing; an empty id clears.
  icon->SetIcon(std::nullopt);
  EXPECT_EQ(icon->Address(), "icon_missing");
  icon->SetIcon(DataPlayerIcon::Create("", "B"));
  EXPECT_EQ(icon->Address(), "");
}

}  // namespace
}  // namespace dravik::testing
