/*
 * Builds the eight mentor layouts from one recipe. Build passes a Shape for each to BuildLayout,
 * which creates the box, portraits, texts, buttons and comic hints under a root of its own and
 * keeps references to them in the returned item. The page later finds the item in mappedLayouts by
 * its id, while the question, the additional text and the rewards row go to fields of the page
 * itself. Each root starts inactive, so nothing shows until the page switches a layout on.
 */
#include <utility>

#include "engine/ui/theme.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"

namespace dravik {
namespace {
using theme::palette::ACCENT;
using theme::palette::PANEL;
constexpr float REWARD_ROW_HEIGHT = 340;  // a reward card and a little air

// What sets one layout apart. The defaults describe Large, so Build names only the differences.
// Designated initialisers have to follow the order of declaration, so moving a field here can
// break the calls in Build.
struct Shape {
  std::string name;
  int portraits = 1;
  float portraitSize = 520;
  bool portraitInBox = false;  // a small portrait inside the speech box
  bool background = true;      // the dimmed view behind
  bool dimmer = false;         // the first-time flow's own dimmer (medium layout)
  bool twoButtons = false;
  bool question = false, additional = false;
  bool rewards = false;  // a row of reward cards under the line
  float boxWidth = 984, boxHeight = 440;
  // 0 makes HasCloseAnimation false, and the yes button then goes straight to the next turn or the
  // end.
  float closeSeconds = 0.18f;
  float prompterDelay = 0.25f;
};

// An empty text whose words come later through the TextLocalized on the same object. It lets taps
// through to the skip area behind it.
Ref<TextLocalized> Label(ui::Node parent, std::string name, TextStyle style) {
  auto text = parent.Literal(std::move(name), "", std::move(style));
  text->SetRaycastTarget(false);
  return text->Owner().Add<TextLocalized>();
}

Ref<MentorDialogItem> BuildLayout(MentorDialogPage& page, ui::Node content, const Shape& s) {
  auto root = content.Child(s.name);
  root.Fill();
  auto item = root.With<MentorDialogItem>();
  item->closeSeconds = s.closeSeconds;
  item->prompterDelay = s.prompterDelay;
  if (s.background) {
    auto bg = root.Panel("Background", Color::Rgb(0x05070a));
    bg.Fill();
    item->bgImage = bg.Obj()->Get<ui::Image>();
    // Starts fully transparent, as the portraits do, so nothing flashes up before the item shows
    // it.
    item->bgImage->SetAlpha(0);
  }
  if (s.dimmer) {
    auto dim = root.Panel("Dimmer", theme::palette::DIMMER);
    dim.Fill();
    item->fullScreenDimmer = dim.Obj();
  }

  // The speech box, at the bottom (or in the middle for the small bubble, which follows its target).
  auto box = theme::Card(root, "Box", PANEL);
  if (s.portraitInBox)
    box.Free().Anchor(ui::Align::Center).Size(s.boxWidth, s.boxHeight);
  else
    box.Free().Anchor(ui::Align::Bottom).Size(s.boxWidth, s.boxHeight).At(0, 64);
  // The rectangle that PlaceSmallLayout moves when this is the small layout.
  item->contentRoot = box.GetRect();
  // A tap on the text finishes the line or shows the next.
  auto tap = box.Panel("TapText", Color::Clear());
  // Covers the whole box and is added before the column, so the buttons built later lie over it
  // and get their own taps.
  tap.Fill();
  auto tapButton = tap.With<ui::Button>();
  tapButton->colors = {Color::Clear(), Color::Clear(), Color::Clear(), Color::Clear()};
  *tapButton->onClick += page.Bind(&MentorDialogPage::OnClick_SkipDialogue);
  // An accent strip along the top edge. It stretches with the box, and the negative width ends it
  // one RADIUS short of each side, clear of the rounded corners.
  box.Panel("Edge", ACCENT, theme::RoundedSprite(6)).Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(-1, 8)
      .GetRect()->SetSizeDelta({-2 * theme::RADIUS, 8});

  float textLeft = theme::MARGIN;
  if (!s.portraitInBox) {
    // Portraits stand on the box's top edge; several stand side by side.
    auto stand = root.Child("Portraits");
    // 64 is the box's own offset from the bottom. With the default height this gives 64 + 440 - 24
    // = 480, so the portraits overlap the box's top, at 504, by 24.
    stand.Free().Anchor(ui::Align::Bottom).Size(s.boxWidth, s.portraitSize).At(0, 64 + s.boxHeight - 24);
    for (int i = 0; i < s.portraits; ++i) {
      auto frame = stand.Child("Portrait" + std::to_string(i));
      frame.With<ui::Image>()->SetPreserveAspect(true);
      // Centres the row around 0 with a step slightly under the portrait size, so neighbours
      // overlap a little. Three portraits of 340 stand at -323, 0 and 323; a single one goes to
      // the left edge instead.
      float x = s.portraits == 1 ? 0 : (i - (s.portraits - 1) / 2.0f) * (s.portraitSize * 0.95f);
      frame.Free().Anchor(s.portraits == 1 ? ui::Align::BottomLeft : ui::Align::Bottom)
          .Size(s.portraitSize, s.portraitSize).At(s.portraits == 1 ? 24 : x, 0);
      auto image = frame.Obj()->Get<ui::Image>();
      image->SetRaycastTarget(false);
      image->SetColor(Color::White().WithAlpha(0));
      // The order of creation is the index in imageMentor, so the leftmost portrait is the main
      // one.
      item->imageMentor.push_back(image);
    }
  } else {
    auto frame = box.Child("Portrait0");
    frame.With<ui::Image>()->SetPreserveAspect(true);
    frame.Free().Anchor({0, 0.5f}, {0, 0.5f}).Pivot(0, 0.5f).Size(s.portraitSize, s.portraitSize).At(28, 0);
    auto image = frame.Obj()->Get<ui::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(Color::White().WithAlpha(0));
    item->imageMentor.push_back(image);
    // The portrait starts at 28 and the text keeps another 28 from it: with a size of 220 the
    // portrait ends at 248 and the text starts at 276.
    textLeft = s.portraitSize + 56;
  }

  auto column = box.Column("Column", {.gap = 14, .padding = {textLeft, theme::MARGIN, 40, 28}});
  column.Fill();
  BuildMentorSpeech(column, item);
  // The page has a single field for this text and for each of the next two extras, so only one
  // layout may set each flag; a second would take over the reference.
  if (s.question) page.textQuestion = Label(column, "Question", theme::ButtonStyle());
  if (s.additional) page.textAdditionalDialogue = Label(column, "Additional", theme::CaptionStyle());
  if (s.rewards) {
    auto row = column.Row("Rewards", {.gap = theme::GAP, .align = ui::Align::Center, .stretch = false});
    row.Size(-1, REWARD_ROW_HEIGHT).MinSize(-1, REWARD_ROW_HEIGHT);
    page.rewardRoot = row.Obj();
    // Only stored here; InitializeRewards calls it once for each reward, with rewardRoot as the
    // parent.
    page.proto_RewardItem = [](ui::Node parent) { return resource_layout::RewardCard(parent, "Reward"); };
  }

  auto buttons = column.Row("Buttons", {.gap = theme::GAP, .align = ui::Align::Right, .stretch = false});
  buttons.Size(-1, theme::BUTTON_HEIGHT * (s.portraitInBox ? 0.75f : 1.0f));
  if (s.twoButtons) {
    auto no = theme::QuietButton(buttons, "No", "GENERAL_NO", page.Bind(&MentorDialogPage::OnClick_No));
    item->buttonNo = no->OwnerRef();
    // Relies on the theme's buttons having a child named "Label"; the result is used without a
    // check, here and for yes.
    item->textButtonNo = no->Owner().Find("Label")->Add<TextLocalized>();
  }
  auto yes = theme::PrimaryButton(buttons, "Yes", "GENERAL_CONTINUE", page.Bind(&MentorDialogPage::OnClick_Yes));
  item->buttonYes = yes->OwnerRef();
  item->textButtonYes = yes->Owner().Find("Label")->Add<TextLocalized>();
  // All eight layouts give their yes button the same id, so whatever looks it up need not know
  // which layout is showing.
  yes->Owner().Add<UIButtonData>()->buttonId = "MENTOR_CONTINUE";

  // The two comic hints, above the box.
  auto comic = [&](std::string name, theme::Icon icon, std::string_view key) {
    auto card = theme::Card(root, std::move(name), theme::palette::RAISED);
    // Sits 40 above the box whatever its height: at 544 for the default 440, at 904 for the
    // rewards box of 800.
    card.Free().Anchor(ui::Align::Bottom).Size(520, 120).At(200, 64 + s.boxHeight + 40);
    auto row = card.Row("Row", {.gap = 16, .padding = ui::Padding::Sides(28, 0), .align = ui::Align::Left,
                                .stretch = false});
    row.Fill();
    theme::IconLabel(row, "Icon", icon, 64, ACCENT)->SetRaycastTarget(false);
    theme::Body(row, "Text", key)->SetRaycastTarget(false);
    card.Active(false);
    return card.Obj();
  };
  item->comicDrifting = comic("ComicDrifting", theme::Icon::Car, "MENTOR_COMIC_DRIFTING");
  item->comicJumping = comic("ComicJumping", theme::Icon::Play, "MENTOR_COMIC_JUMPING");
  // ToggleLayout turns on the one that is needed.
  root.Active(false);
  return item;
}
}  // namespace

void MentorDialogPage::Build(ui::Node content) {
  using enum MentorLayout;
  mappedLayouts[Large] = BuildLayout(*this, content, {.name = "Large"});
  // Differs from Large only in having no background.
  mappedLayouts[LargeNoBlur] = BuildLayout(*this, content, {.name = "LargeNoBlur", .background = false});
  mappedLayouts[Medium] = BuildLayout(*this, content, {.name = "Medium", .portraitSize = 220, .portraitInBox = true,
                                                        .background = false, .dimmer = true, .boxHeight = 340});
  // No close animation and no typing delay, so this bubble reacts at once.
  mappedLayouts[Small] = BuildLayout(*this, content, {.name = "Small", .portraitSize = 150, .portraitInBox = true,
                                                       .background = false, .boxWidth = 820, .boxHeight = 300,
                                                       .closeSeconds = 0, .prompterDelay = 0});
  mappedLayouts[Question] = BuildLayout(*this, content, {.name = "Question", .twoButtons = true, .question = true,
                                                          .boxHeight = 520, .closeSeconds = 0});
  mappedLayouts[MultipleChoice] = BuildLayout(
      *this, content, {.name = "MultipleChoice", .twoButtons = true, .additional = true, .boxHeight = 520,
                       .closeSeconds = 0});
  // The box grows by the height of the card row, to 460 + 340 = 800, which leaves the line and the
  // button their room.
  mappedLayouts[Rewards] =
      BuildLayout(*this, content, {.name = "Rewards", .rewards = true, .boxHeight = 460 + REWARD_ROW_HEIGHT});
  mappedLayouts[MultipleMentors] =
      BuildLayout(*this, content, {.name = "MultipleMentors", .portraits = 3, .portraitSize = 340});
}

}  // namespace dravik
