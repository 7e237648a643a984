/*
 * Builds the two car cards, a display stage for each, the processing dimmer and the animator.
 * CarPane makes a card with empty texts and hands its parts back in a Pane, from which Build fills
 * the page's members. A stage and its card meet through the name of the render target: the stage
 * draws into it and the card's picture shows it. Names, stats and cars arrive later, when the
 * page's Initialize has the static data.
 */
#include "engine/animation/animator_controller.h"
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/two_panes.h"
#include "garage/driver/first_car_selection.h"

namespace dravik {
namespace {

// The stages lie 20 apart on x, well beyond the 6.2 width each one frames, so neither car stands
// in the other's picture.
constexpr Vec3 UPPER_STAGE{120, 500, 0};
constexpr Vec3 LOWER_STAGE{140, 500, 0};

// What Build needs from a finished card: the item to fill, the spinner for the racer and the
// rectangle for the split.
struct Pane {
  Ref<FirstCarSelectionItem> item;
  Ref<Object> loader;
  Ref<ui::Rect> rect;
};

// One offered car: its picture over its name, maker and power, and the button that picks it.
Pane CarPane(ui::Node parent, const std::string& name, const std::string& target, Callback<> onChoose) {
  using namespace theme;
  Pane pane;
  auto card = Card(parent, name, palette::PANEL);
  pane.rect = card.GetRect();
  auto column = card.Column("Column", {.gap = 12, .padding = ui::Padding::All(28), .align = ui::Align::Top});
  column.Free().Fill();
  auto picture = column.Panel("Stage", palette::SUNKEN, RoundedSprite(RADIUS));
  picture.Flex(1, 1).MinSize(-1, 160);
  StagePicture(picture, "Picture", target).Free().Fill(6);
  auto loader = LoadingSpinner(picture, "Loader");
  pane.loader = loader.Obj();
  // Off for now; Build hands it to the stage's DisplayRacer as its loading mark.
  pane.loader->SetActive(false);
  auto lines = column.Row("Lines", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  auto words = lines.Column("Words", {.gap = 4, .stretch = true}).Flex(1);
  // The item sits on the card itself, so the SetActive(true) in its Initialize acts on the whole
  // card.
  auto item = card.With<FirstCarSelectionItem>();
  item->carName = words.Literal("Name", "", Sized(HeadingStyle(), 60, palette::TEXT, HAlign::Left));
  item->manufacturerName = words.Literal("Maker", "", Sized(BodyStyle(), 38, palette::MUTED, HAlign::Left));
  auto power = lines.Panel("Power", palette::SUNKEN, RoundedSprite(44));
  power.Size(250, 96);
  auto powerRow = power.Row("Row", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  powerRow.Free().Fill();
  IconLabel(powerRow, "Icon", Icon::Bolt, 52, palette::ACCENT).Size(56, 56);
  item->carPerformancePanel = power.Obj()->Add<CarPerformancePanel>();
  item->carPerformancePanel->powLabel = powerRow.Literal("Value", "", Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center));
  PrimaryButton(column, "Choose" + name, "FTUE_CAR_CHOOSE", std::move(onChoose)).Size(-1, BUTTON_HEIGHT);
  pane.item = item;
  return pane;
}

std::shared_ptr<const AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  c->Trigger(FirstCarSelection::CANCEL_TRIGGER);
  c->State("Choose");
  c->State("Cancelled");
  // Cancelling leads back to "Choose" from whichever state is current. The states carry no clips.
  c->FromAny("Choose").When(FirstCarSelection::CANCEL_TRIGGER);
  return c;
}

}  // namespace

void FirstCarSelection::Build(ui::Node content) {
  using namespace theme;
  content.Panel("Background", palette::BACKGROUND).Fill();
  content.Text("Title", "FTUE_CAR_SELECT_TITLE", Sized(HeadingStyle(), 72, palette::TEXT, HAlign::Center))
      .Anchor(ui::Align::Top)
      .At(0, -MARGIN)
      .Size(984, 110);
  auto panes = content.Child("Panes");
  panes.Anchor({0, 0}, {1, 1});
  // The title takes 110 below the top margin and the panes begin 140 below it, which leaves a gap
  // of 30.
  panes.GetRect()->SetOffsets({MARGIN, MARGIN}, {-MARGIN, -(MARGIN + 140)});
  // Upper reports index 0 and lower index 1, the same order in which task_Initialize reads the
  // offered cars.
  auto upper = CarPane(panes, "Upper", UPPER_TARGET, Bind(&FirstCarSelection::OnClick_SelectUpperCar));
  auto lower = CarPane(panes, "Lower", LOWER_TARGET, Bind(&FirstCarSelection::OnClick_SelectLowerCar));
  auto split = panes.With<TwoPanes>();
  split->first = upper.rect;
  split->second = lower.rect;
  split->gap = GAP;
  firstCarSelectionItemUpper = upper.item;
  firstCarSelectionItemLower = lower.item;

  // Each car on a podium of its own, seen from its front quarter.
  for (auto [place, target, stage, racer, loader] :
       {std::tuple{UPPER_STAGE, UPPER_TARGET, &upperStage, &upperRacer, upper.loader},
        std::tuple{LOWER_STAGE, LOWER_TARGET, &lowerStage, &lowerRacer, lower.loader}}) {
    auto made = MakeDisplayStage({.name = std::string("FirstCarStage") + target, .place = place, .layer = LAYER,
                                  .target = target, .eyeAngles = {10, 0, 0}, .fieldOfView = 30,
                                  .background = palette::SUNKEN, .podium = true, .subject = {6.2f, 2.6f},
                                  .subjectCentre = {0, 0.7f, 0}, .lights = true});
    // Turns the podium and not the car: the racer is added to the podium, so it keeps this angle
    // whichever car is shown.
    made.podium->SetLocalEulerAngles({0, 145, 0});
    *stage = made.root;
    *racer = made.podium->Add<DisplayRacer>();
    (*racer)->layer = LAYER;
    (*racer)->loadingMark = loader;
  }

  // While the flow sends the choice.
  auto dimmer = content.Panel("Processing", palette::DIMMER);
  dimmer.Fill();
  LoadingSpinner(dimmer, "Spinner", 40);
  processing = dimmer.Obj();
  // Hidden until ConfirmCar raises it for the time the choice is on its way.
  processing->SetActive(false);

  animator = Owner().Add<Animator>();
  animator->SetController(Controller());
}

}  // namespace dravik
