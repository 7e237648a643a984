/*
 * Builds the loot box page's whole object tree in code and stores the parts in the page's fields,
 * which the page and its badge, card and summary components then work through. Build runs first:
 * it lays out background, stage, badges, summary and counters, and calls BuildBoxStage for the 3D
 * box, which lives outside the page in a small scene of its own. That scene's camera and the
 * picture on the page are joined only by the render target name they share. SetBoxCanvas then
 * switches between the layouts with and without a box, and ApplyBoxLook tints the page and starts
 * loading the box model.
 */
#include "audio/audio_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/theme.h"
#include "shop/lootbox/lootbox_page.h"
#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "frontend/menuscene/camera_render_target.h"
#include "visuals/world/scene_scripts.h"

namespace dravik {
namespace {

// A white four-pointed glint whose arms reach `reach` (0..1) of the way to the picture's edge.
ui::Sprite GlintSprite(float reach) {
  // The glint is computed pixel by pixel. Reach must be above zero, since it is a divisor for both
  // arms.
  constexpr int SIZE = 64;
  Image picture(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      // u and v are distances from the centre lines, so one formula mirrors into all four
      // quarters: column 0 gives about 0.98, column 32 about 0.02. With reach 0.8, a pixel on the
      // axis at u = 0.4 gets 1 - 0.5 = 0.5, and there the arm fades out at v = 0.5 / 9, about
      // 0.06. At and past the tip the floor of 0.05 keeps the divisor above zero, while the first
      // factor is already 0.
      float u = std::abs((static_cast<float>(x) + 0.5f) / SIZE * 2 - 1), v = std::abs((static_cast<float>(y) + 0.5f) / SIZE * 2 - 1);
      // Thin along each axis, thinner towards the tips, and a round core.
      float arm = std::max(Clamp01(1 - u / reach) * Clamp01(1 - v * 9 / std::max(1 - u / reach, 0.05f)),
                           Clamp01(1 - v / reach) * Clamp01(1 - u * 9 / std::max(1 - v / reach, 0.05f)));
      // The core fades to nothing at a distance of 0.25, which is 8 of the 32 pixels from centre
      // to edge.
      float core = Clamp01(1 - std::sqrt(u * u + v * v) * 4);
      // Colour is the same in every pixel and only alpha carries the shape, so smoothing between
      // pixels brings no dark fringe into the edges.
      picture.SetPixel(x, y, Color{1, 0.97f, 0.85f, std::max(arm, core)});
    }
  ui::Sprite sprite;
  sprite.texture = std::make_shared<Texture>(std::move(picture), "Glint");
  return sprite;
}

// The reward's picture in the middle of its frame, kept square.
Ref<StreamedIcon> ArtImage(ui::Node frame, float size) {
  // Returns the StreamedIcon, whose owner also carries the Image added just before it. The object
  // starts inactive, so a frame shows only its icon glyph until the art is switched on.
  auto node = frame.Child("Art");
  node.Free().Anchor(ui::Align::Center).Size(size, size);
  auto image = node.With<ui::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  auto art = node.With<StreamedIcon>();
  node.Obj()->SetActive(false);
  return art;
}

// Gives back two things: the panel through `out`, for the caller to fill, and the CanvasGroup that
// fades it. Alpha 0 hides the panel while its object stays active, so a badge appears by raising
// alpha and not by SetActive.
Ref<ui::CanvasGroup> BadgePanel(ui::Node parent, const std::string& name, ui::Node& out) {
  out = parent.Panel(name, theme::palette::PANEL, theme::RoundedSprite(36));
  out.Free().Fill();
  out.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto group = out.With<ui::CanvasGroup>();
  group->alpha = 0;
  return group;
}

}  // namespace

// The names "Stage" and "Top" given here are part of a contract: SetBoxCanvas finds both nodes by
// path under "Content", and renaming either would silently stop it from moving.
void LootBoxPage::Build(ui::Node content) {
  using namespace theme;
  auto bg = content.Panel("Background", palette::BACKGROUND);
  bg.Fill();
  // Kept so that ApplyBoxLook can recolour the page for each box.
  bgImage = bg.Obj()->Get<ui::Image>();
  // The whole page is one tap target.
  auto tap = bg.With<ui::Button>();
  tap->useColors = false;  // the tint per box and card is the background's own colour
  tap->onClick->Add(Bind(&LootBoxPage::OnClick_Continue));

  // Box, card, badges and summary all hang under this fixed 1080 by 1920 stage, so moving it moves
  // them together. Title, counters and skip row hang directly under the content and stay put when
  // the stage moves.
  auto stage = content.Child("Stage");
  stage.Free().Anchor(ui::Align::Center).Size(1080, 1920);
  // The animator, the event receiver and the burst's activator further down share the content
  // object. The receiver gets its page reference by hand.
  lootUIAnimator = content.With<Animator>(MakeController());
  content.With<LootboxAnimationEvents>()->lootBoxPage = Ref<LootBoxPage>(this);

  // The glow behind the crate: soft rings with rays.
  auto glow = stage.Child("Glow");
  glow.Free().Anchor(ui::Align::Center).At(0, BOX_Y).Size(900, 900);
  // Rays and halo share this parent, so SetBoxCanvas can hide them in one call.
  glowTransform = glow.Obj();
  // Each bar runs through the centre and so makes two arms. Eight bars at 22.5 degrees cover 180
  // degrees without any two coinciding, which gives 16 even arms.
  for (int i = 0; i < 8; ++i) {
    auto ray = glow.Panel("Ray" + std::to_string(i), Color::Rgb(0xffe27a, 0.10f), RoundedSprite(20));
    ray.Free().Anchor(ui::Align::Center).Size(70, 900);
    ray.Obj()->SetLocalEulerAngles({0, 0, 22.5f * static_cast<float>(i)});
    ray.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    // ApplyBoxLook recolours the rays through this list, replacing the starting colour and alpha
    // set above.
    rayImages.push_back(ray.Obj()->Get<ui::Image>());
  }
  auto halo = glow.Panel("Halo", Color::Rgb(0xffe27a, 0.16f), RoundedSprite(300));
  halo.Free().Anchor(ui::Align::Center).Size(600, 600);
  glowImage = halo.Obj()->Get<ui::Image>();
  glowImage->SetRaycastTarget(false);

  // The box: the picture its own camera draws of the 3D box (see BuildBoxStage).
  auto root = stage.Child("Box");
  // The root takes the scale from ApplyBoxLook, and the picture fills it and so grows with it,
  // leaving the glow and the sparkles at their own size.
  root.Free().Anchor(ui::Align::Center).At(0, BOX_Y).Size(BOX_PICTURE, BOX_PICTURE);
  lootboxRoot = root.Obj();
  auto picture = root.Child("Picture");
  picture.Free().Fill();
  picture.With<ui::RawImage>()->SetRaycastTarget(false);
  // This must be the same name that BuildBoxStage gives its camera, or the page would not show
  // what that camera draws.
  picture.With<FetchRenderTarget>()->renderTargetName = BOX_TARGET;
  BuildBoxStage();

  // Sparkles while the crate waits.
  auto sparks = stage.Child("Sparkles");
  sparks.Free().Anchor(ui::Align::Center).At(0, BOX_Y).Size(700, 700);
  // Six stars stand 60 degrees apart on a circle of radius 330, with sizes running 40, 50, 60 and
  // again. Star 1 sits at 75 degrees, near (85, 319).
  for (int i = 0; i < 6; ++i) {
    auto s = IconLabel(sparks, "Spark" + std::to_string(i), Icon::Star, 40 + 10 * static_cast<float>(i % 3),
                       Color::Rgb(0xffe27a, 0.8f));
    float angle = glm::radians(60.0f * static_cast<float>(i) + 15);
    s.Free().Anchor(ui::Align::Center).At(330 * std::cos(angle), 330 * std::sin(angle)).Size(60, 60);
  }
  boxParticles = sparks.Obj();
  boxParticles->SetActive(false);
  // While the crate waits the music makes way for its jingle.
  auto jingleMix = sparks.Obj()->Add<SnapshotSwitcher>();
  jingleMix->mixerToTransitionToOnEnable = std::string(MixerSnapshots::JINGLE_LOOTBOX);
  jingleMix->delay = 0.25f;

  // The burst of sparks as the lid flies off, shown by the opening's clip events.
  auto burst = stage.Child("Burst");
  burst.Free().Anchor(ui::Align::Center).At(0, BOX_Y).Size(500, 500);
  // Ten stars 36 degrees apart alternate between white at size 34 and yellow at size 42.
  for (int i = 0; i < 10; ++i) {
    auto s = IconLabel(burst, "Spark" + std::to_string(i), Icon::Star, 34 + 8 * static_cast<float>(i % 2),
                       Color::Rgb(i % 2 ? 0xffe27a : 0xffffff, 0.9f));
    float angle = glm::radians(36.0f * static_cast<float>(i));
    s.Free().Anchor(ui::Align::Center).At(230 * std::cos(angle), 230 * std::sin(angle)).Size(50, 50);
  }
  // At its heart a four-pointed glint flickers through its sizes.
  auto glint = burst.Child("Glint");
  glint.Free().Anchor(ui::Align::Center).Size(260, 260);
  auto glintImage = glint.With<ui::Image>();
  glintImage->SetRaycastTarget(false);
  auto twinkle = glint.Obj()->Add<LoopSprites>();
  twinkle->image = glintImage;
  // The sizes climb 0.55, 0.8, 1.0 and come back through 0.7, so the jump from the last picture to
  // the first is small and the loop has no visible seam.
  for (float reach : {0.55f, 0.8f, 1.0f, 0.7f}) twinkle->sprites.push_back(GlintSprite(reach));
  burst.Obj()->SetActive(false);
  // The activator lives on the content and not on the burst, which is inactive at this point and
  // could not wake itself.
  content.Obj()->Add<LootboxParticleActivator>()->activatedObject = burst.Obj();

  // The card.
  auto cardNode = stage.Panel("Card", palette::RAISED, RoundedSprite(44));
  cardNode.Free().Anchor(ui::Align::Center).At(0, CARD_Y).Size(600, 600);
  cardNode.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  cardRoot = cardNode.Obj();
  // The card component holds references only. The nodes below are built by hand and each is stored
  // in it, so a new part of the card needs both steps.
  card = cardNode.With<LootboxCard>();
  auto layout = cardNode.Column("Layout", {.gap = 12, .padding = ui::Padding::All(36), .align = ui::Align::Center,
                                           .stretch = false});
  layout.Free().Fill();
  card->layout = layout.Obj();
  // Glyph and art lie side by side under the plate, so either can be hidden without touching the
  // other.
  auto plate = layout.Panel("Plate", Color::Rgb(0xffffff, 0.1f), RoundedSprite(150));
  plate.Size(280, 280);
  plate.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  card->plate = plate.Obj()->Get<ui::Image>();
  card->icon = IconLabel(plate, "Icon", Icon::Star, 180).Free().Fill();
  card->art = ArtImage(plate, 230);
  card->amount = layout.Literal("Amount", "", Sized(HeadingStyle(), 104, palette::TEXT, HAlign::Center));
  card->name = layout.Literal("Name", "", Sized(BodyStyle(), 46, palette::MUTED, HAlign::Center));
  // The perk hangs on the card and not in its column, so showing or hiding it does not shift the
  // amount and name.
  auto perk = IconLabel(cardNode, "Perk", Icon::Bolt, 64, palette::ACCENT)
                  .Free()
                  .Anchor(ui::Align::TopRight)
                  .At(-30, -30)
                  .Size(80, 80);
  card->perkIndicator = perk->OwnerRef();
  // Also outside the column, pinned to the card's lower edge, so the main content keeps its place
  // when overflow is shown.
  auto overflow = cardNode.Row("Overflow", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  overflow.Free().Anchor(ui::Align::Bottom).At(0, 24).Size(400, 60);
  card->overflowRoot = overflow.Obj();
  auto overflowIcon = IconLabel(overflow, "Icon", Icon::Coin, 48).Size(60, 60);
  card->overflowIcon = overflowIcon;
  // Here the picture is a child of the glyph's object. Switching that object off would hide the
  // picture as well, so only the glyph itself may be blanked.
  card->overflowPicture = ArtImage(overflowIcon, 56);
  card->overflowAmount = overflow.Literal("Amount", "", Sized(HeadingStyle(), 48, palette::TEXT, HAlign::Center));
  cardRoot->SetActive(false);

  // Badges under the card, one place for all six.
  auto badges = stage.Child("Badges");
  badges.Free().Anchor(ui::Align::Center).At(0, BADGE_Y).Size(760, 220);
  // Fills the fields that counting badges have in common and returns the text column, so that a
  // caller can add lines of its own below header and amount. Here too the picture hangs under the
  // glyph's object.
  auto counting = [&](LootboxCountingBadge& b, ui::Node panel) {
    auto row = panel.Row("Row", {.gap = 20, .padding = ui::Padding::All(28), .align = ui::Align::Left});
    row.Free().Fill();
    auto icon = IconLabel(row, "Icon", Icon::Coin, 110).Size(130, 130);
    b.resourceImage = icon;
    b.resourcePicture = ArtImage(icon, 120);
    auto lines = row.Column("Lines", {.gap = 6}).Flex(1);
    b.header = lines.Literal("Header", "", Sized(CaptionStyle(), 40, palette::MUTED, HAlign::Left));
    b.amountLabel = lines.Literal("Amount", "", Sized(HeadingStyle(), 84, palette::TEXT, HAlign::Left));
    return lines;
  };
  // Shared by all the blocks below: each BadgePanel call points it at a new panel, so that call
  // must come before anything is added to `panel`.
  ui::Node panel;
  {
    auto child = badges.Child("Currency");
    child.Free().Fill();
    // The badge component sits on the outer node and its fading group on the panel inside, a split
    // that all six badges follow.
    auto b = child.With<LootboxCurrencyGainBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    counting(*b, panel);
    currencyBadge = b;
  }
  {
    auto child = badges.Child("ImportPart");
    child.Free().Fill();
    auto b = child.With<LootboxImportPartGainBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    auto lines = counting(*b, panel);
    b->tierLabel = lines.Literal("Tier", "", Sized(CaptionStyle(), 36, palette::TEXT, HAlign::Left));
    b->rarityLabel = lines.Literal("Rarity", "", Sized(CaptionStyle(), 36, palette::MUTED, HAlign::Left));
    importPartBadge = b;
  }
  // Extends `counting` with a progress bar. The fill keeps the full size of its track and is cut
  // by its fill amount, so progress is set as a fraction and not as a width.
  auto progress = [&](LootboxProgressBadge& b, ui::Node p) {
    auto lines = counting(b, p);
    auto track = lines.Panel("Slider", palette::SUNKEN, RoundedSprite(14));
    track.Size(460, 28);
    auto fill = track.Panel("Fill", palette::ACCENT, RoundedSprite(14));
    fill.Free().Fill();
    b.slider = fill.Obj()->Get<ui::Image>();
    b.slider->SetType(ui::ImageType::Filled);
    b.slider->SetFill(ui::FillMethod::Horizontal);
    return lines;
  };
  {
    auto child = badges.Child("Blueprints");
    child.Free().Fill();
    auto b = child.With<LootboxCarRankTokenGainBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    auto lines = progress(*b, panel);
    auto stars = panel.Row("Stars", {.gap = 4, .align = ui::Align::Right, .stretch = false});
    stars.Free().Anchor(ui::Align::TopRight).At(-28, -24).Size(300, 52);
    // The container starts empty, with no stars made here.
    b->starContainer = stars.Obj();
    // Both corner texts use this style and the same spot, so at most one of them may be shown at a
    // time. Their offset of 100 from the edge leaves room for the arrow, which sits at 28.
    auto corner = Sized(HeadingStyle(), 40, palette::GOOD, HAlign::Right);
    b->upgradeArrow = IconLabel(panel, "Arrow", Icon::Bolt, 56, palette::GOOD)
                          .Free()
                          .Anchor(ui::Align::BottomRight)
                          .At(-28, 28)
                          .Size(60, 60)
                          .Obj();
    b->levelupText = panel.Text("LevelUp", "LOOTBOX_RANK_UP", corner)
                         .Free()
                         .Anchor(ui::Align::BottomRight)
                         .At(-100, 30)
                         .Size(360, 50)
                         .Obj();
    b->unlockText = panel.Text("Unlock", "LOOTBOX_CAR_UNLOCK", corner)
                        .Free()
                        .Anchor(ui::Align::BottomRight)
                        .At(-100, 30)
                        .Size(360, 50)
                        .Obj();
    b->levelupText->SetActive(false);
    b->unlockText->SetActive(false);
    // Glyph and picture are both listed so that a tint fits whichever one is showing. Both fields
    // are set by `counting`, called through `progress`, so this line must come after it.
    b->coloredImages = {b->resourceImage, b->resourcePicture->Owner().Get<ui::Image>()};
    (void)lines;
    rankTokenBadge = b;
  }
  {
    auto child = badges.Child("Mentor");
    child.Free().Fill();
    auto b = child.With<LootboxMentorGainBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    progress(*b, panel);
    // One label under two names: text written to the description replaces the header, and the
    // other way round.
    b->description = b->header;
    b->levelLabel = panel.Literal("Level", "", Sized(HeadingStyle(), 48, palette::TEXT, HAlign::Center))
                        .Free()
                        .Anchor(ui::Align::TopRight)
                        .At(-30, -24)
                        .Size(80, 60);
    mentorBadge = b;
  }
  {
    auto child = badges.Child("Gear");
    child.Free().Fill();
    auto b = child.With<LootboxGearBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    b->label = panel.Literal("Label", "", Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center)).Free().Fill();
    gearBadge = b;
  }
  {
    auto child = badges.Child("Customization");
    child.Free().Fill();
    auto b = child.With<LootboxCustomizationBadge>();
    b->canvasGroup = BadgePanel(child, "Panel", panel);
    auto lines = panel.Column("Lines", {.gap = 8, .padding = ui::Padding::All(28), .align = ui::Align::Center});
    lines.Free().Fill();
    auto name = lines.Child("Name");
    name.Size(-1, 64);
    b->nameRoot = name.Obj();
    b->customizationTypeText = name.Literal("Text", "", Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center)).Free().Fill();
    // The car the item is for: its picture beside its name.
    auto car = lines.Row("Car", {.gap = 16, .align = ui::Align::Center, .stretch = false});
    car.Size(-1, 84);
    // Picture and name share this root, so hiding it removes the car line as a whole.
    b->carRoot = car.Obj();
    auto carPicture = car.Child("Picture");
    carPicture.Size(180, 84);
    // Not made with ArtImage, because this frame is wide and not square, and its object starts
    // active.
    auto carImage = carPicture.With<ui::Image>();
    carImage->SetPreserveAspect(true);
    carImage->SetRaycastTarget(false);
    b->carImage = carPicture.With<StreamedIcon>();
    b->carNameText = car.Literal("Text", "", Sized(BodyStyle(), 42, palette::MUTED, HAlign::Left)).Size(380, 84);
    customizationBadge = b;
  }

