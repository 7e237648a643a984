// The segmented nitro meter's section and the virtual steering pad: parts no race HUD places, built
// and driven on their own.
#include <gtest/gtest.h>

#include "race/hud/nitro_meter_section.h"
#include "race/hud/virtual_dpad.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

// The tests build a part under the fixture's UI root, feed it values and step the UI so that its
// own update shows the result. The section gets its fill through UpdateFill, and the glow, the
// pulse and the border follow on the next step. The pad gets a position and a direction, eases
// towards them, and goes away once the position is taken back.
class NitroSectionTest : public UiTest {};

TEST_F(NitroSectionTest, AFullSectionGlowsAndPulsesAndAnEmptyOneDimsItsBorder) {
  auto section = NitroMeterSection::Create(ui::Node(root), "Section");
  section->Initialize(1.5f);
  EXPECT_FLOAT_EQ(section->nitroBase->Owner().Get<ui::Rect>()->Size().y, 1.5f * NitroMeterSection::NITRO_TO_HEIGHT);
  EXPECT_GT(section->FillHeight(), 0) << "the solid fill's height is read at once";
  EXPECT_FALSE(section->nitroGlow->Enabled());

  Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  // The two colours go to the solid and the transparent fill within the call; the glow is checked
  // only after a step.
  section->UpdateFill(1, 0.5f, red, blue);
  EXPECT_EQ(section->nitroFill->GetColor(), red);
  EXPECT_EQ(section->nitroFillTransparent->GetColor(), blue);
  Step();
  ASSERT_TRUE(section->Glowing());
  EXPECT_TRUE(section->nitroGlow->Enabled());
  float since = section->GlowSince();
  float smallest = 2, largest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    float scale = section->Owner().LocalScale().x;
    smallest = std::min(smallest, scale);
    largest = std::max(largest, scale);
  }
  // Compared exactly: later steps of the same glow must not stamp a new start.
  EXPECT_EQ(section->GlowSince(), since) << "the glow's start is kept while it lasts";
  // The pulse swings the whole section about 1, by 0.18 / pi or roughly 0.057: between 0.943 and
  // 1.057.
  EXPECT_NEAR(largest, 1 + 0.18f / 3.14159f, 0.01f);
  EXPECT_NEAR(smallest, 1 - 0.18f / 3.14159f, 0.01f);

  section->UpdateFill(0, 0, red, blue);
  Step();
  EXPECT_FALSE(section->Glowing());
  EXPECT_FALSE(section->nitroGlow->Enabled());
  EXPECT_EQ(section->Owner().LocalScale(), Vec3(1));
  EXPECT_FLOAT_EQ(section->nitroBorder->GetColor().a, 0.5f);
  // The first value stays 0 and only the second rises, which takes the border's alpha from 0.5
  // back to 1.
  section->UpdateFill(0, 0.3f, red, blue);
  Step();
  EXPECT_FLOAT_EQ(section->nitroBorder->GetColor().a, 1.0f) << "nitro on its way lights the border";
}

TEST_F(NitroSectionTest, TheVirtualPadFadesInWhereTheFingerIsTurnsAndFadesOut) {
  auto pad = VirtualDpad::Create(ui::Node(root));
  Step();
  pad->SetPosition(Vec2(300, 500));
  pad->SetDirection(1, 0.5f);
  StepSeconds(1);
  EXPECT_NEAR(pad->Alpha(), VirtualDpad::SHOWN_ALPHA, 1e-3f);
  EXPECT_NEAR(pad->steeringWheelBase->GetColor().a, VirtualDpad::SHOWN_ALPHA, 1e-3f);
  EXPECT_NEAR(pad->Rotation(), -32.5f, 0.05f);
  EXPECT_LT(glm::distance(pad->transformRoot->ScreenRect().Center(), Vec2(300, 500)), 2.0f) << "centred on the finger";

  // An empty position means no finger. The direction is not reset here, yet the wheel must still
  // turn back to 0.
  pad->SetPosition(std::nullopt);
  StepSeconds(1);
  EXPECT_NEAR(pad->Alpha(), 0, 1e-3f);
  EXPECT_NEAR(pad->Rotation(), 0, 0.05f) << "lifting the finger straightens the wheel";
}

}  // namespace
}  // namespace dravik::testing
