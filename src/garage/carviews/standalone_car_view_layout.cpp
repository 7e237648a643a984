/*
 * Builds the page's objects and fills the references that the page's other methods write to. A
 * stage with a podium is drawn into a named render target, and a picture on the page shows that
 * target. Around it stand a column of words, a column of figures and three buttons. Their final
 * places are not set here directly but by the function given to ShapeSwitch, which runs again when
 * the page changes between tall and wide.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/standalone_car_view.h"
#include "garage/carviews/two_panes.h"
#include "garage/garage/garage_widgets.h"

namespace dravik {
namespace {
// Shared by the words and the figures, so that both columns line up on the same centre in the wide
// arrangement.
constexpr float INFO_WIDTH = 900;
constexpr float STEP_BUTTON = 132;
}  // namespace

void StandaloneCarView::Build(ui::Node content) {
  using namespace theme;
    content.Panel("Background", palette::BACKGROUND).Fill();

  auto stage = MakeDisplayStage({.name = "StandaloneCarStage", .place = STAGE_PLACE, .layer = LAYER,
                                 .target = RENDER_TARGET, .eyeAngles = {12, 0, 0}, .fieldOfView = 30,
                                 .background = palette::BACKGROUND, .podium = true, .subject = {5.6f, 2.8f},
                                 .subjectCentre = {0, 0.7f, 0}});
  // Its front three-quarters towards the camera.
  stage.podium->SetLocalEulerAngles({0, 215, 0});
  stageRoot = stage.root;
  // The car is created under the podium itself, so it turns along with it.
  carRoot = stage.podium;
  // Added after the podium has been turned to 215 degrees: the controller keeps the rotation it
  // finds at its first wake or reset, and every new car is put back to that pose.
  inputController = stage.podium->Add<PodiumInputController>();
  auto picture = StagePicture(content, "Picture", RENDER_TARGET);
  // The turntable takes touches anywhere on the picture.
  auto turn = picture.Panel("TurnArea", Color::Clear());
  // Free of the picture's layout, the clear panel covers the whole picture and follows its size in
  // both arrangements.
  turn.Free().Fill();
  inputController->inputArea = turn.GetRect();
  auto spinner = LoadingSpinner(picture, "Spinner", 32);
  spinner.Free().Anchor(ui::Align::Center).Size(240, 80);
  loadingSpinner = spinner.Obj();

  auto info = content.Column("Info", {.gap = 10, .padding = ui::Padding::All(24), .align = ui::Align::Top,
                                      .stretch = false});
  // The content needs 60 + 112 + 56 for its parts, 2 * 10 for gaps and 48 for padding, 296 in all,
  // which fits into 330.
  info.Size(INFO_WIDTH, 330);
  auto badge = info.Panel("RarityBadge", palette::ACCENT, RoundedSprite(30));
  badge.Size(340, 60);
  rarityBadge = badge.Obj()->Get<ui::Image>();
  rarityBadge->SetRaycastTarget(false);
  // The inlay is 5 units smaller on each side, 330 by 50, so the badge's colour shows only as a
  // border around the rarity's name.
  auto inlay = badge.Panel("Inlay", palette::SUNKEN, RoundedSprite(26));
  inlay.Free().Fill(5);
  inlay.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  textRarity = garage::LocalizedText(inlay, "Rarity", theme::Sized(ButtonStyle(), 36, palette::TEXT, HAlign::Center));
  ui::Node(textRarity->OwnerRef()).Free().Fill();
  auto nameStyle = theme::Sized(HeadingStyle(), 88, palette::TEXT, HAlign::Center);
  textCarName = garage::LocalizedText(info, "CarName", nameStyle);
  ui::Node(textCarName->OwnerRef()).Size(INFO_WIDTH - 48, 112);
  // A long name shrinks from 88 down to 48 at the least to fit its box.
  textCarName->TextComponent()->SetAutoSize(true, 48, 88);
  textCarManufacturer = garage::LocalizedText(info, "Manufacturer", theme::Sized(BodyStyle(), 40, palette::MUTED, HAlign::Center));
  ui::Node(textCarManufacturer->OwnerRef()).Size(INFO_WIDTH - 48, 56);

  // Tier, power, stars and trophies under the car.
  auto figures = content.Column("Figures", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  // The three rows take 110 + 64 + 80 and two gaps of 12, 278 of the 300.
  figures.Size(INFO_WIDTH, 300);
  auto power = figures.Row("Power", {.gap = 18, .align = ui::Align::Center, .stretch = false});
  power.Size(INFO_WIDTH, 110);
  auto tier = power.Panel("Tier", palette::RAISED, RoundedSprite(44));
  tier.Size(96, 96);
  textTier = tier.Literal("Text", "", theme::Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center)).Free().Fill();
  IconLabel(power, "PowerIcon", Icon::Bolt, 64, palette::ACCENT).Size(72, 72);
  textPower = power.Literal("Power", "", theme::Sized(HeadingStyle(), 80, palette::TEXT, HAlign::Right)).Size(180, 100);
  textPowerMax = power.Literal("PowerMax", "", theme::Sized(BodyStyle(), 44, palette::MUTED, HAlign::Left)).Size(160, 100);
  auto stars = figures.Row("Stars", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  stars.Size(INFO_WIDTH, 64);
  // Left empty here: SetStars clears and fills this row for each car, so nothing else should be
  // put into it.
  rankStarsContainer = stars.Obj();
  auto ranking = figures.Row("Ranking", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  ranking.Size(INFO_WIDTH, 80);
  auto rank = ranking.Panel("RankIcon", Color::White());
  rank.Size(72, 72);
  rankIcon = rank.Obj()->Get<ui::Image>();
  rankIcon->SetPreserveAspect(true);
  rankIcon->SetRaycastTarget(false);
  // The icon's own object serves as the root, so hiding the rank hides just the picture and leaves
  // the trophies row to its own switch.
  rankRoot = rank.Obj();
  auto trophies = ranking.Row("Trophies", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  trophies.Size(220, 80);
  IconLabel(trophies, "Icon", Icon::Trophy, 48, palette::ACCENT).Size(56, 72);
  textTrophies = trophies.Literal("Count", "-", theme::Sized(ButtonStyle(), 48, palette::TEXT, HAlign::Left)).Size(150, 72);
  trophyRoot = trophies.Obj();

  auto previous = IconButton(content, "PreviousCar", Icon::Back, Bind(&StandaloneCarView::OnClick_PreviousCar));
  previous.Size(STEP_BUTTON, STEP_BUTTON);
  auto next = IconButton(content, "NextCar", Icon::Play, Bind(&StandaloneCarView::OnClick_NextCar));
  next.Size(STEP_BUTTON, STEP_BUTTON);
  auto close = IconButton(content, "Close", Icon::Close, Bind(&StandaloneCarView::OnClick_Close));
  close.Size(STEP_BUTTON, STEP_BUTTON);

  // Tall: the words over the car, the figures under it, the step buttons beside it. Wide: the words and
  // the figures on the left, the car on the right with the step buttons at its sides.
  content.With<ShapeSwitch>()->place = [picture, info, figures, previous, next, close](bool wide) {
    // These repeat the heights 330 of the words and 300 of the figures; a change to either
    // column's height has to be made here too.
    constexpr float TOP_BLOCK = MARGIN + 330;
    constexpr float BOTTOM_BLOCK = 300 + 2 * MARGIN;
    close.Anchor(ui::Align::TopRight).Pivot(1, 1).At(-MARGIN, -MARGIN);
    if (wide) {
      // The picture takes the right 55 percent of the width at full height, and the previous
      // button below is anchored to the same 0.45 to stay at its left side.
      picture.Anchor({0.45f, 0}, {1, 1});
      picture.GetRect()->SetOffsets({0, 0}, {0, 0});
      // The pivot is in the middle, so half the width is added: the centre lies at MARGIN + 450
      // and the left edge at MARGIN.
      info.Anchor({0, 1}, {0, 1}).Pivot(0.5f, 1).At(MARGIN + INFO_WIDTH / 2, -MARGIN - 40);
      figures.Anchor({0, 0}, {0, 0}).Pivot(0.5f, 0).At(MARGIN + INFO_WIDTH / 2, MARGIN + 40);
      previous.Anchor({0.45f, 0}, {0.45f, 0}).Pivot(0, 0).At(MARGIN, MARGIN);
      next.Anchor({1, 0}, {1, 0}).Pivot(1, 0).At(-MARGIN, MARGIN);
    } else {
      picture.Anchor({0, 0}, {1, 1});
      // The offsets pull the lower edge up and the upper edge down, leaving the picture what
      // remains between the two blocks.
      picture.GetRect()->SetOffsets({0, BOTTOM_BLOCK}, {0, -TOP_BLOCK});
      info.Anchor(ui::Align::Top).At(0, -MARGIN - 40);
      figures.Anchor(ui::Align::Bottom).At(0, MARGIN);
      // The button's centre is 80 above the picture's lower edge; with half its height being 66,
      // it clears that edge by 14.
      previous.Anchor({0, 0}, {0, 0}).Pivot(0, 0.5f).At(MARGIN, BOTTOM_BLOCK + 80);
      next.Anchor({1, 0}, {1, 0}).Pivot(1, 0.5f).At(-MARGIN, BOTTOM_BLOCK + 80);
    }
  };
}

}  // namespace dravik
