// The car's glow drivers, boost flames and skid-mark ribbons.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "engine/text/text_mesh.h"
#include "support/world_fixture.h"
#include "visuals/car/effects/boost_vfx.h"
#include "visuals/car/effects/car_effect_item.h"
#include "visuals/car/effects/color_feedback.h"
#include "visuals/car/tyre_trails.h"

namespace dravik {
namespace {

class Effects : public testing::WorldTest {
 protected:
  Ref<MeshRenderer> GlowMesh() {
    auto m = std::make_shared<Material>(Shader::Find("unlit"), "glow");
    auto mesh = std::make_shared<Mesh>("quad");
    return Object::Create("Glow")->Add<MeshRenderer>(mesh, m);
  }
};

TEST_F(Effects, DriftGlowBlendsFadesAndHidesOnceFadedOut) {
  auto glow = GlowMesh();
  auto drift = Object::Create("Drift")->Add<DriftFeedbackDriver>();
  drift->trailColors = {Color{0, 0, 1, 0.8f}, Color{1, 0.5f, 0, 0.9f}, Color{0, 1, 0, 0.05f}};
  drift->Initialize({glow});
  drift->Emit(true, 1);
  StepSeconds(2);
  EXPECT_TRUE(glow->Enabled());
  EXPECT_NEAR(drift->CurrentColor().r, 1, 1e-3f);
  EXPECT_NEAR(glow->Material()->GetColor("_BaseColor").a, 0.9f, 0.02f);
  // The same index keeps the colour; an index out of range keeps it too.
  drift->Emit(true, 1);
  drift->Emit(true, 7);
  EXPECT_EQ(drift->ColorIndex(), 1);
  // Faint colours show fully transparent.
  drift->Emit(true, 2);
  StepSeconds(3);
  EXPECT_EQ(glow->Material()->GetColor("_BaseColor").a, 0);
  // Stopping keeps the glow on while it fades, then hides it.
  drift->Emit(true, 1);
  StepSeconds(2);
  drift->Emit(false, 1);
  Step(1);
  EXPECT_TRUE(glow->Enabled());
  StepSeconds(3);
  EXPECT_FALSE(glow->Enabled());
  EXPECT_FALSE(drift->Visible());
}

TEST_F(Effects, TrailDriverColoursItsTrailsAndStopsThemEmitting) {
  auto a = Object::Create("A")->Add<TrailRenderer>(), b = Object::Create("B")->Add<TrailRenderer>();
  auto trails = Object::Create("Trails")->Add<TrailFeedbackDriver>();
  trails->trailColors = {Color{0, 0, 1, 0.8f}, Color{1, 0.5f, 0, 0.7f}};
  trails->Initialize(0.5f, {a, b});
  EXPECT_EQ(a->style.widthMultiplier, 0.5f);
  trails->Emit(true, 1);
  StepSeconds(2);
  EXPECT_NEAR(b->style.colors.Evaluate(0).a, 0.7f, 0.02f);
  EXPECT_TRUE(a->emitting);
  trails->Emit(false, 1);
  StepSeconds(2);
  EXPECT_FALSE(a->emitting);
  EXPECT_FALSE(b->Enabled());
}

TEST_F(Effects, NitroFlowScrollsAndLaterMeshesAreLighter) {
  auto first = GlowMesh(), second = GlowMesh();
  auto flow = Object::Create("Flow")->Add<DoubleBoostFeedbackDriver>();
  flow->Initialize({first, second});
  flow->Emit(true, DoubleBoostFeedbackDriver::COLOR_BOOST);
  StepSeconds(1);
  Color c0 = first->Material()->GetColor("_BaseColor"), c1 = second->Material()->GetColor("_BaseColor");
  EXPECT_NEAR(c0.a, 0.9f, 0.02f);
  EXPECT_NEAR(c0.g, 235.0f / 255, 0.02f);
  EXPECT_NEAR(c1.b, c0.b + (1 - c0.b) * 0.5f, 0.02f) << "later meshes halfway to white";
  Vec4 o0 = first->Material()->GetVector("_Offset"), o1 = second->Material()->GetVector("_Offset");
  EXPECT_NEAR(o0.x, 1.5f, 0.1f);
  EXPECT_NEAR(o1.y - o0.y, 0.5f, 1e-4f);
}

TEST_F(Effects, BoostFlameFadesInAtOnceWithoutDurationAndOutOverIt) {
  auto root = Object::CreateInactive("Flame");
  auto vfx = root->Add<BoostVfx>();
  auto line = Object::Create("Plume", root)->Add<LineRenderer>();
  line->style.material = std::make_shared<Material>(Shader::Find("unlit"), "flame");
  vfx->elements = {line};
  vfx->fadeInDuration = 0;
  vfx->fadeOutDuration = 0.2f;
  root->SetActive(true);
  EXPECT_FALSE(line->Owner().ActiveSelf());
  vfx->Emit(true);
  EXPECT_EQ(line->style.material->GetFloat("_Alpha"), 1);
  EXPECT_TRUE(line->Owner().ActiveSelf());
  vfx->Emit(false);
  EXPECT_TRUE(vfx->IsFadingOut());
  vfx->Emit(false);  // the fade already running goes on
  StepSeconds(0.5);
  EXPECT_EQ(line->style.material->GetFloat("_Alpha"), 0);
  EXPECT_FALSE(line->Owner().ActiveSelf());

  // The driver puts a flame on each anchor, ignores repeats and re-sends when forced.
  auto driver = Object::Create("Boost")->Add<VfxFeedbackDriver>();
  int made = 0;
  driver->vfxPrefab = [&](Ref<Object> parent) {
    ++made;
    return Object::Create("F", parent)->Add<BoostVfx>();
  };
  driver->Initialize({Object::Create("A"), Object::Create("B")}, {});
  driver->Initialize({Object::Create("C")}, {});
  EXPECT_EQ(made, 2);
  driver->Emit(true);
  EXPECT_TRUE(driver->Active());
  EXPECT_TRUE(driver->Flames()[0]->IsFadingIn());
  driver->Emit(false, true);
  driver->Emit(false, true);
  EXPECT_TRUE(driver->Flames()[1]->IsFadingOut());
}

TEST_F(Effects, EffectTextIsSignedAndRedBelowZero) {
  auto item = Object::Create("Item")->Add<CarEffectItem>();
  item->effectValue = Object::Create("Text", item->OwnerRef())->Add<TextMesh>();
  const struct {
    int value;
    const char* text;
    float green;
  } cases[] = {{3, "+3", 1}, {0, "0", 1}, {-2, "-2", 0}};
  for (auto& c : cases) {
    item->Set(c.value);
    EXPECT_EQ(item->effectValue->Text(), c.text);
    EXPECT_EQ(item->effectValue->style.color.g, c.green);
  }
}

class SkidMarks : public testing::WorldTest {
 protected:
  std::shared_ptr<Material> dirt = std::make_shared<Material>(Shader::Find("unlit"), "dirt");
  std::shared_ptr<Material> skid = std::make_shared<Material>(Shader::Find("unlit"), "skid");
  Ref<TyreTrailController> Make(int count, MaterialType surface = MaterialType::Dirt) {
    auto parent = Object::Create("Car");
    parent->SetPosition({5, 1, 5});
    auto trails = Object::Create("Trails", parent)->Add<TyreTrailController>();
    ok = trails->Initialize(0.2f, count, surface, {{dirt, MaterialType::Dirt}}, skid);
    return trails;
  }
  bool ok = false;
};

TEST_F(SkidMarks, RibbonsGrowSectionBySectionInWorldSpace) {
  auto trails = Make(128);
  ASSERT_TRUE(ok);
  EXPECT_EQ(trails->Owner().Position(), Vec3(0));
  int first = trails->AddSkidMark({0, 0, 0}, axis::UP, 1, -1, false);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(trails->Section(0).Pos, Vec3(0, 0.2f, 0)) << "lifted along the normal";
  // Not far enough: the same index, nothing written.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(trails->AddSkidMark({0, 0, 0.1f}, axis::UP, 1, first, false), first);
  // The second mark writes a quad of zero length at the new point, the third a full one.
  int second = trails->AddSkidMark({0, 0, 1}, axis::UP, 1, first, false);
  const auto& mesh = *trails->MarksMesh();
  size_t q = static_cast<size_t>(second) * 4;
  EXPECT_EQ(mesh.positions[q], mesh.positions[q + 2]);
  float width = glm::length(mesh.positions[q] - mesh.positions[q + 1]);
  EXPECT_NEAR(width, 0.35f, 1e-5f);
  int third = trails->AddSkidMark({0, 0, 2}, axis::UP, 0.5f, second, true);
  q = static_cast<size_t>(third) * 4;
  EXPECT_NEAR(glm::length(mesh.positions[q + 2] - mesh.positions[q]), 1, 1e-5f);
  EXPECT_NEAR(mesh.colors[q + 2].a, 127.0f / 255, 1e-3f);
  EXPECT_EQ(mesh.indices[static_cast<size_t>(third) * 6 + 1], q + 2);
  // The latest mark picks the material of the whole mesh.
  EXPECT_EQ(trails->ShownMaterial(), skid);
  int fourth = trails->AddSkidMark({0, 0, 3}, axis::UP, 1, third, false);
  EXPECT_EQ(trails->ShownMaterial(), dirt);
  // Opacity 0 lays nothing; a normal along the travel collapses the quad to a line.
  EXPECT_EQ(trails->AddSkidMark({0, 0, 9}, axis::UP, 0, third, false), -1);
  int flat = trails->AddSkidMark({0, 0.2f, 4}, axis::FORWARD, 1, fourth, false);
  EXPECT_EQ(trails->Section(flat).Posl, trails->Section(flat).Posr);
  // The mesh holds the five sections laid, not the 128 slots of the ring.
  EXPECT_EQ(mesh.positions.size(), 5u * 4);
  EXPECT_EQ(mesh.indices.size(), 5u * 6);
}

TEST_F(SkidMarks, TheRingOverwritesItsOldestSlotAndUnknownGroundRefuses) {
  auto trails = Make(4);
  int last = -1;
  for (int i = 0; i < 5; ++i) last = trails->AddSkidMark({0, 0, static_cast<float>(i)}, axis::UP, 1, last, false);
  EXPECT_EQ(last, 0) << "the fifth section of four slots";
  EXPECT_EQ(trails->Section(0).Pos.z, 4);
  // A trail that starts in a used slot takes that slot's old quad away: the oldest mark vanishes.
  const auto& mesh = *trails->MarksMesh();
  EXPECT_GT(mesh.colors[4].a, 0);
  int restart = trails->AddSkidMark({9, 0, 9}, axis::UP, 1, -1, false);
  ASSERT_EQ(restart, 1);
  for (size_t i = 4; i < 8; ++i) {
    EXPECT_EQ(mesh.colors[i].a, 0);
    EXPECT_EQ(mesh.positions[i], trails->Section(1).Pos);
  }
  EXPECT_EQ(trails->GetNextTrailIndex(), 0);
  EXPECT_EQ(trails->GetNextTrailIndex(), 1);
  Make(128, MaterialType::Undefined);
  EXPECT_FALSE(ok);
}

// A wheel that jumps (the first mark seeded from a fresh ring's slot at the origin, a car placed on its
// grid slot, a respawn) starts a new ribbon instead of stretching one quad across the gap.
TEST_F(SkidMarks, AJumpOfPositionBreaksTheRibbon) {
  auto trails = Make(128);
  const auto& mesh = *trails->MarksMesh();
  auto length = [&](int k) {
    size_t q = static_cast<size_t>(k) * 4;
    return glm::length(mesh.positions[q + 2] - mesh.positions[q]);
  };
  // Seeded as the car does: continuing slot 0 of the new ring, which lies at the world's origin.
  int seed = trails->AddSkidMark({40, 0, 60}, axis::UP, 0.75f, trails->GetNextTrailIndex(), false);
  EXPECT_EQ(trails->Section(seed).LastIndex, -1) << "not a ribbon from the origin";
  int next = trails->AddSkidMark({40, 0, 61}, axis::UP, 1, seed, false);
  next = trails->AddSkidMark({40, 0, 62}, axis::UP, 1, next, false);
  EXPECT_NEAR(length(next), 1, 1e-4f);
  int jumped = trails->AddSkidMark({40, 0, 62 + TyreTrailController::MAX_GAP + 1}, axis::UP, 1, next, false);
  EXPECT_EQ(trails->Section(jumped).LastIndex, -1);
  EXPECT_LT(length(jumped), 1e-4f);
  int after = trails->AddSkidMark({40, 0, 68}, axis::UP, 1, jumped, false);
  EXPECT_EQ(trails->Section(after).LastIndex, jumped) << "and goes on from where it landed";
}

}  // namespace
}  // namespace dravik
