/*
 * Builds the matchmaking page's widgets and the small 3D stage whose picture it shows. Build runs
 * the setup and fills the references the page logic uses later, while MakeRow, InitializeRow and
 * DestroyRow carry a single list row from "connecting" to filled to gone. The stage is a separate
 * object tree: its camera draws into a named render target, and a raw image in the page fetches
 * the target of that name.
 */
#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "frontend/menuscene/camera_render_target.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "race/rooms/matchmake_page.h"
#include "visuals/driver/driver_animations.h"

namespace dravik {
namespace {

// Used by both the stage camera and the page's picture; the two must name the same target or the
// picture has nothing to show.
constexpr const char* LINEUP_TARGET = "MatchmakeLineup";
constexpr Vec3 STAGE_PLACE{0, 500, 0};  // far above the menu's world, out of its camera's reach
constexpr float SLOT_SPACING = 0.95f;   // m between figures
constexpr float LINEUP_HEIGHT = 480;

// The line-up the page's panel shows: four slots facing a camera of their own, drawn into a texture.
Ref<MatchmakeDriverView> BuildStage() {
  // Created without a parent, so it does not follow the page's visibility;
  // MatchmakePage::ShowStage switches it.
  auto stage = Object::Create("MatchmakeStage");
  stage->SetPosition(STAGE_PLACE);
  auto view = stage->Add<MatchmakeDriverView>();
  for (int i = 0; i < 4; ++i) {
    auto slot = Object::Create("Slot" + std::to_string(i), stage);
    // Centres the four slots on x = 0: -1.425, -0.475, 0.475 and 1.425. The turn below follows
    // from it, about 191 degrees for the first slot and 169 for the last. The 1.5 is half of the
    // last index, so it has to change with the number of slots.
    float x = (static_cast<float>(i) - 1.5f) * SLOT_SPACING;
    slot->SetLocalPosition({x, STANDING_HIP_HEIGHT, 0});
    // Facing the camera, each turned a little towards the middle.
    slot->SetLocalEulerAngles({0, 180 - x * 8, 0});
    slot->SetActive(false);
    view->transformRoots.push_back(slot);
  }
  auto eye = Object::Create("Camera", stage);
  eye->SetLocalPosition({0, 1.07f, -4.6f});
  eye->SetLocalEulerAngles({1.5f, 0, 0});
  auto camera = eye->Add<Camera>();
  camera->fieldOfView = 30;
  camera->nearClip = 0.5f;
  camera->farClip = 20;
  camera->clear = CameraClear::Color;
  camera->backgroundColor = theme::palette::SUNKEN;
  int layer = Layers::NameToLayer(MatchmakeDriverView::LAYER);
  // Limits the camera to the figures' layer. A layer that is not defined gives a negative number,
  // which must not be used as a shift, so the mask then keeps its default.
  if (layer >= 0) camera->cullingMask = 1u << static_cast<unsigned>(layer);
  auto target = eye->Add<CameraRenderTarget>();
  target->renderTargetName = LINEUP_TARGET;
  // Off until the page is shown, so the camera does not draw for a hidden page.
  stage->SetActive(false);
  return view;
}

}  // namespace

void MatchmakePage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "MENU_MATCHMAKE_TITLE");

  // This column and the error column below are siblings that take turns being active. The cancel
  // button belongs to the card itself, so it can stay visible with either.
  auto matching = card.Column("Matching", {.gap = GAP, .stretch = true});
  matchingRoot = matching.Obj();
  auto head = matching.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  head.Size(-1, 88);
  // The selected car's tank, as the main page shows it.
  auto fuel = head.Panel("Fuel", palette::SUNKEN, RoundedSprite(44));
  fuel.Size(220, 88);
  auto fuelRow = fuel.Row("Row", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  fuelRow.Free().Fill();
  IconLabel(fuelRow, "Icon", Icon::Fuel, 48, palette::ACCENT);
  fuelText = fuelRow.Literal("Amount", "-", ButtonStyle());
  // The whole panel, not just the number, so the qualifier can hide icon and amount together.
  fuelFloater = fuel.Obj();
  infoText = Body(head, "Status", "").Flex(1);
  auto countStyle = HeadingStyle();
  countStyle.color = palette::ACCENT;
  progressText = head.Literal("Progress", "0/4", countStyle);

  // The drivers who have joined, standing side by side.
  auto lineup = matching.Panel("Lineup", palette::SUNKEN, RoundedSprite(RADIUS));
  GiveUpHeight(lineup, LINEUP_HEIGHT);  // what a landscape screen lacks comes off the picture
  auto picture = lineup.Child("Picture");
  picture.Free().Fill(6);
  // The picture is only for looking at and should not catch touches.
  picture.With<ui::RawImage>()->SetRaycastTarget(false);
  picture.With<FetchRenderTarget>()->renderTargetName = LINEUP_TARGET;
  driverView = BuildStage();

  // Four rows fit exactly: two columns make two lines, and 120 + 16 + 120 gives the height of 256
  // set below.
  listContent = matching.Grid("Rows", {.cell = {432, 120}, .gap = {24, 16}, .columns = 2});
  listContent.Size(-1, 256);

  auto error = card.Column("Error", {.gap = GAP, .stretch = true});
  errorRoot = error.Obj();
  Body(error, "Text", "MENU_MATCHMAKE_FAILED");
  errorRoot->SetActive(false);

  cancelButton = QuietButton(card, "Cancel", "GENERAL_CANCEL", Bind(&MatchmakePage::OnClick_Cancel))->OwnerRef();
}

