#include "engine/ui/orientation_place.h"
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "garage/upgrade/car_upgrade_page.h"
#include "garage/upgrade/upgrade_box.h"
#include "garage/upgrade/upgrade_car_camera.h"

namespace dravik {
namespace {

using namespace theme;

// The column beside the podium car: the car's header on top, the pages' box at the bottom.
constexpr float COLUMN_WIDTH = 900;  // landscape
constexpr float CARD_HEIGHT = 150;
// The garage level and the car's trophies, under the header in portrait and at the top of the free
// side in landscape; the preview strip of a car not owned under them.
constexpr float EXTRAS_HEIGHT = 144;
constexpr float PREVIEW_HEIGHT = 92;  // a finger-sized row

}  // namespace

void CarUpgradePage::Build(ui::Node content) {
  // The car shows between the header and the box (portrait) or beside the column (landscape).
  auto column = content.Column("Column", {.gap = GAP, .padding = ui::Padding::Sides(GAP, GAP), .stretch = true});
  column.Anchor({0, 0}, {1, 1}).Pivot(0.5f, 0.5f);
  column.GetRect()->SetOffsets({0, 0}, {0, -HEADER_HEIGHT});
  auto limit = column.With<ui::WidthLimit>();
  limit->maxWidth = COLUMN_WIDTH;
  limit->side = 1;
  auto view = column.With<CarUpgradeView>();
  carUpgradeView = view;

  auto header = Card(column, "Header", palette::PANEL.WithAlpha(0.92f));
  header.Size(-1, CARD_HEIGHT).MinSize(-1, CARD_HEIGHT);
  auto hc = header.Row("Row", {.gap = 18, .padding = ui::Padding::Sides(24, 14), .align = ui::Align::Left, .stretch = false});
  hc.Free().Fill();
  auto tier = hc.Panel("Tier", palette::ACCENT, RoundedSprite(18));
  tier.Size(96, 96);
  view->coloredImages.push_back(tier.Obj()->Get<ui::Image>());
  view->carTierText = tier.Literal("Text", "", Sized(HeadingStyle(), 60)).Free().Fill();
  view->carTierText->SetAlign(HAlign::Center);
  auto names = hc.Column("Names", {.gap = 2, .stretch = true}).Flex(1);
  view->carNameLabel = names.Text("Name", "", Sized(HeadingStyle(), 46));
  auto sub = names.Row("Sub", {.gap = 14, .align = ui::Align::Left, .stretch = false});
  sub.Size(-1, 40);
  view->carManufacturerLabel = sub.Text("Manufacturer", "", Sized(CaptionStyle(), 30));
  view->rarityText = sub.Text("Rarity", "", Sized(ButtonStyle(), 30));
  auto facts = hc.Column("Facts", {.gap = 4, .align = ui::Align::Right, .stretch = false});
  facts.Size(260, 120);
  auto power = facts.Row("Power", {.gap = 6, .align = ui::Align::Right, .stretch = false});
  power.Size(260, 56);
  IconLabel(power, "Icon", Icon::Bolt, 40, palette::ACCENT);
  view->powerText = power.Literal("Value", "0", Sized(HeadingStyle(), 48));
  view->maxPowerText = power.Literal("Max", "/0", Sized(CaptionStyle(), 30));
  auto fuel = facts.Row("Fuel", {.gap = 6, .align = ui::Align::Right, .stretch = false});
  fuel.Size(260, 44);
  view->textFuelTimer = fuel.Literal("Timer", "", Sized(CaptionStyle(), 26));
  IconLabel(fuel, "Icon", Icon::Fuel, 34, palette::ACCENT);
  view->textFuelAmount = fuel.Literal("Amount", "-", Sized(ButtonStyle(), 34));
  view->textFuelMax = fuel.Literal("Max", "/-", Sized(CaptionStyle(), 28));
  // The rarity's stripe along the card's foot.
  auto stripe = header.Panel("RarityStripe", palette::ACCENT, RoundedSprite(3));
  stripe.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0);
  stripe.GetRect()->SetOffsets({RADIUS, 4}, {-RADIUS, 10});
  stripe.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  view->coloredRegularImages.push_back(stripe.Obj()->Get<ui::Image>());

