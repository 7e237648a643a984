/*
 * Builds the reward card in code: a panel with a selection border and four faces that cover the
 * same area, each with its parts wired into a UIResourceLayoutType. Everything but the panel
 * starts inactive, and UIResourceLayout::Initialize later switches on one face.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "frontend/widgets/resources/ui_resource_layout.h"

namespace dravik::resource_layout {
namespace {

// The style is taken by value, so centring it here leaves the caller's copy alone. The text starts
// empty and is filled through the TextLocalized on the same object.
ui::Placed<TextLocalized> Label(ui::Node parent, std::string name, TextStyle style) {
  style.align = HAlign::Center;
  auto text = parent.Literal(std::move(name), "", style);
  return text->Owner().Add<TextLocalized>();
}

// One of the card's alternative faces: a badge with the picture, then the texts beneath it.
Ref<UIResourceLayoutType> Face(ui::Node card, std::string name, bool withType, bool withDescription) {
  using namespace theme;
  auto face = card.Column(std::move(name), {.gap = 6, .padding = ui::Padding::All(12), .align = ui::Align::Center,
                                            .stretch = false});
  // Lets the face fill the card instead of taking a place beside the other faces.
  face.Free().Fill();
  auto type = face.With<UIResourceLayoutType>();
  auto badge = face.Panel("Badge", palette::SUNKEN, RoundedSprite(28));
  badge.Size(170, 150);
  type->bgBadge = badge.Obj()->Get<ui::Image>();
  auto picture = badge.Child("Picture");
  picture.Free().Anchor(ui::Align::Center).Size(120, 120);
  // StreamedIcon::Awake looks for the Image on its own object, so both components belong on this
  // node.
  auto image = picture.With<ui::Image>();
  image->SetPreserveAspect(true);
  auto spinner = LoadingSpinner(badge, "Spinner", 16);
  auto icon = picture.With<StreamedIcon>();
  icon->spinner = spinner.Obj();
  spinner.Obj()->SetActive(false);
  type->imageReward = icon;
  if (withType) {
    auto typeIcon = badge.Child("Type");
    typeIcon.Free().Anchor({0, 1}, {0, 1}).Pivot(0, 1).At(8, -8).Size(44, 44);
    type->imageType = typeIcon.With<ui::Image>();
    auto classBg = badge.Panel("Class", palette::ACCENT, RoundedSprite(14));
    classBg.Free().Anchor({1, 1}, {1, 1}).Pivot(1, 1).At(-6, -6).Size(56, 40);
    type->classBg = classBg.Obj()->Get<ui::Image>();
    auto classStyle = CaptionStyle();
    classStyle.color = palette::TEXT;
    type->classText = Label(classBg, "Text", classStyle).Free().Fill();
  } else {
    auto classStyle = CaptionStyle();
    // The anchors span the badge's full width, so a width of 0 adds nothing to its 170.
    type->classText =
        Label(badge, "Class", classStyle).Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -4).Size(0, 36);
  }
  auto amountStyle = HeadingStyle();
  amountStyle.size = 40;
  type->textAmount = Label(face, "Amount", amountStyle);
  type->textSubtitle = Label(face, "Subtitle", BodyStyle());
  auto caption = CaptionStyle();
  type->textTitle = Label(face, "Title", caption);
  // Only faces with a type icon get a rarity label; on the others the field stays empty and
  // Initialize passes over it.
  if (withType) type->textRarity = Label(face, "Rarity", caption);
  if (withDescription) type->textDescription = Label(face, "Description", caption);
  return type;
}

}  // namespace

Ref<UIResourceLayout> RewardCard(ui::Node parent, std::string name) {
  using namespace theme;
  auto card = parent.Panel(std::move(name), palette::PANEL, RoundedSprite());
  card.Size(220, 330);
  auto layout = card.With<UIResourceLayout>();
  auto border = card.Panel("Selected", palette::ACCENT, RoundedSprite());
  // The negative inset pushes the border 6 units past each edge, 232 by 342 around a card of 220
  // by 330.
  border.Free().Fill(-6);
  layout->selectionBorder = border.Obj();
  layout->layoutGeneric = Face(card, "Generic", false, false);
  layout->layoutBlueprint = Face(card, "Blueprint", true, false);
  layout->layoutLootbox = Face(card, "Lootbox", false, false);
  layout->layoutPerk = Face(card, "Perk", false, true);
  for (auto& face : {layout->layoutGeneric, layout->layoutBlueprint, layout->layoutLootbox, layout->layoutPerk})
    face->Owner().SetActive(false);
  border.Obj()->SetActive(false);
  return layout;
}

}  // namespace dravik::resource_layout
