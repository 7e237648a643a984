// The menu's player display against a logged-in player: rebuilt only for a new car or driver, dressed
// in place otherwise, another car shown in its place and the player's own brought back; and the named
// render textures that its own camera may draw into for a panel.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/menuscene/camera_render_target.h"
#include "frontend/menuscene/standalone_player_visual_loader.h"
#include "online/online_fixture.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

class PlayerDisplayTest : public OnlineTest {
 protected:
  void SetUp() override {
    // A second car, so that another car's id can be shown.
    auto at = staticText.find(R"("carAssemblies": [)");
    ASSERT_NE(at, std::string::npos);
    staticText.insert(at + std::string_view(R"("carAssemblies": [)").size(),
                      R"({"id": "KESTREL", "combiner": "cars/kestrel/rig", "assemblyPoints": []}, )");
    LogInFully();
    decoration = Object::Create("Decoration");
    auto holder = Object::CreateInactive("Display");
    loader = holder->Add<StandalonePlayerVisualLoader>();
    loader->extraAssets = {decoration};

    holder->SetActive(true);
  }
  const PlayerIdentity& Cached() { return *TryGetCache<PlayerIdentity>(); }
  bool Settled() { return RunUntil([&] { return loader->RootInitialized(); }); }

  Ref<Object> decoration;
  Ref<StandalonePlayerVisualLoader> loader;
};

TEST_F(PlayerDisplayTest, BuildsThePlayersCarOnceAndDressesItInPlaceForNewClothes) {
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(loader->Shown());
  EXPECT_EQ(loader->Shown()->CarState().CarId(), "DRAVIK_BASIC");
  EXPECT_EQ(loader->Shown()->AvatarState().GetGender(), Gender::Female);
  EXPECT_EQ(loader->Builds(), 1);
  EXPECT_TRUE(decoration->ActiveSelf());

  PlayerIdentity dressed = Cached();
  dressed.avatarState.clothing["HELMET"] = "HELMET_FULL";
  loader->OnIdentityRefreshed(&dressed);
  RunFor(0.3);
  EXPECT_EQ(loader->Builds(), 1) << "new clothes alone rebuild nothing";

  PlayerIdentity male = Cached();
  male.avatarState.gender = "MALE";
  loader->OnIdentityRefreshed(&male);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(loader->Builds(), 2);
  EXPECT_EQ(loader->Shown()->AvatarState().GetGender(), Gender::Male);
}

TEST_F(PlayerDisplayTest, AnOverrideShowsAnotherCarDriverlessAndEmptyReturnsToThePlayer) {
  ASSERT_TRUE(Settled());
  loader->OverrideVisual("KESTREL");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(loader->Shown()->CarState().CarId(), "KESTREL");
  EXPECT_EQ(loader->Shown()->AvatarState().GetGender(), Gender::Undefined);
  EXPECT_FALSE(loader->Display()->Driver());
  EXPECT_TRUE(decoration->ActiveSelf());

  loader->OverrideVisual("");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(loader->Shown()->CarState().CarId(), "DRAVIK_BASIC");
  EXPECT_EQ(loader->Builds(), 3);
}

TEST_F(PlayerDisplayTest, AnOverrideDuringALoadTakesOverTheRoot) {
  loader->OverrideVisual("KESTREL");
  loader->OverrideVisual("DRAVIK_BASIC");
  ASSERT_TRUE(Settled());
  RunFor(0.3);
  EXPECT_EQ(loader->Shown()->CarState().CarId(), "DRAVIK_BASIC");
  EXPECT_EQ(loader->Root()->ChildCount(), 1u) << "one racer under the root";
}

TEST_F(PlayerDisplayTest, WheelsTurnByTheSpeedEachFrameOnceLoaded) {
  ASSERT_TRUE(Settled());
  loader->wheelRotationSpeed = 5;
  float before = loader->WheelAngle();
  Step();
  Step();
  // Without a rig (no content here) there is no chassis to turn, so the angle stands; with one it grows.
  bool hasChassis = loader->Display()->Visualization() && loader->Display()->Visualization()->GetChassis();
  EXPECT_FLOAT_EQ(loader->WheelAngle(), hasChassis ? before + 10 : before);
}

TEST(RenderTargetSize, DoublesAndRoundsHalvesToEven) {
  struct Case {
    Vec2 pixels;
    Vec2i size;
  } cases[] = {
      {{100.5f, 50.25f}, {201, 100}},  // 201 and 100.5: the half goes to the even 100
      {{10, 10}, {20, 20}},
      {{0.25f, 10}, {0, 20}},  // a half pixel rounds to 0: no texture yet
      {{0.75f, 0.75f}, {2, 2}},
  };
  for (auto& c : cases) EXPECT_EQ(FetchRenderTarget::TextureSize(c.pixels), c.size) << c.pixels.x;
}

