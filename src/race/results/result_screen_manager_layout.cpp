#include "toolbox/json_fields.h"
#include "data/events/event_definition.h"
#include "engine/render/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "race/results/result_rewards.h"
#include "race/results/result_screen_manager.h"
#include "engine/core/world.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/text/text_util.h"
#include "frontend/widgets/lists/page_swiper.h"

namespace dravik {

Ref<ResultScreenManager> ResultScreenManager::Create() {
  using namespace theme;
  auto root = ui::Node::Root("ResultScreen", 40);
  // Awake plugs the race's result slot: the screen is made active and hidden once built.
  auto self = root.With<ResultScreenManager>();
  auto cam = Object::Create("ResultCamera");
  auto camera = cam->Add<Camera>();
  camera->depth = 5;  // over the race camera
  camera->fieldOfView = 45;
  cam->SetActive(false);
  self->cameraObject = cam;

  // Behind the pages: the podium's part of a landscape canvas, where its swipe strip goes.
  auto stage = root.Child("Stage");
  self->stage = stage.Obj();
  // Results page: the track's name on top, the placement rows at the bottom, over the podium.
  auto results = root.Column("Results", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .stretch = true});
  results.Fill();
  self->resultsPage = results.Obj();
  auto top = Card(results, "Header");
  top.Size(-1, 150);
  self->trackName = top.Text("Track", "", HeadingStyle()).Free().Fill(16);
  self->trackName->SetAlign(HAlign::Center);
  auto space = results.Child("Space");
  space.Flex(1, 1);
  self->podiumSpace = space.Obj();
  // The podium's places under a finger: a clear strip many pages wide, which the pager slides a page
  // width at a time (so that some of it always lies under the finger); the camera follows its offset.
  auto strip = space.Panel("Podium", Color::Clear());
  strip.Free().Anchor({0.5f, 0}, {0.5f, 1}).Pivot(0.5f, 0.5f);
  strip.GetRect()->SetSizeDelta({PODIUM_PAGE_WIDTH * 9, 0});
  self->podiumStrip = strip.Obj();
  self->pager = strip.With<PageSwiper>();
  self->pager->dragSpeed = PODIUM_PAGE_WIDTH;
  self->pager->onSwipePosition = self->Bind(&ResultScreenManager::SetSwipePosition);
  // Which podium place is in view, on a pill that reads over the scene: under the podium, clear of
  // the car on it.
  auto pagesRow = results.Row("PagesRow", {.align = ui::Align::Center, .stretch = false});
  pagesRow.Size(-1, 56).Flex(-1, 0);
  auto pill = pagesRow.Panel("Pages", palette::SUNKEN.WithAlpha(0.8f), RoundedSprite(28));
  pill.Size(150, 56);
  self->pageDots = pill.Literal("Text", "", CaptionStyle()).Free().Fill();
  self->pageDots->SetAlign(HAlign::Center);
  auto list = results.Column("Rows", {.gap = 12, .stretch = true});
  self->rowsRoot = list.Obj();
  PrimaryButton(results, "ToRewards", "GENERAL_CONTINUE", self->Bind(&ResultScreenManager::OnClick_ToRewards));

  // Rewards page: one of the five layouts and the way back.
  auto rewards = root.Column("Rewards", {.gap = GAP, .padding = ui::Padding::All(MARGIN), .stretch = true});
  rewards.Fill();
  rewards.Obj()->SetActive(false);
  self->rewardsPage = rewards.Obj();
  // On a card as the results page's header: a bare heading is lost over a sunlit podium.
  auto title = Card(rewards, "Title");
  title.Size(-1, 150);
  auto titleText = title.Text("Text", "MENU_RESULTS_REWARDS", HeadingStyle()).Free().Fill(16);
  titleText->SetAlign(HAlign::Center);
  // The layout's card is as tall as what it holds and sits above the buttons, below the car on the
  // podium, as the placement rows do.
  rewards.Child("Above").Flex(-1, 1);
  auto layoutsRoot = rewards.Column("Layouts", {.stretch = true});
  layoutsRoot.Flex(-1, 0);  // as tall as the layout; the podium above takes the rest
  auto buttons = rewards.Row("Buttons", {.gap = GAP, .expand = true});
  buttons.Flex(-1, 0);  // its stretched buttons would share the free height: the layout card takes it
  auto dbl = QuietButton(buttons, "Double", "MENU_RESULTS_DOUBLE", self->Bind(&ResultScreenManager::OnClick_DoubleResults));
  self->doubleButton = dbl->OwnerRef();
  self->doubleButton->SetActive(false);
  // The layouts sit above the buttons, below the car on the podium.
  self->layouts = BuildRewardLayouts(layoutsRoot, self->doubleButton);
  QuietButton(buttons, "ToResults", "GENERAL_BACK", self->Bind(&ResultScreenManager::OnClick_ToResults));
  PrimaryButton(buttons, "ReturnToMenu", "GENERAL_CONTINUE", self->Bind(&ResultScreenManager::OnClick_ReturnToMenu));
  root.Obj()->SetActive(false);
  return self;
}

ResultScreenManager::RowView ResultScreenManager::MakeRow(int32_t placement) {
  using namespace theme;
  RowView row;
  auto node = ListRow(ui::Node(rowsRoot), "Row" + std::to_string(placement));
  row.object = node.Obj();
  // A tap on a racer's row opens their card.
  row.button = node.With<ui::Button>();
  row.button->useColors = false;
  row.button->pressScale = 0.98f;
  row.button->SetInteractable(false);
  *row.button->onClick += Bind([this, placement] { OnClick_Row(placement); });
  auto glow = node.Panel("Highlight", Color::Rgb(0xff7a1a, 0.25f), RoundedSprite());
  glow.Free().Fill();
  row.highlight = glow.Obj();
  auto style = HeadingStyle();
  auto place = node.Row("Placement", {.gap = 2, .align = ui::Align::Center, .stretch = false});
  place.Size(110, -1);
  row.place = place.Literal("Place", std::to_string(placement), style);
  place.Text("Suffix", TextUtil::PlacementSuffixKey(placement), CaptionStyle());
  // The racer's icon, streamed in; hidden for a racer without one.
  auto badge = node.Panel("Icon", palette::SUNKEN, RoundedSprite(40));
  badge.Size(80, 80);
  auto picture = badge.Child("Picture");
  picture.Fill(4);
  row.icon = picture.With<PlayerIconWidget>();
  row.icon->image = picture.With<ui::Image>();
  row.icon->image->SetColor(Color::White().WithAlpha(0));
  row.icon->image->SetRaycastTarget(false);
  row.iconBadge = badge.Obj();
  row.iconBadge->SetActive(false);
  // Names are the players' own text: shown as written, never as markup.
  row.name = node.Literal("Name", "", BodyStyle()).Flex(1);
  row.name->SetRichText(false);
  row.time = node.Literal("Time", "", BodyStyle());
  IconLabel(node, "StarIcon", Icon::Star, 44, palette::ACCENT).Size(50, 50);
  row.stars = node.Literal("Stars", "", BodyStyle());
  return row;
}

}  // namespace dravik