  // The summary grid.
  auto summaryNode = stage.Panel("Summary", palette::PANEL, RoundedSprite(44));
  summaryNode.Free().Anchor(ui::Align::Center).At(0, 60).Size(940, 980);
  summaryNode.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  summary = summaryNode.With<LootboxSummary>();
  auto summaryColumn = summaryNode.Column("Column", {.gap = GAP, .padding = ui::Padding::All(40),
                                                      .align = ui::Align::Top, .stretch = false});
  summaryColumn.Free().Fill();
  summaryColumn.Text("Title", "LOOTBOX_SUMMARY", Sized(HeadingStyle(), 64, palette::TEXT, HAlign::Center));
  // The column is 940 - 2 * 40 = 860 wide, and three cells with two gaps need 3 * 270 + 2 * 24 =
  // 858, so cell size, gap and padding have to be changed together.
  auto grid = summaryColumn.Grid("Items", {.cell = {270, 300}, .gap = {24, 24}, .columns = 3,
                                           .align = ui::Align::Top});
  grid.Size(860, 800);
  summary->container = grid.Obj();
  summary->panel = summaryNode.Obj();
  summary->grid = grid.Obj();
  // Stored now and run later, once for each tile, so it captures nothing from Build. Tiles go
  // through the same LootboxCard::Fill that takes a reward with its art, icon, amount and name.
  summary->itemPrototype = [](ui::Node parent, const LootboxRewardVisual& r) {
    auto tile = parent.Panel("Item", palette::RAISED, RoundedSprite(28));
    // Tiles come into being after the sweep at the end of Build, which cannot reach them, so the
    // touch target is switched off here.
    tile.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    auto column = tile.Column("Column", {.gap = 4, .padding = ui::Padding::All(16), .align = ui::Align::Center,
                                         .stretch = false});
    column.Free().Fill();
    auto picture = column.Child("Picture");
    picture.Size(140, 140);
    auto icon = IconLabel(picture, "Icon", Icon::Star, 120).Free().Fill();
    auto art = ArtImage(picture, 140);
    auto amount = column.Literal("Amount", "", Sized(HeadingStyle(), 52, palette::TEXT, HAlign::Center));
    auto name = column.Literal("Name", "", Sized(CaptionStyle(), 30, palette::MUTED, HAlign::Center));
    LootboxCard::Fill(r, art, icon, amount, name);
  };
  summaryNode.Obj()->SetActive(false);

