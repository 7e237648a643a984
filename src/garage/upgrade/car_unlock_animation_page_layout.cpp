/*
 * Builds the reveal's animation and its nodes. MakeController addresses nodes by path, such as
 * "Content/Info", so the names given in Build must match those paths or the tracks find nothing to
 * move. Build sets up a stage with its own camera, shows that camera's render target as a picture
 * in the page, and puts the words and buttons over it. The order in which the children are made
 * matters, as later ones lie on top: the skip area covers the picture, and Continue comes after
 * the skip area. A shape switch places the same nodes for tall and wide screens.
 */
#include "engine/animation/animation_clip.h"
#include "engine/ui/theme.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/two_panes.h"
#include "garage/upgrade/car_unlock_animation_page.h"

namespace dravik {
namespace {
constexpr float INFO_WIDTH = 900;
}  // namespace

std::shared_ptr<const AnimatorController> CarUnlockAnimationPage::MakeController() {
  // The car comes forward out of the dark, the name slams in, then the numbers; the last part (after
  // the normal-speed event) plays at its own pace even when skipped.
  auto idle = std::make_shared<AnimationClip>("Idle", 0.01f);
  // Idle hides the words, the numbers and the hint and holds the picture at 0.6, the scale at
  // which the intro begins, so nothing jumps when the intro takes over.
  idle.get()->Active("Content/Info", {{0, false}})
      .Active("Content/Power", {{0, false}})
      .Active("Content/SkipHint", {{0, false}})
      .Scale("Content/Picture", {0.6f, 0.6f, 1}, {0.6f, 0.6f, 1}, 0, 0.01f);
  auto intro = std::make_shared<AnimationClip>(ANIM_INTRO, INTRO_SECONDS);
  // The name appears at 0.9 seconds at 1.35 times its size, dips to 0.96 at 1.15 and rests at 1
  // from 1.3. The numbers follow at 1.7, growing from 0.7 past 1.05 to 1. The X and Y curves must
  // stay equal, or the text would be distorted.
  intro->Scale("Content/Picture", {0.6f, 0.6f, 1}, {1, 1, 1}, 0, 1.2f)
      .Active("Content/SkipHint", {{0, true}, {NORMAL_SPEED_AT, false}})
      .Active("Content/Info", {{0, false}, {0.9f, true}})
      .Track("Content/Info", Channel::ScaleX, Curve({{0.9f, 1.35f}, {1.15f, 0.96f}, {1.3f, 1}}))
      .Track("Content/Info", Channel::ScaleY, Curve({{0.9f, 1.35f}, {1.15f, 0.96f}, {1.3f, 1}}))
      .Active("Content/Power", {{0, false}, {1.7f, true}})
      .Track("Content/Power", Channel::ScaleX, Curve({{1.7f, 0.7f}, {1.9f, 1.05f}, {2.0f, 1}}))
      .Track("Content/Power", Channel::ScaleY, Curve({{1.7f, 0.7f}, {1.9f, 1.05f}, {2.0f, 1}}))
      .AddEvent(0.1f, EVENT_CAM_BG_COLOR)
      .AddEvent(NORMAL_SPEED_AT, EVENT_NORMAL_SPEED)
      .AddEvent(INTRO_SECONDS, EVENT_FINISHED);
  auto c = std::make_shared<AnimatorController>();
  c->State("Idle", idle);
  // The state's name has to be the one the page passes to Play.
  c->State(ANIM_INTRO, intro);
  return c;
}

void CarUnlockAnimationPage::Build(ui::Node content) {
  using namespace theme;
  // The same black as the stage camera's background, so the edges of the picture do not show.
  content.Panel("Background", Color(0, 0, 0, 1)).Fill();

  auto stage = MakeDisplayStage({.name = "CarUnlockStage", .place = STAGE_PLACE, .layer = LAYER,
                                 .target = RENDER_TARGET, .eyeAngles = {12, 0, 0}, .fieldOfView = 30,
                                 .background = Color(0, 0, 0, 1), .podium = true, .subject = {5.6f, 2.8f},
                                 .subjectCentre = {0, 0.7f, 0}});
  // Its front three-quarters towards the camera.
  stage.podium->SetLocalEulerAngles({0, 215, 0});
  stageRoot = stage.root;
  cam = stage.camera;
  carRoot = stage.podium;
  // The car and the turning control share the podium, so turning the podium turns the car with it.
  racer = carRoot->Add<DisplayRacer>();
  // The car gets the stage's layer, so that it is drawn together with the podium.
  racer->layer = LAYER;
  inputController = stage.podium->Add<PodiumInputController>();
  // Picture and camera are joined by the target's name alone; both must use the same constant.
  auto picture = StagePicture(content, "Picture", RENDER_TARGET);

  // Anywhere on the picture speeds the intro up; the same touches turn the car once it is done.
  auto skip = content.Panel("Skip", Color::Clear());
  skip.Fill();
  auto skipButton = skip.With<ui::Button>();
  // Without this the button's state colours would tint the clear panel that lies over the whole
  // picture.
  skipButton->useColors = false;
  *skipButton->onClick += Bind(&CarUnlockAnimationPage::OnClick_Skip);
  inputController->inputArea = skip.GetRect();

  auto info = content.Column("Info", {.gap = 10, .padding = ui::Padding::All(32), .align = ui::Align::Top,
                                      .stretch = false});
  info.Size(INFO_WIDTH, 400);
  auto splatter = info.Panel("Splatter", Color(0, 0, 0, 1), RoundedSprite(60));
  // Taken out of the column so that it uses no slot, and made first so that the badge and the
  // names lie over it.
  splatter.Free().Fill();
  splatterImage = splatter.Obj()->Get<ui::Image>();
  // The words lie over the skip area, so their images let touches through to it.
  splatterImage->SetRaycastTarget(false);
  auto badge = info.Panel("RarityBadge", palette::ACCENT, RoundedSprite(30));
  badge.Size(340, 60);
  rarityBadge = badge.Obj()->Get<ui::Image>();
  rarityBadge->SetRaycastTarget(false);
  // The badge is a tinted frame: the rarity's word sits on a dark inlay.
  auto inlay = badge.Panel("Inlay", palette::SUNKEN, RoundedSprite(26));
  // Five in from each side, the inlay is 330 by 50 inside the 340 by 60 badge, which leaves a
  // coloured rim of 5.
  inlay.Free().Fill(5);
  inlay.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  textRarity = inlay.Literal("Rarity", "", Sized(ButtonStyle(), 36, palette::TEXT, HAlign::Center)).Free().Fill();
  auto nameStyle = HeadingStyle();
  nameStyle.size = 96;
  nameStyle.align = HAlign::Center;
  // The column's padding of 32 on both sides leaves 900 - 64 = 836 for the name.
  textCarName = info.Literal("CarName", "", nameStyle).Size(INFO_WIDTH - 64, 120);
  auto makerStyle = BodyStyle();
  makerStyle.align = HAlign::Center;
  makerStyle.color = palette::MUTED;
  textCarManufacturer = info.Literal("Manufacturer", "", makerStyle);

  auto power = content.Row("Power", {.gap = 18, .align = ui::Align::Center, .stretch = false});
  power.Size(INFO_WIDTH, 110);
  auto tier = power.Panel("Tier", palette::RAISED, RoundedSprite(44));
  tier.Size(96, 96);
  textTier = tier.Literal("Text", "", Sized(HeadingStyle(), 56, palette::TEXT, HAlign::Center)).Free().Fill();
  IconLabel(power, "PowerIcon", Icon::Bolt, 64, palette::ACCENT).Size(72, 72);
  textPower = power.Literal("PowerMin", "", Sized(HeadingStyle(), 80, palette::TEXT, HAlign::Right));
  textPowerMax = power.Literal("PowerMax", "", Sized(BodyStyle(), 44, palette::MUTED, HAlign::Left));

  auto hint = content.Text("SkipHint", "CAR_UNLOCK_TAP_TO_SKIP", Sized(CaptionStyle(), 40, palette::MUTED, HAlign::Center));
  hint.Size(INFO_WIDTH, 60);
  hint->SetRaycastTarget(false);

  // No clip touches this button, so it can be pressed during loading and during the intro as well.
  auto next = PrimaryButton(content, "Continue", "GENERAL_CONTINUE", Bind(&CarUnlockAnimationPage::OnClick_Continue))
                  .Size(560, BUTTON_HEIGHT);

  // Tall: the words over the car, the button under it. Wide: the words and the button on the left,
  // the car on the right.
  content.With<ShapeSwitch>()->place = [picture, info, power, hint, next](bool wide) {
    // The numbers start 420 below the margin and are 110 high, so they end at 530; 540 leaves 10
    // before the car. Changing either height means changing this sum.
    constexpr float TOP_BLOCK = MARGIN + 540;
    // The button stands 120 above the bottom edge; its height and a gap of 40 are added before the
    // picture begins.
    constexpr float BOTTOM_BLOCK = 120 + BUTTON_HEIGHT + 40;
    if (wide) {
      picture.Anchor({0.42f, 0}, {1, 1});
      picture.GetRect()->SetOffsets({0, 0}, {0, 0});
      // The pivot is at the middle, so half the width is added to make the 900 wide blocks start
      // exactly at the margin.
      for (auto [node, y] : {std::pair{info, -MARGIN}, std::pair{power, -MARGIN - 420}})
        node.Anchor({0, 1}, {0, 1}).Pivot(0.5f, 1).At(MARGIN + INFO_WIDTH / 2, y);
      hint.Anchor({0, 0}, {0, 0}).Pivot(0.5f, 0).At(MARGIN + INFO_WIDTH / 2, 300);
      next.Anchor({0, 0}, {0, 0}).Pivot(0.5f, 0).At(MARGIN + INFO_WIDTH / 2, 120);
    } else {
      picture.Anchor({0, 0}, {1, 1});
      // The lower offset lifts the picture clear of the button, and the negative upper one keeps
      // it below the words.
      picture.GetRect()->SetOffsets({0, BOTTOM_BLOCK}, {0, -TOP_BLOCK});
      for (auto [node, y] : {std::pair{info, -MARGIN}, std::pair{power, -MARGIN - 420}})
        node.Anchor(ui::Align::Top).At(0, y);
      hint.Anchor(ui::Align::Bottom).At(0, 300);
      next.Anchor(ui::Align::Bottom).At(0, 120);
    }
  };

  jingle = content.Add<Jingle>("Jingle", Jingle::Setup{AudioEnum::CarUnveilIntro, AudioEnum::CarUnveilLoop, "UI",
                                                      "JingleReveal"});
  animator = Owner().Add<Animator>();
  // The intro keeps running when game time is slowed or stopped, in step with the real-time delay
  // the page waits before it.
  animator->SetUnscaledTime(true);
  animator->SetController(MakeController());
}

}  // namespace dravik
