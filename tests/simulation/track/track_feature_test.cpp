#include "simulation/track/track_feature.h"

#include <gtest/gtest.h>

#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class TrackFeatureTest : public WorldTest {
 protected:
  template <class T>
  Ref<T> Make(float start, float end) {
    auto f = Object::Create("Feature")->Add<T>();
    f->SetRange(start, end);
    Step();  // runs Start
    return f;
  }
  static TrackFeature::UpdatePacket At(float p, std::string_view player = "me") {
    TrackFeature::UpdatePacket packet;
    packet.splinePosition = p;
    packet.playerId = player;
    return packet;
  }
};

// Hidden until the player is within 0.03 of the start, hidden and passed once more than 0.01 beyond
// the end, and back to not passed on a new lap.
TEST_F(TrackFeatureTest, FeaturesFadeInNearAndHideOncePassed) {
  auto f = Make<TrackUphill>(0.5f, 0.6f);
  EXPECT_FALSE(f->RenderersEnabled());
  struct Case {
    float at;
    bool shown, passed;
  };
  for (Case c : {Case{0.46f, false, false}, Case{0.475f, true, false}, Case{0.55f, true, false}, Case{0.609f, true, false},
                 Case{0.611f, false, true}}) {
    SCOPED_TRACE(c.at);
    f->UpdateFeaturePacket(At(c.at));
    EXPECT_EQ(f->RenderersEnabled(), c.shown);
    EXPECT_EQ(f->Passed(), c.passed);
  }
  EXPECT_GT(f->Alpha(), 0);
  // Once passed nothing changes this lap, even well before the start again.
  f->UpdateFeaturePacket(At(0.49f));
  EXPECT_FALSE(f->RenderersEnabled());
  f->ResetFeature("me", true);
  EXPECT_FALSE(f->Passed());

  auto goal = Make<TrackGoal>(0.9f, 0.91f);
  goal->EnableRenderers(true);
  EXPECT_FALSE(goal->RenderersEnabled());
}

// Only the goal the race ends at shows its line, whether the line is given before or after the pick.
TEST_F(TrackFeatureTest, OnlyTheTargetGoalShowsItsLine) {
  auto full = Make<TrackGoal>(0.9f, 0.91f);
  auto shortGoal = Make<TrackGoal>(0.5f, 0.51f);
  auto fullLine = Object::Create("Line", full->OwnerRef());
  auto shortLine = Object::Create("Line", shortGoal->OwnerRef());
  full->SetGoalMesh(fullLine);
  shortGoal->SetGoalMesh(shortLine);
  EXPECT_FALSE(fullLine->ActiveSelf());
  EXPECT_FALSE(shortLine->ActiveSelf());
  full->SetTarget();
  EXPECT_TRUE(fullLine->ActiveSelf());
  EXPECT_FALSE(shortLine->ActiveSelf());

  auto later = Make<TrackGoal>(0.7f, 0.71f);
  later->SetTarget();
  auto laterLine = Object::Create("Line", later->OwnerRef());
  later->SetGoalMesh(laterLine);
  EXPECT_TRUE(laterLine->ActiveSelf());
}

TEST_F(TrackFeatureTest, DownhillGivesItsLandingGainOncePerPlayerAndLap) {
  auto d = Make<TrackDownhill>(0.2f, 0.4f);
  EXPECT_NEAR(d->GetLandingGain(0.2f), 0, 1e-5f);
  EXPECT_NEAR(d->GetLandingGain(0.2f + 0.85f * 0.2f), 1, 1e-4f);
  EXPECT_NEAR(d->GetLandingGain(0.4f), 0, 1e-5f);
  EXPECT_NEAR(d->GetLandingGain(0.9f), 0, 1e-5f);  // clamped to the stretch

  auto first = d->GetPlayerLandingGain(0.3f, "a");
  ASSERT_TRUE(first);
  EXPECT_GT(*first, 0);
  EXPECT_FALSE(d->GetPlayerLandingGain(0.3f, "a"));
  EXPECT_TRUE(d->GetPlayerLandingGain(0.3f, "b"));
  d->ResetFeature("a", false);
  EXPECT_TRUE(d->GetPlayerLandingGain(0.3f, "a"));
  EXPECT_FALSE(d->GetPlayerLandingGain(0.3f, "b"));
  // A bot's new lap leaves the local player's landing line as it is; the player's own lap restarts it.
  EXPECT_NEAR(d->LineAlpha(), 0, 1e-6f);
  d->ResetFeature("b", true);
  EXPECT_NEAR(d->LineAlpha(), 0.2f, 1e-6f);
}