  // Title, tier and the name of the current card's kind.
  auto top = content.Column("Top", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  // Stretched across the content's upper edge with its pivot at the top, so TOP_Y places its upper
  // edge. SetBoxCanvas starts from the same constant.
  top.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, TOP_Y).Size(-1, 240);
  lootBoxTitle = top.Literal("Title", "", Sized(HeadingStyle(), 84, palette::TEXT, HAlign::Center));
  lootBoxTier = top.Literal("Tier", "", Sized(HeadingStyle(), 48, palette::ACCENT, HAlign::Center));
  rewardNameText = top.Literal("RewardName", "", Sized(BodyStyle(), 44, palette::MUTED, HAlign::Center));

  // Cards to come: one counter under the crate, one under a card run.
  auto counter = [&](const char* name, float y, Ref<ui::Text>& text) {
    auto badge = content.Panel(name, palette::ACCENT, RoundedSprite(44));
    badge.Free().Anchor(ui::Align::Bottom).At(0, y).Size(150, 80);
    badge.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    text = badge.Literal("Count", "", Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center)).Free().Fill();
    badge.Obj()->SetActive(false);
    return badge.Obj();
  };
  // Under the badge: with a box the stage sits higher, so its counter does too.
  leftBox = counter("LeftBox", 400, leftText);
  leftNoBox = counter("LeftNoBox", 240, leftTextNoBox);

  // Hold to skip: a ring that fills.
  auto skip = content.Row("Skip", {.gap = 20, .align = ui::Align::Center, .stretch = false});
  // At 130 and 90 high, the row stays below the lower of the two counters, which sits at 240.
  skip.Free().Anchor(ui::Align::Bottom).At(0, 130).Size(640, 90);
  auto ring = skip.Panel("Ring", palette::SUNKEN, RoundedSprite(36));
  ring.Size(72, 72);
  auto fill = ring.Panel("Fill", palette::ACCENT, RoundedSprite(36));
  fill.Free().Fill();
  skipImage = fill.Obj()->Get<ui::Image>();
  skipImage->SetType(ui::ImageType::Filled);
  skipImage->SetFill(ui::FillMethod::Radial);
  // The ring starts empty, with the sunken disc showing where it will fill.
  skipImage->SetFillAmount(0);
  for (auto* part : {ring.Obj().Get(), fill.Obj().Get()}) part->Get<ui::Image>()->SetRaycastTarget(false);
  skip.Text("Hint", "LOOTBOX_HOLD_TO_SKIP", Sized(CaptionStyle(), 40, palette::MUTED, HAlign::Left));
  skipRoot = skip.Obj();
  // The sweep below sees only graphics that exist by then, so anything new on the page has to be
  // built above it or it could swallow taps.
  skipRoot->SetActive(false);

  // The whole page is the tap target: nothing drawn over the background takes a touch.
  for (auto& part : content.Obj()->Children())
    if (part != bg.Obj())
      for (auto& graphic : part->GetAllInChildren<ui::Graphic>(true)) graphic->SetRaycastTarget(false);

  jingle = content.Add<Jingle>("Jingle", Jingle::Setup{AudioEnum::LootboxDrop, AudioEnum::LootboxLoop, "UI",
                                                       "JingleLootbox"});
}