// On a 1080 x 1920 overlay canvas one unit is one pixel.
class RenderTargetTest : public UiTest {
 protected:
  Ref<FetchRenderTarget> Image(const std::string& name, Vec2 size) {
    auto o = Object::Create("Image", root);
    auto r = o->Add<ui::Rect>();
    r->SetAnchors(Vec2(0), Vec2(0));
    r->SetSizeDelta(size);
    r->SetAnchoredPosition({540, 960});
    o->Add<ui::RawImage>();
    auto fetch = o->Add<FetchRenderTarget>();
    fetch->renderTargetName = name;
    return fetch;
  }
  Ref<CameraRenderTarget> TargetCamera(const std::string& name) {
    auto o = Object::CreateInactive("TargetCamera");
    o->Add<Camera>();
    auto target = o->Add<CameraRenderTarget>();
    target->renderTargetName = name;
    o->SetActive(true);
    return target;
  }
};

TEST_F(RenderTargetTest, TheFirstImageSizesTheSharedTextureAndTheCameraPicksItUp) {
  auto camera = TargetCamera("CarView");
  auto small = Image("CarView", {100, 50});
  auto large = Image("CarView", {400, 300});
  Step();  // laid out at the end of the first frame: measured in the second
  Step();
  ASSERT_TRUE(small->RenderTarget());
  EXPECT_EQ(small->RenderTarget(), large->RenderTarget()) << "one texture per name";
  EXPECT_EQ(small->RenderTarget()->Width(), 200);
  EXPECT_EQ(small->RenderTarget()->Height(), 100);
  EXPECT_EQ(small->Owner().Get<ui::RawImage>()->GetTexture(), small->RenderTarget());
  // Created during the frame's updates, picked up at its end.
  EXPECT_EQ(camera->Owner().Get<Camera>()->targetTexture, small->RenderTarget());

  // The main camera asks: the target's camera draws first.
  auto main = Object::Create("Main");
  main->Add<Camera>()->depth = 0;
  main->Add<RenderTargetUpdateRequest>();
  Step();
  EXPECT_LT(camera->Owner().Get<Camera>()->depth, 0);

  uint32_t id = camera->Id();
  Object::Destroy(camera->OwnerRef());
  Step();
  EXPECT_FALSE(CameraRenderTarget::GetRenderTarget(id)) << "the texture goes with its camera";
}

TEST_F(RenderTargetTest, AnImageWithoutSizeWaitsForOne) {
  auto image = Image("Empty", {0, 40});
  Step();
  Step();
  EXPECT_FALSE(image->RenderTarget());
  image->Owner().Get<ui::Rect>()->SetSizeDelta({30, 40});
  Step();
  Step();
  ASSERT_TRUE(image->RenderTarget());
  EXPECT_EQ(image->RenderTarget()->Width(), 60);
  TargetCamera("Empty");  // takes it, and frees it when the test's world ends
}

// A picture first measured before its page's layout (at a size not its own) follows its real size,
// and its camera draws into the new texture; a small change keeps the texture.
TEST_F(RenderTargetTest, AnImageLaidOutAnewTakesATextureOfItsNewSize) {
  auto camera = TargetCamera("Stage");
  auto image = Image("Stage", {100, 50});
  Step();
  Step();
  auto first = image->RenderTarget();
  ASSERT_TRUE(first);
  image->Owner().Get<ui::Rect>()->SetSizeDelta({101, 50});
  Step();
  Step();
  EXPECT_EQ(image->RenderTarget(), first);
  image->Owner().Get<ui::Rect>()->SetSizeDelta({300, 200});
  Step();
  Step();
  ASSERT_NE(image->RenderTarget(), first);
  EXPECT_EQ(image->RenderTarget()->Width(), 600);
  EXPECT_EQ(image->RenderTarget()->Height(), 400);
  EXPECT_EQ(image->Owner().Get<ui::RawImage>()->GetTexture(), image->RenderTarget());
  EXPECT_EQ(camera->Owner().Get<Camera>()->targetTexture, image->RenderTarget());
  EXPECT_EQ(CameraRenderTarget::GetRenderTarget(CameraRenderTarget::NameToId("Stage")), image->RenderTarget());
}

}  // namespace
}  // namespace dravik::testing
