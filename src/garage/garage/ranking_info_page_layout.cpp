/*
 * Builds the ranking page's dialog and, on demand, one row for a rung. Build lays out three
 * blocks, ready, loading and error, and stores their objects for the page to switch between. It
 * also sets rowParent, which MakeRow needs, so Build has to run before any row is made. Rows come
 * back inactive and without data.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/garage/garage_widgets.h"
#include "garage/garage/ranking_info_page.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float LIST_HEIGHT = 700;  // four rungs
// Four rows take 600 of the list's 700 units, which leaves 100 for the gaps between them.
constexpr float RUNG_HEIGHT = 150;
// Brings the card's 220 by 330 down to 88 by 132, which is lower than a row's 150.
constexpr float REWARD_SCALE = 0.4f;
constexpr float REWARD_WIDTH = 220, REWARD_HEIGHT = 330;  // the reward card's own size

Ref<ui::Image> Badge(ui::Node parent, std::string name, float size) {
  auto badge = parent.Panel(std::move(name), Color::White()).Size(size, size);
  auto image = badge.Obj()->Get<ui::Image>();
  image->SetPreserveAspect(true);
  // The badge is decoration and takes no taps.
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

void RankingInfoPage::Build(ui::Node content) {
  auto card = Dialog(content, "RANKING_INFO_TITLE");
  auto ready = card.Column("Ready", {.gap = GAP, .stretch = true});
  readyRoot = ready.Obj();

  // The trophies with the car: the badge reached, the count and the way to the next badge.
  auto summary = ready.Row("Summary", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  summary.Size(-1, 130);
  iconCurrent = Badge(summary, "IconCurrent", 124);
  auto middle = summary.Column("Progress", {.gap = 6, .stretch = true}).Flex(1);
  middle.Size(-1, 124);
  Caption(middle, "Label", "RANKING_INFO_TROPHIES").Size(-1, 34);
  auto count = middle.Row("Count", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  count.Size(-1, 56);
  IconLabel(count, "Trophy", Icon::Trophy, 46, palette::ACCENT).Size(52, 56);
  progressText = count.Literal("Value", "0", Sized(HeadingStyle(), 54, palette::TEXT, HAlign::Left)).Flex(1).Size(-1, 56);
  // This bar's fill amount is what the page sets from the car's rank progress.
  progressSlider = garage::ProgressBar(middle, "Slider", 20, palette::ACCENT);
  auto next = summary.Column("Next", {.gap = 4, .align = ui::Align::Center, .stretch = false});
  next.Size(130, 124);
  iconNext = Badge(next, "IconNext", 86);
  Caption(next, "Label", "RANKING_INFO_NEXT").Size(130, 34);

  auto list = List(ready, "Rungs", LIST_HEIGHT);
  rowParent = list.content.Obj();

  auto loading = card.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Size(-1, 200);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  loadingRoot = loading.Obj();
  auto error = Body(card, "Error", "RANKING_INFO_ERROR");
  error->SetAlign(HAlign::Center);
  errorRoot = error.Obj();
  // Hidden from the start, because Failed() reads this object's active flag and would otherwise
  // report an error before anything was loaded.
  errorRoot->SetActive(false);
  // Placed on the card itself and not in one of the three blocks, so the page can be closed while
  // it loads or shows the error.
  QuietButton(card, "Close", "GENERAL_CLOSE", Bind(&RankingInfoPage::OnClick_Close));
}

// One rung: its badge over its limit, its reward card, and a claim button, a lock or a check.
Ref<UIRankingReward> RankingInfoPage::MakeRow(const std::string& rungId) {
  auto row = ListRow(ui::Node(rowParent), "Rung_" + rungId);
  row.Size(-1, RUNG_HEIGHT);
  // Inactive until the page has filled the row in.
  row.Obj()->SetActive(false);
  auto item = row.With<UIRankingReward>();

  auto details = row.Column("Details", {.gap = 4, .align = ui::Align::Center, .stretch = false});
  details.Size(170, RUNG_HEIGHT - 20);
  // Joins the badge and the limit text into one part, so the row can set both with a single call.
  auto rank = details.With<UIIconValue>();
  rank->icon = Badge(details, "Icon", 84);
  auto limit = details.Literal("Limit", "", Sized(HeadingStyle(), 36, palette::TEXT, HAlign::Center)).Size(170, 42);
  rank->text = limit->Owner().Add<TextLocalized>();
  item->rankDetails = rank;

  auto cell = row.Child("Reward");
  // The cell takes the scaled size while the card inside keeps its full size and is only drawn
  // smaller. A scale doesn't change the size a layout counts, so without the cell the card would
  // claim 330 units of height in a row of 150.
  cell.Size(REWARD_WIDTH * REWARD_SCALE, REWARD_HEIGHT * REWARD_SCALE);
  auto reward = resource_layout::RewardCard(cell, "Card");
  auto placed = ui::Node(reward->OwnerRef());
  placed.Free().Anchor(ui::Align::Center).Size(REWARD_WIDTH, REWARD_HEIGHT);
  reward->Owner().SetLocalScale({REWARD_SCALE, REWARD_SCALE, 1});
  item->rewardLayout = reward;
  item->rewardRoot = cell.Obj();

  // The flexible gap takes up the spare width and pushes the end cell to the row's far side.
  row.Child("Gap").Flex(1);
  auto end = row.Child("End");
  end.Size(280, RUNG_HEIGHT - 20);
  // The button, the lock and the check share this cell. UIRankingReward::Initialize shows exactly
  // one of them, so their overlap is never seen.
  auto button = SpinnerButton::Create(end, "Claim_" + rungId, dravik::Bind(item.Get(), &UIRankingReward::OnClick_Collect));
  ui::Node(button->OwnerRef()).Free().Anchor(ui::Align::Center).Size(260, 104);
  button->SetTitle(std::nullopt, "RANKING_INFO_CLAIM", {});
  item->buttonRoot = button;
  auto lock = IconLabel(end, "Lock", Icon::Lock, 64, palette::MUTED);
  lock.Free().Fill();
  item->lockRoot = lock.Obj();
  auto check = IconLabel(end, "Claimed", Icon::Check, 72, palette::GOOD);
  check.Free().Fill();
  item->claimedRoot = check.Obj();
  return item;
}

}  // namespace dravik