// Sets absolute positions and not offsets from the current ones, so repeated calls with the same
// value change nothing. The two counters are not switched here.
void LootBoxPage::SetBoxCanvas(bool hasBox) {
  if (lootboxRoot) lootboxRoot->SetActive(hasBox);
  // The card's kind above it moves down with the stage.
  if (auto stage = Owner().Find("Content/Stage")) ui::Node(stage).At(0, hasBox ? 0 : NO_BOX_SHIFT);
  // Title and stage take the same shift, which keeps the distance between the title and the card
  // unchanged.
  if (auto top = Owner().Find("Content/Top")) ui::Node(top).At(0, TOP_Y + (hasBox ? 0 : NO_BOX_SHIFT));
  if (glowTransform) glowTransform->SetActive(hasBox);
}

// Creates the scene as a root object, not under the page, so hiding or destroying the page's nodes
// leaves it alone. `boxStage` is the handle to switch it with.
void LootBoxPage::BuildBoxStage() {
  auto place = Object::Create("LootboxStage");
  place->SetPosition(BOX_STAGE_PLACE);
  // The turntable and the camera are siblings, so turning the table spins the box in front of a
  // fixed view.
  boxTurntable = Object::Create("Turntable", place);
  auto eye = Object::Create("Camera", place);
  // A little above the box and in front of it, looking down at its lid.
  eye->SetLocalPosition({0, 1.55f, -2.6f});
  // Looking down 22 degrees from 2.6 away, the line of sight drops about 1.05 and crosses the
  // turntable's axis roughly 0.5 above its base. With a field of view of 32 degrees about 1.6
  // units fit into the height there, so a bigger box needs the camera moved.
  eye->SetLocalEulerAngles({22, 0, 0});
  auto camera = eye->Add<Camera>();
  camera->fieldOfView = 32;
  camera->nearClip = 0.3f;
  camera->farClip = 12;
  camera->clear = CameraClear::Color;
  camera->backgroundColor = Color::Clear();  // the glow behind shows through
  int layer = Layers::NameToLayer(BOX_LAYER);
  // A name without a layer gives a negative index, which cannot be turned into a bit. The camera
  // then keeps its default mask.
  if (layer >= 0) camera->cullingMask = Layers::Bit(layer);
  eye->Add<CameraRenderTarget>()->renderTargetName = BOX_TARGET;
  // Switched off once complete, so the camera draws nothing until the stage is activated.
  place->SetActive(false);
  boxStage = place;
}

