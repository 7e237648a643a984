/*
 * Builds the tile's node tree and hands the component its widgets, so that later calls only fill
 * in values. The rarity frame holds the dark inside, and beside it a column stacks the picture,
 * the power numbers and the stars. The button sits on the root and calls back into the component.
 * The tile is returned inactive, with empty power texts and no stars.
 */
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "frontend/widgets/streamed_icon.h"
#include "garage/carviews/car_view_item.h"

namespace dravik {

Ref<CarViewItem> CarViewItem::Create(ui::Node parent, std::string name) {
  using namespace theme;
    auto node = parent.Child(std::move(name));
  node.Obj()->SetActive(false);
  node.Size(WIDTH, HEIGHT);
  auto item = node.With<CarViewItem>();
  // The rarity's frame around a dark tile; the whole tile is the button.
  auto border = node.Panel("RarityBorder", palette::ACCENT, RoundedSprite(RADIUS));
  border.Free().Fill();
  item->rarityBorder = border.Obj()->Get<ui::Image>();
  // The decorations take no raycasts, which leaves touches to the image on the root.
  item->rarityBorder->SetRaycastTarget(false);
  auto inside = border.Panel("Inside", palette::PANEL, RoundedSprite(RADIUS - 4));
  // The inset of 5 on each side leaves a band of the border visible as the frame.
  inside.Free().Fill(5);
  inside.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  // This image draws nothing; it gives the button a surface as large as the tile.
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));
  auto button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.96f;
  *button->onClick += dravik::Bind(item.Get(), &CarViewItem::OnClick_Inspect);

  auto column = node.Column("Content", {.gap = 6, .padding = ui::Padding::All(16)});
  column.Free().Fill();
  auto picture = column.Child("Picture");
  picture.Size(-1, 150);
  auto image = picture.Panel("Image", Color::White());
  image.Free().Fill();
  item->carImage = image.Obj()->Get<ui::Image>();
  item->carImage->SetPreserveAspect(true);
  item->carImage->SetRaycastTarget(false);
  auto spinner = LoadingSpinner(picture, "Spinner", 18);
  // The icon loader has to sit on the same object as carImage, because GetStreamedIcon searches
  // there.
  image.With<StreamedIcon>()->spinner = spinner.Obj();
  // The rank's badge in the picture's corner, for a car that has a matchmaking rank.
  auto rank = picture.Child("Rank");
  rank.Free().Anchor(ui::Align::TopRight).Size(64, 64).At(-2, -2);
  auto rankImage = rank.Panel("Icon", Color::White());
  rankImage.Free().Fill();
  item->rankIcon = rankImage.Obj()->Get<ui::Image>();
  item->rankIcon->SetPreserveAspect(true);
  item->rankIcon->SetRaycastTarget(false);
  // The root is the icon's parent, so SetRank hides the whole badge with one switch.
  item->rankRoot = rank.Obj();

  auto numbers = column.Row("Numbers", {.gap = 6, .align = ui::Align::Left, .stretch = false});
  numbers.Size(-1, 48);
  auto badge = numbers.Panel("RarityBadge", palette::ACCENT, RoundedSprite(14));
  badge.Size(40, 40);
  item->rarityBadge = badge.Obj()->Get<ui::Image>();
  item->rarityBadge->SetRaycastTarget(false);
  IconLabel(badge, "Bolt", Icon::Bolt, 30, palette::BACKGROUND).Free().Fill();
  item->powerText = numbers.Literal("Power", "", theme::Sized(ButtonStyle(), 38, palette::TEXT, HAlign::Left)).Size(90, 48);
  item->maxPowerText =
      numbers.Literal("MaxPower", "", theme::Sized(CaptionStyle(), 28, palette::MUTED, HAlign::Left)).Flex(1).Size(-1, 48);
  auto stars = column.Row("Stars", {.gap = 2, .align = ui::Align::Left, .stretch = false});
  stars.Size(-1, 38);
  // SetStars destroys all children of this row and StarCount counts them, so nothing but stars
  // belongs in it.
  item->starsContainer = stars.Obj();
  return item;
}

}  // namespace dravik