TEST_F(TrackFeatureTest, CornersAndBoostsKeepTheirRules) {
  auto corner = Make<TrackCorner>(0.1f, 0.2f);
  corner->direction = TrackCorner::Direction::Left;
  EXPECT_EQ(corner->GetDirection(), TrackCorner::Direction::Left);
  TrackCorner::invertedDrift = true;
  EXPECT_EQ(corner->GetDirection(), TrackCorner::Direction::Right);
  TrackCorner::invertedDrift = false;

  corner->OnDriftFailed(3);
  corner->OnDriftFailed(3);
  EXPECT_FALSE(corner->CanStartDrift(3));
  EXPECT_TRUE(corner->CanStartDrift(4));
  corner->ResetFeature("me", true);
  EXPECT_FALSE(corner->CanStartDrift(3));  // for the rest of the race

  // The success is the local player's drift: another car's new lap leaves it, the player's own clears it.
  corner->OnDriftSuccess();
  corner->ResetFeature("bot", false);
  EXPECT_TRUE(corner->DriftSuccess());
  corner->ResetFeature("me", true);
  EXPECT_FALSE(corner->DriftSuccess());

  // The wrong-direction flash repeats at most once a second.
  EXPECT_TRUE(corner->OnWrongDirection());
  StepSeconds(0.5);
  EXPECT_FALSE(corner->OnWrongDirection());
  StepSeconds(0.6);
  EXPECT_TRUE(corner->OnWrongDirection());

  auto a = Make<TrackBoost>(0.3f, 0.31f);
  auto b = Make<TrackBoost>(0.4f, 0.41f);
  EXPECT_EQ(b->BoostID(), a->BoostID() + 1);
  a->OnTriggered();
  Step();
  EXPECT_TRUE(a->Triggered());
  a->ResetFeature("someone else", false);
  EXPECT_TRUE(a->Triggered());
  a->ResetFeature("me", true);
  EXPECT_FALSE(a->Triggered());
}

// A feature drives the renderer on its own object: shown and hidden with it, and faded through the
// material's colour, scaled by the alpha it was authored with.
TEST_F(TrackFeatureTest, FeaturesDriveTheRendererOnTheirObject) {
  auto o = Object::Create("Feature");
  auto mat = std::make_shared<Material>(Shader::Find("unlit"), "Pad");
  mat->SetColor("_BaseColor", {1, 0.5f, 0, 0.8f});
  auto renderer = o->Add<MeshRenderer>(std::make_shared<Mesh>("Pad"), mat);
  auto f = o->Add<TrackUphill>();
  f->SetRange(0.5f, 0.6f);
  Step();
  EXPECT_FALSE(renderer->Enabled());
  f->UpdateFeaturePacket(At(0.48f));
  EXPECT_TRUE(renderer->Enabled());
  Color c = renderer->Material()->GetColor("_BaseColor");
  EXPECT_NEAR(c.g, 0.5f, 1e-6f);
  EXPECT_GT(c.a, 0);
  EXPECT_NEAR(c.a, f->Alpha(), 1e-6f);
  EXPECT_LE(c.a, 0.8f);
  EXPECT_NEAR(mat->GetColor("_BaseColor").a, 0.8f, 1e-6f);  // the shared material keeps its value
  f->UpdateFeaturePacket(At(0.62f));
  EXPECT_FALSE(renderer->Enabled());

  // A taken pad flashes white at alpha 6, then fades by the time since it was taken; a new lap puts
  // its authored colour back.
  auto padObject = Object::Create("Boost");
  auto pad = padObject->Add<MeshRenderer>(std::make_shared<Mesh>("Pad"), mat);
  auto boost = padObject->Add<TrackBoost>();
  Step();
  boost->OnTriggered();
  Step();
  EXPECT_NEAR(pad->Material()->GetColor("_BaseColor").a, 6, 1e-6f);
  StepSeconds(0.4);
  Color after = pad->Material()->GetColor("_BaseColor");
  EXPECT_GT(after.a, 0.2f);
  EXPECT_LT(after.a, 0.3f);
  EXPECT_GE(pad->Material()->GetFloat("_OutlineAlpha"), 2.5f);
  boost->ResetFeature("me", true);
  EXPECT_NEAR(pad->Material()->GetColor("_BaseColor").r, 1, 1e-6f);
  EXPECT_NEAR(pad->Material()->GetColor("_BaseColor").g, 0.5f, 1e-6f);
  EXPECT_EQ(pad->Material()->GetFloat("_OutlineAlpha"), 0);
}

}  // namespace
}  // namespace dravik::testing
