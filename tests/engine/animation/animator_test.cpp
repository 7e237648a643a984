/*
 * Steps a small world frame by frame and checks what an Animator does to the objects below it. The
 * fixture builds a page with a panel and a badge, two clips, and a controller whose states and
 * transitions most tests share. Parameters set by a test are read at the next update, which may
 * change state, pose the objects and report events to both onEvent and receivers on the animator's
 * object. Tweens are tested beside it because they drive the same named properties. Expected
 * values follow from the clips' linear curves and the time stepped.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

// A stand-in for a UI component with one animated float.
class Fader : public Component {
 public:
  float alpha = 1;
};

// Sits on the same object as the animator and writes events and state ends into one list, so that
// tests can check their order against each other.
class Listener : public Component, public AnimationEventReceiver {
 public:
  void OnAnimationEvent(std::string_view name) override { heard.emplace_back(name); }
  void OnAnimationEnd(std::string_view state) override { heard.push_back("end:" + std::string(state)); }
  std::vector<std::string> heard;
};

class Animation : public testing::WorldTest {
 protected:
  Animation() {
    // Clips name a component and its property as strings, so the getter and setter must be
    // registered under those names for the alpha track and the Fade tween to reach Fader.
    AnimatedProperties::Register<Fader>(
        "Fader", "alpha", [](const Fader& f) { return f.alpha; }, [](Fader& f, float v) { f.alpha = v; });
    // Clip paths start below the animator's object: with the animator on Page, the badge is
    // "Panel/Badge" and Page itself is not named.
    root = Object::Create("Page");
    panel = Object::Create("Panel", root);
    badge = Object::Create("Badge", panel);
    badge->SetActive(false);
    fader = panel->Add<Fader>();
    listener = root->Add<Listener>();

    // The curves are linear over one second, so a value can be read off the time: at 0.25 the
    // panel is at y = -75, and at 0.5 it is at -50 with alpha 0.5 and the badge just switched on.
    appear = std::make_shared<AnimationClip>("Appear", 1.0f);
    appear->Position("Panel", {0, -100, 0}, {0, 0, 0}, 0, 1)
        .Property("Panel", "Fader", "alpha", Curve::Linear(0, 0, 1, 1))
        .Active("Panel/Badge", {{0, false}, {0.5f, true}})
        .AddEvent(0.5f, "Half")
        .AddEvent(1.0f, "AppearFinished");
    idle = std::make_shared<AnimationClip>("Idle", 0.5f);
    idle->Scale("Panel", Vec3(1), Vec3(2), 0, 0.5f).AddEvent(0.25f, "Beat");

    controller = std::make_shared<AnimatorController>();
    controller->Trigger("Show").Trigger("Hide").Bool("Locked").Int("Step").Bool("InSkippableTransition");
    // Hidden is where a new or rebound animator starts. It has no clip, so it leaves the objects
    // as they were built.
    controller->State("Hidden");
    controller->State("Appear", appear)
        .WriteOnEnter("InSkippableTransition", true)
        .WriteOnExit("InSkippableTransition", false);
    controller->State("Idle", idle).Loop();
    controller->State("Far");
    controller->Transition("Hidden", "Appear").When("Show").WhenNot("Locked");
    // Needs no parameter: Appear leads on to Idle once its clip has run through one full pass.
    controller->Transition("Appear", "Idle").ExitTime(1);
    controller->Transition("Idle", "Far").When("Step", Compare::Greater, 2);
    // Applies whatever the current state is, so Hide works from Appear and Idle without a
    // transition of its own in each.
    controller->FromAny("Hidden").When("Hide");
  }

  // Every call adds another Animator to the same root, so a test that calls it in a loop has to
  // destroy the previous one.
  Ref<Animator> Make() {
    auto a = root->Add<Animator>(controller);
    a->onEvent += [this](std::string_view e) { events.emplace_back(e); };
    return a;
  }

  Ref<Object> root, panel, badge;
  Ref<Fader> fader;
  Ref<Listener> listener;
  std::shared_ptr<AnimationClip> appear, idle;
  std::shared_ptr<AnimatorController> controller;
  std::vector<std::string> events;
};

TEST_F(Animation, TransitionTable) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> act;
    const char* expect;
  };
  std::vector<Case> cases = {
      {"nothing set stays", [](Animator&) {}, "Hidden"},
      {"trigger moves", [](Animator& a) { a.SetTrigger("Show"); }, "Appear"},
      {"bool blocks",
       [](Animator& a) {
         a.SetBool("Locked", true);
         a.SetTrigger("Show");
       },
       "Hidden"},
      {"reset trigger",
       [](Animator& a) {
         a.SetTrigger("Show");
         a.ResetTrigger("Show");
       },
       "Hidden"},
      {"int below",
       [](Animator& a) {
         // Play enters Idle directly, without going through Appear. The transition asks for more
         // than 2, so a Step of exactly 2 stays and 3 leaves.
         a.Play("Idle");
         a.SetInteger("Step", 2);
       },
       "Idle"},
      {"int above",
       [](Animator& a) {
         a.Play("Idle");
         a.SetInteger("Step", 3);
       },
       "Far"},
      {"any state",
       [](Animator& a) {
         a.Play("Idle");
         a.SetTrigger("Hide");
       },
       "Hidden"},
  };
  for (auto& c : cases) {
    auto a = Make();
    c.act(*a);
    // Three frames are enough for a transition to happen but far short of Appear's one second, so
    // its exit to Idle cannot hide the result.
    Step(3);
    EXPECT_EQ(a->CurrentStateName(), c.expect) << c.name;
    // The old animator is destroyed and a frame run before the next case, because both would pose
    // the same panel.
    Object::Destroy(a);
    Step();
  }
}

TEST_F(Animation, TriggerIsConsumedOnceAndTakesEffectAtTheNextUpdate) {
  auto a = Make();
  Step();
  a->SetTrigger("Show");
  // SetTrigger only raises a flag; the state changes in the update that follows.
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Appear");
  // GetBool reads triggers too, and shows here that taking the transition lowered the flag.
  EXPECT_FALSE(a->GetBool("Show"));
  a->SetTrigger("Hide");
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  Step(5);
  EXPECT_EQ(a->CurrentStateName(), "Hidden");  // Show was used up and is not seen again
}

TEST_F(Animation, ClipsDriveTransformsFlagsAndPropertiesAndExitTimeLeadsOn) {
  auto a = Make();
  a->SetTrigger("Show");
  Step();  // enters Appear at its start
  // The frame that enters a state shows the clip at time 0 and does not advance it, so the values
  // are exactly the first keys.
  EXPECT_FLOAT_EQ(panel->LocalPosition().y, -100);
  EXPECT_FLOAT_EQ(fader->alpha, 0);
  EXPECT_FALSE(badge->ActiveSelf());
  EXPECT_TRUE(a->GetBool("InSkippableTransition"));  // written by the state, read by code
  Step(30, 1.0 / 60);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3);
  EXPECT_NEAR(panel->LocalPosition().y, -50, 0.5f);
  EXPECT_NEAR(fader->alpha, 0.5f, 1e-2);
  EXPECT_TRUE(badge->ActiveSelf());
  // Another 30 frames bring the clip to 60 x 1/60 = 1, where the exit time leads to Idle. Leaving
  // Appear clears the flag it wrote on entry, and the panel keeps its last position because Idle
  // drives only the scale.
  Step(30, 1.0 / 60);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("InSkippableTransition"));
  EXPECT_FLOAT_EQ(panel->LocalPosition().y, 0);
  EXPECT_EQ(a->CurrentStateHash(), Animator::Hash("Idle"));
}

TEST_F(Animation, EventsFireOncePerPassEvenAcrossLongFramesAndEndEventsFollow) {
  auto a = Make();
  a->SetTrigger("Show");
  Step();
  // The frames end at 0.2, 0.4 and 0.6, so no frame lands on 0.5 itself. The event must fire
  // because the frame passes its time, and only once.
  Step(1, 0.2);
  Step(1, 0.2);
  Step(1, 0.2);  // past 0.5
  EXPECT_EQ(events, (std::vector<std::string>{"Half"}));
  Step(1, 0.25);
  // 0.6 + 0.25 + 0.25 = 1.1, past the end of Appear. Its last event must still fire before the
  // state ends, and Idle has not yet got as far as its Beat at 0.25.
  Step(1, 0.25);  // end of Appear, on into Idle
  EXPECT_EQ(events, (std::vector<std::string>{"Half", "AppearFinished"}));
  // The clip-less default state ends as it starts.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"end:Hidden", "Half", "AppearFinished", "end:Appear"}));
  events.clear();
  a->SetSpeed(10);  // 2.5 s of Idle in one 0.25 s frame: five passes of a 0.5 s loop
  Step(1, 0.25);
  // The frame is longer than the loop, so every pass inside it has to deliver its own Beat and its
  // own end. The heard list was not cleared, but it held no "end:Idle" before.
  EXPECT_EQ(events.size(), 5u);
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "end:Idle"), 5);
}

TEST_F(Animation, HooksPlayAtNormalizedTimeDisabledHoldsAndRebindRestores) {
  auto a = Make();
  std::vector<std::string> hooks;
  a->OnStateEnter("Idle", [&] { hooks.push_back("enter Idle"); });
  a->OnStateExit("Idle", [&] { hooks.push_back("exit Idle"); });
  // The time is a share of the clip: 0.25 puts the panel at -100 + 0.25 x 100 = -75 before any
  // frame has run.
  a->Play("Appear", 0.25f);
  EXPECT_EQ(a->CurrentStateName(), "Appear");
  EXPECT_NEAR(panel->LocalPosition().y, -75, 0.1f);  // posed at once
  Step();
  EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-4);  // held for the frame it was played in
  EXPECT_NEAR(panel->LocalPosition().y, -75, 0.1f);
  Step(6);
  EXPECT_GT(a->NormalizedTime(), 0.3f);

  a->SetEnabled(false);
  Vec3 held = panel->LocalPosition();
  float heldTime = a->NormalizedTime();
  // Sixty frames are a full second, enough to finish Appear if a disabled animator still advanced.
  Step(60);
  EXPECT_EQ(panel->LocalPosition(), held);
  EXPECT_EQ(a->NormalizedTime(), heldTime);
  a->SetEnabled(true);
  // About 0.35 of Appear was done when it was disabled, so another second carries it past the end
  // and into Idle.
  Step(60);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(hooks, (std::vector<std::string>{"enter Idle"}));
  a->SetTrigger("Hide");
  Step();
  EXPECT_EQ(hooks, (std::vector<std::string>{"enter Idle", "exit Idle"}));

  a->SetInteger("Step", 7);
  a->Play("Appear", 0.9f);
  // Everything was moved off its start first: Step is 7, the panel is at y = -10 and the badge is
  // on. Rebind must bring back the first state, the parameter defaults and the values the objects
  // had before the animator posed them, which for alpha is 1.
  a->Rebind();
  EXPECT_EQ(a->CurrentStateName(), "Hidden");
  EXPECT_EQ(a->GetInteger("Step"), 0);
  EXPECT_EQ(panel->LocalPosition(), Vec3(0));
  EXPECT_EQ(panel->LocalScale(), Vec3(1));
  EXPECT_FLOAT_EQ(fader->alpha, 1);
  EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(Animation, UnscaledTimeRunsWhileTheGameIsPausedAndRootMotionMoves) {
  auto a = Make();
  a->SetUnscaledTime(true);
  a->Play("Appear");
  Time::SetScale(0);
  // The first frame after Play holds its time, so 31 frames advance the clip by 30 / 60 = 0.5 even
  // at a time scale of 0.
  Step(31);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3);
  // The scale is global and the walker below runs on scaled time, so it would stand still without
  // this.
  Time::SetScale(1);

  auto walker = Object::Create("Walker");
  auto walk = std::make_shared<AnimationClip>("Walk", 1.0f);
  // An empty path means the animator's own object, here the walker.
  walk->Track("", Channel::PositionZ, Curve::Linear(0, 0, 1, 2));
  auto c = std::make_shared<AnimatorController>();
  c->State("Walk", walk).Loop();
  auto w = walker->Add<Animator>(c);
  // Root motion adds up over the loops: 2.5 passes of 2 give 5. Without it the track would set z
  // itself and start again from 0 at every pass.
  w->SetApplyRootMotion(true);
  Step(150, 1.0 / 60);  // 2.5 loops of 2 m
  EXPECT_NEAR(walker->LocalPosition().z, 5, 0.05f);
}

TEST_F(Animation, TweensEaseToTheirTargetAndCancelAllStopsThem) {
  bool done = false;
  // The move starts from where the panel is, x = 0, so half of its 0.5 s gives x = 5.
  tween::Move(panel, {10, 0, 0}, 0.5f, {.ease = Ease::Linear, .onComplete = [&] { done = true; }});
  tween::Fade(panel, "Fader", "alpha", 0, 1.0f, {.ease = Ease::Linear});
  StepSeconds(0.25);
  EXPECT_NEAR(panel->LocalPosition().x, 5, 0.2f);
  StepSeconds(0.3);
  EXPECT_TRUE(done);
  // At 0.55 s the move is past its end and must rest exactly on the target. The fade lasts 1 s and
  // is still running, at 1 - 0.55 = 0.45.
  EXPECT_FLOAT_EQ(panel->LocalPosition().x, 10);
  EXPECT_NEAR(fader->alpha, 0.45f, 0.03f);
  tween::CancelAll(panel);
  float stopped = fader->alpha;
  StepSeconds(0.5);
  EXPECT_EQ(fader->alpha, stopped);
  // OutBack runs past its target on the way, so it is worth checking that it ends on exactly 1.
  EXPECT_FLOAT_EQ(Eased(Ease::OutBack, 1), 1);
  EXPECT_FLOAT_EQ(Eased(Ease::InOutCubic, 0.5f), 0.5f);
}

// Screens fade groups, tint graphics and slide nodes from clips without registering anything.
TEST_F(Animation, ClipsDriveTheCanvasOwnPropertiesOutOfTheBox) {
  auto page = Object::Create("Dialog");
  auto card = Object::Create("Card", page);
  auto group = card->Add<ui::CanvasGroup>();
  auto image = card->Add<ui::Image>();
  auto clip = std::make_shared<AnimationClip>("Show", 1.0f);
  // Card is given a CanvasGroup and an Image, yet the tracks also name Graphic and Rect: the
  // Image's colour is reached as Graphic. blocksRaycasts is a bool driven by a number, still false
  // at 0.25 and true at 1.
  clip->Property("Card", "CanvasGroup", "alpha", Curve::Linear(0, 0, 1, 1))
      .Property("Card", "CanvasGroup", "blocksRaycasts", Curve::Linear(0, 0, 1, 1))
      .Property("Card", "Graphic", "color.g", Curve::Linear(0, 1, 1, 0))
      .Property("Card", "Image", "fillAmount", Curve::Linear(0, 0, 1, 1))
      .Property("Card", "Rect", "anchoredPosition.y", Curve::Linear(0, -200, 1, 0));
  auto c = std::make_shared<AnimatorController>();
  c->State("Show", clip);
  page->Add<Animator>(c);
  StepSeconds(0.25);
  // A quarter second gives alpha 0.25, green 1 - 0.25 = 0.75 and y = -200 + 50 = -150. The
  // tolerances leave room for about two frames; 6 of 200 is the same 0.03 share.
  EXPECT_NEAR(group->alpha, 0.25f, 0.03f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_NEAR(image->GetColor().g, 0.75f, 0.03f);
  EXPECT_NEAR(image->FillAmount(), 0.25f, 0.03f);
  EXPECT_NEAR(card->Get<ui::Rect>()->AnchoredPosition().y, -150, 6);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(card->Get<ui::Rect>()->AnchoredPosition().y, 0);
  // Tweens reach them too (on an object no animator holds); a tab's width reflows its row.
  auto other = Object::Create("Toast")->Add<ui::CanvasGroup>();
  tween::Fade(other->OwnerRef(), "CanvasGroup", "alpha", 0, 0.5f, {.ease = Ease::Linear});
  auto screen = Object::Create("Screen");
  screen->Add<ui::Canvas>();
  auto row = Object::Create("Tabs", screen);
  row->Add<ui::Rect>()->SetSizeDelta({400, 100});
  row->Add<ui::HorizontalLayout>();
  auto tab = Object::Create("Tab", row);
  tab->Add<ui::Rect>();
  auto hint = tab->Add<ui::LayoutElement>();
  hint->SetPreferred(100, 100);
  auto next = Object::Create("Next", row)->Add<ui::Rect>();
  next->Owner().Add<ui::LayoutElement>()->SetPreferred(100, 100);
  // Layout has to be brought up to date before positions are read, both here and after the width
  // has changed.
  ui::EnsureLayout();
  EXPECT_NEAR(next->AnchoredPosition().x - tab->Get<ui::Rect>()->AnchoredPosition().x, 100, 0.5f);
  tween::Fade(tab, "LayoutElement", "preferredWidth", 200, 0.5f, {.ease = Ease::Linear});
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(other->alpha, 0);
  EXPECT_FLOAT_EQ(hint->preferredWidth, 200);
  ui::EnsureLayout();
  // The positions are those of the centres, so the gap is half of each width: 100 / 2 + 100 / 2 =
  // 100 before the tween and 200 / 2 + 100 / 2 = 150 after it.
  EXPECT_NEAR(next->AnchoredPosition().x - tab->Get<ui::Rect>()->AnchoredPosition().x, 150, 0.5f);
}

}  // namespace
}  // namespace dravik