  column.Child("Podium").Flex(1, 1);  // the car shows through here

  auto box = Card(column, "Box", palette::PANEL.WithAlpha(0.95f));
  box.Size(-1, upgrade::BOX_SHRUNK);
  // Each page sets the box's height as it opens.
  auto boxAnimator = box.With<Animator>(upgrade::BoxController());
  auto bc = box.Column("Column", {.gap = 16, .padding = ui::Padding::All(20), .stretch = true});
  bc.Free().Fill();
  auto pages = bc.Row("PageButtons", {.gap = 12, .stretch = true});
  pages.Size(-1, 84).Flex(-1, 0);
  view->tabPageButtonsContainer = pages.Obj();
  auto body = bc.Child("Body");
  body.Flex(1, 1);
  view->readyRoot = body.Obj();
  view->carStatsUpgradeView = CarStatsUpgradeView::Create(body);
  view->carTuningUpgradeView = CarTuningUpgradeView::Create(body);
  view->carCustomizationView = CarCustomizationView::Create(body);
  // Each page shows once the car's first refresh opens it.
  for (auto& part : {view->carStatsUpgradeView->OwnerRef(), view->carTuningUpgradeView->OwnerRef(),
                     view->carCustomizationView->OwnerRef()})
    part->SetActive(false);
  view->carStatsUpgradeView->boxAnimator = view->carTuningUpgradeView->boxAnimator =
      view->carCustomizationView->boxAnimator = boxAnimator;
  view->rankButton = view->carStatsUpgradeView->rankUpgradePanel->upgradeButton->Owner().GetInChildren<ui::Button>(true);
  auto loading = IconLabel(bc, "Loading", Icon::Settings, 90, palette::ACCENT).Size(-1, 120);
  view->loadingRoot = loading.Obj();
  auto error = bc.Column("Error", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  error.Size(-1, 200);
  Caption(error, "Text", "MENU_UPGRADE_LOAD_FAILED");
  QuietButton(error, "Retry", "GENERAL_RETRY", dravik::Bind(view.Get(), &CarUpgradeView::OnClick_Retry)).Size(360, -1);
  view->errorRoot = error.Obj();
  error.Obj()->SetActive(false);

  // Beside the column: the garage level and the trophies, then the preview strip.
  float headerFoot = HEADER_HEIGHT + GAP + CARD_HEIGHT + GAP;  // portrait: under the car's header
  float asideHeight = EXTRAS_HEIGHT + GAP + PREVIEW_HEIGHT;
  auto aside = content.Column("Aside", {.gap = GAP, .align = ui::Align::Top, .stretch = true});
  auto asidePlace = aside.With<ui::OrientationPlace>();
  asidePlace->portrait = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                          .offsetMin = {GAP, -headerFoot - asideHeight}, .offsetMax = {-GAP, -headerFoot}};
  asidePlace->landscape = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1},
                           .offsetMin = {GAP, -HEADER_HEIGHT - GAP - asideHeight},
                           .offsetMax = {-COLUMN_WIDTH - GAP, -HEADER_HEIGHT - GAP}};
  asidePlace->Apply();
  auto extras = aside.Row("Extras", {.gap = GAP, .stretch = true});
  extras.Size(-1, EXTRAS_HEIGHT).MinSize(-1, EXTRAS_HEIGHT).Flex(-1, 0);
  view->garageLevelWidget = GarageLevelWidget::Create(extras, "GarageLevel").Flex(1);
  view->carRankingWidget = CarRankingWidget::Create(extras, "Ranking").Size(300, -1).Flex(0);
  view->carRankingWidget->Owner().SetActive(false);
  // Closing the page, and taking an owned car to the races; a car the player does not own gets a strip
  // saying so in the select button's place.
  auto actions = aside.Row("Actions", {.gap = GAP, .stretch = true});
  actions.Size(-1, PREVIEW_HEIGHT).MinSize(-1, PREVIEW_HEIGHT).Flex(-1, 0);
  IconButton(actions, "CloseView", Icon::Close, Bind(&CarUpgradePage::CloseView))
      .Size(PREVIEW_HEIGHT, PREVIEW_HEIGHT)
      .MinSize(PREVIEW_HEIGHT, PREVIEW_HEIGHT)
      .Flex(0, 0);
  auto preview = actions.Panel("Preview", palette::SUNKEN.WithAlpha(0.85f), RoundedSprite(20));
  preview.Flex(1);
  auto previewText = preview.Text("Text", "MENU_UPGRADE_PREVIEW", Sized(ButtonStyle(), 32, palette::MUTED)).Free().Fill();
  previewText->SetAlign(HAlign::Center);
  preview.Obj()->SetActive(false);
  view->rootPreview = preview.Obj();
  auto owned = actions.Row("Owned", {.align = ui::Align::Right, .stretch = false});
  owned.Flex(1).MinSize(-1, PREVIEW_HEIGHT);
  PrimaryButton(owned, "SelectCar", "MENU_GARAGE_SELECT", Bind(&CarUpgradePage::OnClick_SelectCar))
      .Size(320, PREVIEW_HEIGHT)
      .MinSize(320, PREVIEW_HEIGHT)
      .Flex(0, 0);
  owned.Obj()->SetActive(false);
  view->rootOwned = owned.Obj();
  // While a paint or decal is chosen the car's header and everything beside the column dim.
  view->carCustomizationView->fadeCanvasGroups = {header.Obj()->GetOrAdd<ui::CanvasGroup>(),
                                                  aside.Obj()->GetOrAdd<ui::CanvasGroup>()};

  // Where the car stands in the picture: what is left between the extras and the box, or beside the
  // column; the camera's pose comes from the menu scene.
  auto frame = content.Child("CarFrame");
  auto framePlace = frame.With<ui::OrientationPlace>();
  framePlace->portrait = {.offsetMin = {0, GAP + upgrade::BOX_EXPANDED + GAP}, .offsetMax = {0, -headerFoot - asideHeight - GAP}};
  framePlace->landscape = {.offsetMin = {0, 0}, .offsetMax = {-COLUMN_WIDTH - GAP, -HEADER_HEIGHT - GAP - asideHeight - GAP}};
  framePlace->Apply();
  auto camera = frame.With<UpgradeCarCamera>();
  camera->startPositionObjectId = UpgradeCarCamera::POSE_ID;
  camera->frame = frame.GetRect();
}

