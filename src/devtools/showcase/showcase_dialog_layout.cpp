/*
 * Builds the showcase dialog from top to bottom and fills the members that the dialog's handlers
 * use later: the card, the track list, the check marks, the name field and the status line. Build
 * has to finish before a handler or Update runs, since they use these members without a null
 * check. Controls are made with empty texts, and the real words are put in afterwards through Say
 * and SayOn. The track table drives the rows, and a row's place in the table is the index its
 * click reports.
 */
#include <array>

#include "devtools/pages/pages_scene.h"
#include "devtools/world/world_scene.h"
#include "devtools/showcase/showcase_dialog.h"
#include "devtools/cars/car_scene.h"
#include "devtools/events/dev_event_scene.h"
#include "devtools/ghosts/ghost_scene.h"
#include "devtools/race/hud_scene.h"
#include "devtools/rooms/dev_room_scene.h"
#include "engine/core/world.h"
#include "engine/ui/theme.h"

namespace dravik::devtools {
namespace {
using theme::Icon;
namespace palette = theme::palette;

// Holds pointers to string literals, which live as long as the program, so the table can be
// constexpr and nothing is copied.
struct TrackRow {
  const char* name;
  const char* detail;
  Icon icon;
};
constexpr std::array<TrackRow, 12> TRACKS{{
    {"Quarry Run", "2.4 km · gravel · 3 laps", Icon::Trophy},
    {"Red Canyon", "3.1 km · dust · 2 laps", Icon::Star},
    {"Pine Ridge", "1.8 km · mud · 4 laps", Icon::Car},
    {"Salt Flats", "4.0 km · sand · 1 lap", Icon::Fuel},
    {"Old Mine", "2.2 km · rock · 3 laps", Icon::Lock},
    {"River Ford", "2.7 km · water · 3 laps", Icon::Gem},
    {"Dune Sea", "3.6 km · sand · 2 laps", Icon::Coin},
    {"Frost Pass", "2.9 km · snow · 2 laps", Icon::Star},
    {"Cliff Road", "3.3 km · gravel · 2 laps", Icon::Trophy},
    {"Mesa Loop", "1.5 km · dust · 5 laps", Icon::Car},
    {"Ash Valley", "2.5 km · ash · 3 laps", Icon::Fuel},
    {"Summit", "5.2 km · rock · 1 lap", Icon::Play},
}};

// Builder texts are keys; the showcase's own texts are shown as written.
void Say(const Ref<ui::Text>& text, std::string value) { text->SetText(std::move(value)); }
// The button's text must sit in a child named "Label": the lookup is used without a check.
void SayOn(const Ref<ui::Button>& button, std::string value) {
  Say(button->Owner().Find("Label")->Get<ui::Text>(), std::move(value));
}
}  // namespace

void ShowcaseDialog::Build(ui::Node root) {
  card = theme::Dialog(root, "");
  Say(card.Obj()->Find("Title/Heading")->Get<ui::Text>(), "Engine showcase");
  // The stage stays in view: no dimming behind this dialog.
  auto dimmer = root.Obj()->Find("Dialog")->Get<ui::Image>();
  // A clear colour only makes the image invisible. It is taken out of raycasts as well, so that it
  // does not catch presses across the screen.
  dimmer->SetColor(Color::Clear());
  dimmer->SetRaycastTarget(false);

  auto rich = theme::Body(card, "RichText", "");
  Say(rich, "Rich text in <color=#ff7a1a><b>orange</b></color>, <color=#3ccb7f>green</color>, "
            "<color=#6fb4ff>blue</color> and <i>slant</i>");

  auto scripts = card.Row("Scripts", {.gap = theme::GAP, .expand = true});
  struct Line {
    const char* name;
    const char* text;
    const char* language;
  };
  for (auto line : {Line{"Arabic", "مرحبا بالسائقين", "ar"}, Line{"Japanese", "ようこそ、ドライバー", "ja"},
                    Line{"Korean", "환영합니다, 드라이버", "ko"}}) {
    // Each phrase gets its own copy of the style, because the language is set per line. The three
    // share one row, so a phrase that is too wide shrinks from size 40 towards 24 and does not
    // wrap.
    auto style = theme::BodyStyle();
    style.language = line.language;
    style.align = HAlign::Center;
    style.wrap = false;
    style.autoSize = true;
    style.minSize = 24;
    style.maxSize = 40;
    scripts.Literal(line.name, line.text, style).Size(-1, 56).Flex(1);
  }

  auto tracks = theme::List(card, "Tracks", 430);
  // Kept for PlaceForScreen, which sets the height again when the screen turns: 430 in portrait,
  // the same as here, and 250 in landscape.
  list = tracks.view;
  for (size_t i = 0; i < TRACKS.size(); ++i) {
    const auto& track = TRACKS[i];
    auto row = theme::ListRow(tracks.content, fmt::format("Row{}", i + 1));
    auto button = row.With<ui::Button>();
    button->colors = {palette::RAISED, Lerp(palette::RAISED, palette::LINE, 0.5f), palette::LINE, palette::RAISED};
    button->pressScale = 0.98f;
    // Captured by value, as the loop variable is gone by the time of a click. It counts from 0,
    // while the object's name and the status text count from 1: index 0 is "Row1" and reports
    // "Track 1 picked".
    int index = static_cast<int>(i);
    *button->onClick += Bind([this, index] { OnClick_Row(index); });
    theme::IconLabel(row, "Icon", track.icon, 64, palette::ACCENT);
    auto words = row.Column("Words", {.gap = 4}).Flex(1);
    words.Literal("Name", track.name, theme::BodyStyle());
    words.Literal("Detail", track.detail, theme::CaptionStyle());
    auto check = theme::IconLabel(row, "Check", Icon::Check, 64, palette::GOOD);
    // Starts hidden. OnClick_Row finds the mark by its index in rowChecks, so exactly one has to
    // be pushed per row, in table order.
    check->OwnerRef()->SetActive(false);
    rowChecks.push_back(check->OwnerRef());
  }

  nameField = theme::TextField(card, "Name", "");
  Say(nameField->placeholder, "Your driver name");
  nameField->characterLimit = 20;
  nameField->onValueChanged += Bind(&ShowcaseDialog::OnNameChanged);

  auto actions = card.Row("Actions", {.gap = theme::GAP, .align = ui::Align::Left});
  // Keeps its width whatever the status says.
  auto kick = theme::PrimaryButton(actions, "Kick", "", Bind(&ShowcaseDialog::OnClick_Kick)).Size(400, -1).Flex(0);
  SayOn(kick, "Kick the ball");
  // Takes the width the kick button leaves. Row clicks, kicks, name changes and back all write to
  // this line.
  status = theme::Caption(actions, "Status", "").Flex(1);
  Say(status, "Pick a track, or kick the ball");
  status->SetAlign(HAlign::Left, VAlign::Middle);
  // The other development scenes, on a grid of their own that wraps to the card's width, so that
  // every button fits whatever the window's shape: four to a row on a portrait card, two rows that
  // leave the stage above the card in view.
  struct SceneButton {
    const char* name;
    const char* text;
    // A string and not a pointer, since the rooms scene's name is a string_view while the others
    // are given as they are.
    std::string scene;
  };
  auto scenes = card.Grid("Scenes", {.cell = {204, theme::BUTTON_HEIGHT}, .gap = {theme::GAP, theme::GAP}});
  for (const auto& entry : {SceneButton{"OpenPages", "Menus", PAGES_SCENE}, SceneButton{"OpenWorld", "Tracks", WORLD_SCENE},
                            SceneButton{"OpenCars", "Cars", CARS_SCENE}, SceneButton{"OpenHud", "Race HUD", HUD_SCENE},
                            SceneButton{"OpenGhosts", "Ghosts", GHOSTS_SCENE},
                            SceneButton{"OpenRooms", "Rooms", std::string(DEV_ROOM_SCENE)},
                            SceneButton{"OpenEvents", "Events", DEV_EVENTS_SCENE}}) {
    // The scene name is copied into the handler: the entries are temporaries of this loop and are
    // gone before a button can be pressed.
    auto button = theme::QuietButton(scenes, entry.name, "", Bind([scene = entry.scene] { World::Get().Scenes().Load(scene); }));
    SayOn(button, entry.text);
  }
}

}  // namespace dravik::devtools