// Without a visual only the scale goes back to 1, while colours and model stay as the last look
// left them.
void LootBoxPage::ApplyBoxLook(const LootboxVisualDefinition* visual) {
  if (!visual) {
    if (lootboxRoot) lootboxRoot->SetLocalScale({1, 1, 1});
    return;
  }
  // Only the hue comes from the look. The alpha is fixed here, at 0.2 for the halo and 0.13 for
  // the rays, so a strong glow colour cannot cover the page.
  if (glowImage) glowImage->SetColor(visual->glowColor.WithAlpha(0.2f));
  for (auto& ray : rayImages)
    if (ray) ray->SetColor(visual->glowColor.WithAlpha(0.13f));
  // The page takes the look's background; a look without one a hint of its glow.
  Color background = visual->bgColor.a > 0 ? visual->bgColor : Lerp(theme::palette::BACKGROUND, visual->glowColor, 0.07f);
  // Alpha 0 in the look's background counts as unset. The fallback moves 7 percent of the way to
  // the glow: a channel at 0.2 with a glow of 1 becomes 0.256.
  if (bgImage) bgImage->SetColor(background);
  if (lootboxRoot) lootboxRoot->SetLocalScale({visual->sizeModifier, visual->sizeModifier, visual->sizeModifier});
  // An earlier load is stopped first, or a slow one could finish late and put the previous box
  // back.
  boxRoutine.Stop();
  boxRoutine = StartTask(task_LoadBox(visual->boxModel, visual->diffuseTexture));
}

}  // namespace dravik
