/*
 * Builds the comic as one block of fixed size: a title row, three numbered panels and a close
 * button in a column. OnShow later scales and shifts the whole block, so the sizes here are those
 * at scale 1.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/how_to_play_comic_page.h"

namespace dravik {
namespace {
// One panel of the comic, in pixels at the reference height: a number, a big icon and a caption.
void Panel(ui::Node strip, int number, theme::Icon icon, std::string_view captionKey) {
  using namespace theme::palette;
  auto panel = theme::Card(strip, "Panel" + std::to_string(number), RAISED);
  panel.Size(-1, 300);
  auto badge = panel.Panel("Number", ACCENT, theme::RoundedSprite(30));
  badge.Free().Anchor(ui::Align::TopLeft).Size(60, 60).At(24, -24);
  badge.Literal("Digit", std::to_string(number), theme::ButtonStyle()).Fill();
  theme::IconLabel(panel, "Icon", icon, 140, ACCENT).Free().Anchor({0, 0.5f}, {0, 0.5f}).Pivot(0, 0.5f).At(110, 0);
  // The icon starts at 110 and is 140 wide, so it ends at 250; the caption's left edge at 320
  // leaves a gap of 70.
  auto caption = theme::Body(panel, "Caption", captionKey).Free().Anchor({0, 0}, {1, 1}).Offsets({320, 24}, {-32, -24});
  auto style = caption->Style();
  // This is a copy, so the changes take effect only through SetStyle.
  style.verticalAlign = VAlign::Middle;
  style.wrap = true;
  caption->SetStyle(style);
}
}  // namespace

void HowToPlayComicPage::Build(ui::Node content) {
  using namespace theme::palette;
  // OnShow's sums take one canvas unit as one pixel; another scale mode would scale the comic a
  // second time.
  if (auto canvas = Canvas()) {
    canvas->scaleMode = ui::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1;
  }
  content.Panel("Dimmer", DIMMER).Fill();
  auto comic = content.Child("Comic");
  comic.Anchor(ui::Align::Center).Size(820, 1280);
  // Only this block is scaled; the dimmer is its sibling and keeps filling the page.
  comicTransform = comic.Obj();
  auto card = theme::Card(comic, "Card", PANEL);
  card.Fill();
  auto column = card.Column("Strip", {.gap = theme::GAP, .padding = ui::Padding::All(40)});
  column.Fill();
  auto title = column.Row("Title", {.gap = theme::GAP, .align = ui::Align::Left, .stretch = false});
  auto bar = title.Panel("Accent", ACCENT, theme::RoundedSprite(6));
  bar.Size(14, 72);
  theme::Heading(title, "Heading", "HOWTOPLAY_TITLE");
  Panel(column, 1, theme::Icon::Play, "HOWTOPLAY_STEP_GAS");
  Panel(column, 2, theme::Icon::Car, "HOWTOPLAY_STEP_TILT");
  Panel(column, 3, theme::Icon::Trophy, "HOWTOPLAY_STEP_FINISH");
  theme::PrimaryButton(column, "Close", "GENERAL_CLOSE", Bind(&HowToPlayComicPage::OnClick_Close));
}

}  // namespace dravik