Ref<CarUpgradeTabPageButton> CarUpgradeView::MakePageButton(ITabViewContext* tabView) {
  auto node = ui::Node(tabPageButtonsContainer).Child("Page_" + tabView->TabTag());
  node.Flex(1);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the button's touch area
  auto b = node.With<CarUpgradeTabPageButton>();
  auto off = node.Panel("Inactive", palette::RAISED, RoundedSprite(22));
  off.Free().Fill();
  auto on = node.Panel("Active", palette::ACCENT, RoundedSprite(22));
  on.Free().Fill();
  b->inactiveImage = off.Obj();
  b->activeImage = on.Obj();
  b->activeColor = palette::TEXT;
  b->inactiveColor = palette::MUTED;
  auto button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.95f;
  *button->onClick += dravik::Bind(b.Get(), &CarUpgradeTabPageButton::OnClick);
  auto data = node.With<UIButtonData>();
  data->buttonId = std::string(ButtonIds::Dynamic::UPGRADE_TAB);
  data->isDynamic = true;
  b->tabNameText = node.Text("Name", "", Sized(ButtonStyle(), 34)).Free().Fill();
  b->tabNameText->SetAlign(HAlign::Center);
  b->markerItem = AttentionMarkerItem::Create(node, {}, true);
  return b;
}

}  // namespace dravik
