// Canvases drawn by the renderer: the blurred backdrop samples the scene behind it and follows a
// resize, world canvases are depth-tested and clipped in their plane, films lose their key colour.
// With DRAVIK_UI_SHOT set to a folder, the dialog scene is written there as a picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/image_io.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"

namespace dravik::ui {
namespace {

class CanvasRender : public testing::RenderTest {
 protected:
  CanvasRender() : ui(static_cast<UiSystem&>(app.AddSystem(std::make_unique<UiSystem>()))) {
    app.GetRenderer().SetCanvasSource(&ui);
  }
  ~CanvasRender() override { app.GetRenderer().SetCanvasSource(nullptr); }

  // A node at a rectangle of screen pixels, on the overlay root (canvas units are 4 pixels here).
  Ref<Object> At(Ref<Object> parent, Vec2 min, Vec2 max) {
    auto o = Object::Create("Node", parent);
    auto r = o->Add<Rect>();
    r->SetAnchors(Vec2(0), Vec2(0));
    r->SetPivot(Vec2(0));
    float k = parent->Get<Canvas>() ? parent->Get<Canvas>()->ScaleFactor() : 1;
    r->SetSizeDelta((max - min) / k);
    r->SetAnchoredPosition(min / k);
    return o;
  }
  Ref<Object> Overlay() {
    auto root = Object::Create("Overlay");
    root->Add<Canvas>();
    Shot();  // sizes the root to the screen
    return root;
  }
  // A flat sign in the scene facing the camera, 100 units a metre.
  Ref<Object> Sign(Vec3 at, Vec2 metres) {
    auto sign = Object::Create("Sign");
    sign->SetPosition(at);
    sign->SetLocalScale(Vec3(0.01f));
    sign->Add<Canvas>()->renderMode = RenderMode::World;
    sign->Get<Rect>()->SetSizeDelta(metres * 100.0f);
    return sign;
  }

  UiSystem& ui;
};

TEST_F(CanvasRender, BlurredBackdropShowsTheSceneBehindItAndFollowsAResize) {
  PlainCamera(Color::Rgb(0x2040ff));
  // Red over the left half of the picture, blue on the right.
  Place("Red", shapes::Box({6.5f, 20, 0.1f}), Colored("unlit", Color::Rgb(0xff2020)), {-3.25f, 0, 10});
  auto root = Overlay();
  auto backdrop = At(root, {200, 100}, {270, 380})->Add<BlurredImage>();
  dravik::Image shot = Shot();
  ASSERT_TRUE(backdrop->ShownTexture());
  EXPECT_EQ(backdrop->ShownTexture()->Width(), 270 / 4);
  // It shows what lies behind it, not the whole picture squeezed into it.
  EXPECT_TRUE(Near(shot.GetPixel(210, 240), Color::Rgb(0x2040ff), 0.05f));

  auto before = backdrop->ShownTexture();
  app.SetWindowSize({360, 640});
  shot = Shot();
  EXPECT_NE(backdrop->ShownTexture(), before);
  EXPECT_EQ(backdrop->ShownTexture(), app.GetRenderer().BlurredScene());
  EXPECT_EQ(backdrop->ShownTexture()->Width(), 360 / 4);
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
}

TEST_F(CanvasRender, WorldCanvasIsHiddenByNearerThingsAndClippedInItsPlane) {
  PlainCamera(Color::Black());
  auto sign = Sign({0, 0, 10}, {4, 4});
  auto face = At(sign, {0, 0}, {400, 400});
  face->Add<ui::Image>()->SetColor(Color::Rgb(0x20e040));
  auto blocker = Place("Blocker", shapes::Box({1, 1, 0.1f}), Colored("unlit", Color::Rgb(0xff2020)), {-0.5f, 0, 5});
  dravik::Image shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(160, 240), Color::Rgb(0x20e040)));  // right of the middle: the sign
  EXPECT_TRUE(Near(shot.GetPixel(110, 240), Color::Rgb(0xff2020)));  // the box in front
  blocker->SetPosition({-0.5f, 0, 15});                              // now behind the sign
  EXPECT_TRUE(Near(Shot().GetPixel(110, 240), Color::Rgb(0x20e040)));

