/*
 * Builds the page's widgets, its 3D stage and the animator that switches between the steps. Build
 * places the stage picture in one pane and three overlapping steps in the other, and stores the
 * references that the page's logic works with later. Skin tones and set buttons are not made here:
 * Build leaves their parents and the functions that make them, and the page fills them in once the
 * static data is loaded. The clips from MakeController find the steps by object path, so the names
 * given in Build and the paths in the clips must agree.
 */
#include "engine/animation/animation_clip.h"
#include "engine/ui/theme.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/two_panes.h"
#include "garage/driver/character_select_page.h"
#include "visuals/driver/driver_animations.h"

namespace dravik {
namespace {

// The clips reach the steps through this path, so renaming "Panes", "Controls" or a step in Build
// means changing it here or in MakeController too.
constexpr const char* STEPS = "Content/Panes/Controls/";
constexpr float SWATCH = 110;

// One clothing set: its icon over its name, ringed while chosen.
Ref<ClothingSetButton> SetButton(ui::Node parent) {
  using namespace theme;
  auto card = parent.Panel("Set", palette::RAISED, RoundedSprite(RADIUS));
  card.Size(300, 250);
  auto set = card.With<ClothingSetButton>();
  auto ring = card.Panel("Ring", palette::ACCENT, RoundedSprite(RADIUS));
  ring.Free().Fill();
  // Ring, face, icon and name let the pointer through, so that a press reaches the card, which
  // carries the button.
  ring.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto face = ring.Panel("Face", palette::RAISED, RoundedSprite(RADIUS - 6));
  // Inset by 6 with a corner radius smaller by 6, the face leaves a ring of even width, round the
  // corners as well.
  face.Free().Fill(6);
  face.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto column = card.Column("Column", {.gap = 8, .padding = ui::Padding::All(16), .align = ui::Align::Center,
                                       .stretch = false});
  column.Free().Fill();
  auto icon = column.Child("Icon");
  icon.Size(150, 150);
  set->imageSetIcon = icon.With<ui::RawImage>();
  set->imageSetIcon->SetRaycastTarget(false);
  set->textSetName = column.Literal("Name", "", Sized(BodyStyle(), 34, palette::TEXT, HAlign::Center)).Size(268, 50);
  set->textSetName->SetRaycastTarget(false);
  // The toggle only keeps the group's choice and shows the ring; the card's button picks.
  set->toggle = ring.With<ui::Toggle>();
  set->toggle->graphic = ring.Obj()->Get<ui::Image>();
  set->toggle->SetInteractable(false);
  set->toggle->useColors = false;
  // A press goes to ClothingSetButton::OnClick, which reports the set and then switches the toggle
  // on from code.
  auto button = card.With<ui::Button>();
  button->useColors = false;
  *button->onClick += set->Bind([s = set.Get()] { s->OnClick(); });
  return set;
}

ui::Node Step(ui::Node controls, std::string name) {
  auto step = controls.Column(std::move(name), {.gap = theme::GAP, .padding = ui::Padding::All(theme::MARGIN),
                                                .align = ui::Align::Center, .stretch = false});
  // Taken out of the column's flow and stretched, the three steps share one area; the animator
  // keeps one of them active.
  step.Free().Fill();
  return step;
}

ui::Node ButtonRow(ui::Node step) {
  return step.Row("Buttons", {.gap = theme::GAP, .align = ui::Align::Center, .stretch = false});
}

}  // namespace

std::shared_ptr<const AnimatorController> CharacterSelectPage::MakeController() {
  // A clip sets all three steps and not just its own, so the result does not depend on the state
  // it was entered from. "Clothing", for example, sets Gender off, Clothing on and Name off.
  auto pose = [](const char* name, bool gender, bool clothing, bool nameStep) {
    auto clip = std::make_shared<AnimationClip>(name, 0.2f);
    clip->Active(std::string(STEPS) + "Gender", {{0, gender}})
        .Active(std::string(STEPS) + "Clothing", {{0, clothing}})
        .Active(std::string(STEPS) + "Name", {{0, nameStep}});
    return clip;
  };
  auto c = std::make_shared<AnimatorController>();
  c->Trigger(ANIM_MALE).Trigger(ANIM_FEMALE).Trigger(ANIM_NAME_INPUT).Trigger(ANIM_BACK);
  c->State("Gender", pose("Gender", true, false, false));
  c->State("Clothing", pose("Clothing", false, true, false));
  c->State("Name", pose("Name", false, false, true));
  // Both genders lead to the same state. Which driver was picked is kept in selectedCharacter, not
  // in the animator.
  c->Transition("Gender", "Clothing").When(ANIM_MALE);
  c->Transition("Gender", "Clothing").When(ANIM_FEMALE);
  c->Transition("Clothing", "Name").When(ANIM_NAME_INPUT);
  // One trigger serves both back buttons, since the state it is fired in decides the target: Name
  // goes to Clothing, and Clothing goes to Gender.
  c->Transition("Clothing", "Gender").When(ANIM_BACK);
  c->Transition("Name", "Clothing").When(ANIM_BACK);
  return c;
}

void CharacterSelectPage::Build(ui::Node content) {
  using namespace theme;
  content.Panel("Background", palette::BACKGROUND).Fill();
  auto panes = content.Child("Panes");
  panes.Fill();
  auto stagePane = panes.Child("Stage");
  auto controls = panes.Child("Controls");
  auto split = panes.With<TwoPanes>();
  split->first = stagePane.GetRect();
  split->second = controls.GetRect();

  // Both drivers on a podium, facing the camera.
  auto stage = MakeDisplayStage({.name = "CharacterSelectStage", .place = STAGE_PLACE, .layer = LAYER,
                                 .target = RENDER_TARGET, .eyeAngles = {2, 0, 0}, .fieldOfView = 30,
                                 .background = palette::BACKGROUND, .podium = true, .subject = {2.8f, 2.5f},
                                 .subjectCentre = {0, 1.05f, 0}, .lights = true});
  // The drivers are created under this root, so switching it off in OnHide takes them off the
  // stage together.
  stageRoot = stage.root;
  for (auto [settings, side] : {std::pair{&male, -0.62f}, std::pair{&female, 0.62f}}) {
    settings->root = Object::Create(side < 0 ? "Male" : "Female", stage.root);
    // The same 0.62 as DRIVER_SPACING, or the drivers would shift when ShowDrivers first runs.
    // ShowDrivers changes x alone, so the height set here stays.
    settings->root->SetLocalPosition({side, STANDING_HIP_HEIGHT, 0});
    // The male ends up at 186.2 degrees and the female at 173.8, each turned 6.2 degrees from
    // straight, in opposite directions.
    settings->root->SetLocalEulerAngles({0, 180 - side * 10, 0});
  }
  StagePicture(stagePane, "Picture", RENDER_TARGET).Fill();
  for (auto [settings, x] : {std::pair{&male, -0.22f}, std::pair{&female, 0.22f}}) {
    auto loader = LoadingSpinner(stagePane, std::string(x < 0 ? "MaleLoader" : "FemaleLoader"));
    // Puts the spinners 237.6 to the left and right of the pane's centre.
    loader.Anchor(ui::Align::Center).At(x * 1080, 0);
    settings->loader = loader.Obj();
    settings->loader->SetActive(false);
  }
  stagePane.Text("Title", "CHAR_SELECT_TITLE", Sized(HeadingStyle(), 68, palette::TEXT, HAlign::Center))
      .Anchor(ui::Align::Top)
      .At(0, -MARGIN)
      .Size(900, 100);

  auto gender = Step(controls, "Gender");
  Body(gender, "Hint", "CHAR_SELECT_GENDER_HINT")->SetAlign(HAlign::Center);
  auto genders = ButtonRow(gender);
  PrimaryButton(genders, "Male", "CHAR_SELECT_MALE", Bind(&CharacterSelectPage::OnClick_SelectMale)).Size(380, BUTTON_HEIGHT);
  PrimaryButton(genders, "Female", "CHAR_SELECT_FEMALE", Bind(&CharacterSelectPage::OnClick_SelectFemale))
      .Size(380, BUTTON_HEIGHT);

  auto clothing = Step(controls, "Clothing");
  Caption(clothing, "SkinCaption", "CHAR_SELECT_SKIN");
  auto swatches = clothing.Row("SkinTones", {.gap = 20, .align = ui::Align::Center, .stretch = false});
  skinToneWidget = swatches.With<SkinToneWidget>();
  skinToneWidget->itemParent = swatches.Obj();
  skinToneWidget->makeWidgetItem = [](ui::Node parent) { return IdentityWidgetItem::MakeRound(parent, SWATCH); };
  Caption(clothing, "SetCaption", "CHAR_SELECT_OUTFIT");
  auto sets = clothing.Row("Sets", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  clothingSetToggleGroup = sets.With<ui::ToggleGroup>();
  setButtonParent = sets.Obj();
  // Kept as a function because the number of sets is unknown until the static data is there;
  // CreateClothingSetButtons calls it once per set.
  makeSetButton = SetButton;
  auto clothingButtons = ButtonRow(clothing);
  QuietButton(clothingButtons, "ClothingBack", "GENERAL_BACK", Bind(&CharacterSelectPage::OnClick_ClothingBackButton))
      .Size(300, BUTTON_HEIGHT);
  PrimaryButton(clothingButtons, "ClothingNext", "GENERAL_CONTINUE", Bind(&CharacterSelectPage::OnClick_ClothingSelected))
      .Size(460, BUTTON_HEIGHT);

  auto name = Step(controls, "Name");
  Body(name, "Hint", "CHAR_SELECT_NAME_HINT")->SetAlign(HAlign::Center);
  input = TextField(name, "NameInput", "CHAR_SELECT_NAME_PLACEHOLDER").Size(780, BUTTON_HEIGHT);
  input->characterLimit = NAME_LIMIT;
  auto nameButtons = ButtonRow(name);
  QuietButton(nameButtons, "NameBack", "GENERAL_BACK", Bind(&CharacterSelectPage::OnClick_NameInputBackButton))
      .Size(300, BUTTON_HEIGHT);
  PrimaryButton(nameButtons, "NameOk", "GENERAL_OK", Bind(&CharacterSelectPage::OnClick_NameOkClicked))
      .Size(460, BUTTON_HEIGHT);

  // Black until both drivers stand, then a one-second fade.
  auto intro = content.Panel("IntroDimmer", Color(0, 0, 0, 1));
  intro.Fill();
  // The image is kept rather than its object, because SetIntroAlpha needs it for the colour and
  // reaches the object through it.
  introDimmer = intro.Obj()->Get<ui::Image>();

  // Blocks the page while the driver is sent.
  auto blocker = content.Panel("Dimmer", palette::DIMMER);
  blocker.Fill();
  LoadingSpinner(blocker, "Spinner", 40);
  dimmer = blocker.Obj();
  // Must start inactive: Sending() reads this state, and an active dimmer would make the name's
  // confirmation do nothing.
  dimmer->SetActive(false);

  animator = Owner().Add<Animator>();
  // Set last, when the steps that the clips switch have been created.
  animator->SetController(MakeController());
}

}  // namespace dravik