// A new row has no info and shows the "connecting" caption with its name hidden. InitializeRow
// swaps the two.
MatchmakePage::Row MatchmakePage::MakeRow() {
  using namespace theme;
  Row row;
  auto node = Card(listContent, "Row", palette::RAISED);
  auto line = node.With<ui::HorizontalLayout>();
  line->padding = ui::Padding::Sides(20, 12);
  line->spacing = 20;
  line->childAlignment = ui::Align::Left;
  line->expandHeight = false;
  row.root = node.Obj();
  auto badge = node.Panel("Icon", palette::SUNKEN, RoundedSprite(44));
  badge.Size(88, 88);
  // A driver glyph until the player's icon has streamed in over it.
  IconLabel(badge, "Glyph", Icon::Car, 48, palette::MUTED).Free().Fill();
  // Starts fully transparent and lies over the glyph, which therefore shows through until there is
  // an icon.
  auto iconPicture = badge.Panel("Picture", palette::TEXT.WithAlpha(0), RoundedSprite(44));
  iconPicture.Free().Fill();
  auto icon = badge.Obj()->Add<PlayerIconWidget>();
  icon->image = iconPicture.Obj()->Get<ui::Image>();
  auto connecting = Caption(node, "Connecting", "MENU_MATCHMAKE_CONNECTING");
  row.connecting = connecting->OwnerRef();
  // Names are the players' own text: shown as written, never as markup.
  row.name = node.Literal("Name", "", BodyStyle()).Flex(1);
  row.name->SetRichText(false);
  row.visible = row.name->OwnerRef();
  row.visible->SetActive(false);
  return row;
}

void MatchmakePage::InitializeRow(Row& row, const RoomData_PlayerInfo& info) {
  row.info = info;
  // Finds the badge by the name MakeRow gave it, so the two strings must stay the same. Storing
  // info above is what makes Initialized() true.
  if (auto icon = row.root ? row.root->Find("Icon") : Ref<Object>()) {
    if (auto widget = icon->Get<PlayerIconWidget>()) widget->SetIcon(info.playerIcon);
  }
  if (row.name) row.name->SetText(info.playerName);
  if (row.connecting) row.connecting->SetActive(false);
  if (row.visible) row.visible->SetActive(true);
}

// Resetting the row drops its references, so a second call does nothing. The entry itself stays in
// its container, and the caller has to erase it.
void MatchmakePage::DestroyRow(Row& row) {
  if (row.root) Object::Destroy(row.root);
  row = {};
}

}  // namespace dravik