  // A mask over the sign's left half cuts the face in the sign's own plane.
  At(sign, {0, 0}, {200, 400})->Add<RectMask>();
  face->SetParent(sign->Children().back());
  shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(110, 240), Color::Rgb(0x20e040)));
  EXPECT_TRUE(Near(shot.GetPixel(160, 240), Color::Black()));
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
}

TEST_F(CanvasRender, VideoMaterialKeysOutItsColour) {
  PlainCamera(Color::Rgb(0x2040ff));
  // Left half of the frame is the key green, the right half white.
  dravik::Image frame(2, 1);
  frame.SetPixel(0, 0, Color::Rgb(0x00ff00));
  frame.SetPixel(1, 0, Color::White());
  auto texture = std::make_shared<Texture>(std::move(frame), "frame");
  texture->filter = TextureFilter::Nearest;
  auto root = Overlay();
  auto film = At(root, {0, 0}, {270, 480})->Add<RawImage>();
  film->SetTexture(texture);
  film->SetMaterial(CanvasMaterial::Video);
  Shot();
  // Drawn through the batch: the key travels with the command.
  ASSERT_FALSE(ui.OverlayBatch().commands.empty());
  CanvasBatch keyed = ui.OverlayBatch();
  for (auto& c : keyed.commands) c.chromaKey = Color::Rgb(0x00ff00);
  struct Fixed final : CanvasSource {
    CanvasBatch batch;
    const CanvasBatch& OverlayBatch() const override { return batch; }
  } source;
  source.batch = keyed;
  app.GetRenderer().SetCanvasSource(&source);
  dravik::Image shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(60, 240), Color::Rgb(0x2040ff)));  // keyed out: the scene shows
  EXPECT_TRUE(Near(shot.GetPixel(200, 240), Color::White()));
  app.GetRenderer().SetCanvasSource(&ui);
}

TEST_F(CanvasRender, DialogOverTheBlurredSceneWithALabelInTheWorld) {
  SetTextResolver([](std::string_view key) { return std::string(key == "T" ? "Race paused" : "Resume"); });
  auto camera = Object::Create("Camera");
  camera->SetPosition({0, 2.5f, -7});
  camera->SetLocalEulerAngles({12, 0, 0});
  camera->Add<Camera>();
  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({50, 40, 0});
  sun->Add<Light>()->shadows = ShadowMode::Soft;
  Place("Ground", shapes::Plane({80, 80}), Colored("lit", Color::Rgb(0x7a9a5a)), {0, 0, 0});
  Place("Crate", shapes::Box(Vec3(1.2f)), Colored("lit", Color::Rgb(0xd07030)), {-1.5f, 0.6f, 2});
  Place("Ball", shapes::Sphere(0.7f), Colored("lit", Color::Rgb(0xe8e8e8)), {1.6f, 0.7f, 3});

  // The label floats above the crate, tilted back a little like a road sign.
  auto sign = Sign({-1.1f, 2.2f, 2}, {3, 0.7f});
  sign->SetLocalEulerAngles({-5, 0, 0});
  Node label(sign);
  label.Panel("Plate", theme::palette::PANEL, theme::RoundedSprite(20)).Fill();
  label
      .Literal("Text", "CHECKPOINT",
               {.size = 40, .weight = FontWeight::Bold, .align = HAlign::Center, .verticalAlign = VAlign::Middle})
      .Fill(8);

  dravik::Image clear = Shot();
  Vec3 onScreen = Camera::Main()->WorldToScreenPoint({-1.1f, 2.2f, 2});
  Color plate = clear.GetPixel(static_cast<int>(onScreen.x) - 40, static_cast<int>(onScreen.y) + 8);
  EXPECT_TRUE(Near(plate, theme::palette::PANEL, 0.06f));

  auto root = Node::Root("Dialog", 100);
  root.Add<BlurredImage>("Backdrop");
  Node(root.Obj()->Children().back()).Fill();
  auto card = theme::Dialog(root, "T");
  theme::PrimaryButton(card, "Resume", "R", Callback<>());
  for (int i = 0; i < 30; ++i) Shot();  // the button's colour settles
  dravik::Image shot = Shot();
  if (const char* dir = std::getenv("DRAVIK_UI_SHOT")) {
    WritePng(std::string(dir) + "/canvas_clear.png", clear);
    WritePng(std::string(dir) + "/canvas_dialog.png", shot);
  }
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
  SetTextResolver(nullptr);
}

}  // namespace
}  // namespace dravik::ui
