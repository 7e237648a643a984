// Canvases beyond the overlay and the pointer beyond the press: world canvases touched along camera
// rays, camera canvases, link clicks in rich text, hovering without a press, and tree order.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class CanvasSpaceTest : public testing::UiTest {
 protected:
  CanvasSpaceTest() { Camera::SetScreenSize({1080, 1920}); }

  // A camera at the origin looking along +z (60 degrees tall: 1 m at 10 m is about 166 pixels).
  Ref<Camera> Eye() { return Object::Create("Eye")->Add<Camera>(); }

  // A 400 x 200 unit sign at 10 m, one unit a centimetre, that takes touches.
  Ref<Object> Sign(Vec3 at) {
    auto sign = Object::Create("Sign");
    sign->SetPosition(at);
    sign->SetLocalScale(Vec3(0.01f));
    auto c = sign->Add<Canvas>();
    c->renderMode = RenderMode::World;
    sign->Add<Raycaster>();
    sign->Get<Rect>()->SetSizeDelta({400, 200});
    return sign;
  }

  Ref<Object> HitAt(Vec2 screen) {
    auto hit = ui.Raycast(screen);
    return hit ? hit->graphic->OwnerRef() : Ref<Object>();
  }
};

TEST_F(CanvasSpaceTest, WorldCanvasIsTouchedAlongTheCameraRayAndDrawnOnlyInTheScene) {
  Eye();
  auto sign = Sign({0, 0, 10});
  auto left = Box("Left", sign, {100, 100}, {200, 200});
  auto right = Box("Right", sign, {300, 100}, {200, 200});
  int clicks = 0;
  right->Add<PointerEvents>()->onClick += [&](const PointerEvent&) { ++clicks; };
  Step();
  // The sign keeps the place its object was given.
  EXPECT_EQ(sign->Position(), Vec3(0, 0, 10));

  // Its right half is on the right of the picture, its upper edge about 166 px above the middle.
  EXPECT_EQ(HitAt({540 + 160, 960}), right);
  EXPECT_EQ(HitAt({540 - 160, 960}), left);
  EXPECT_FALSE(HitAt({540 + 400, 960}));
  EXPECT_FALSE(HitAt({540, 960 + 200}));
  Tap({540 + 160, 960});
  EXPECT_EQ(clicks, 1);

  // The screen rectangle is the projection of the sign: 2 m at 10 m either side of the middle.
  Rectangle r = right->Get<Rect>()->ScreenRect();
  EXPECT_NEAR(r.min.x, 540, 1);
  EXPECT_NEAR(r.max.x, 540 + 333, 2);

  // It is not in the overlay: it comes to the renderer placed in the world, in its own plane.
  Step();
  EXPECT_TRUE(ui.OverlayBatch().commands.empty());
  ASSERT_EQ(ui.CameraCanvases().size(), 1u);
  const CameraCanvas& placed = ui.CameraCanvases()[0];
  EXPECT_FALSE(placed.camera);
  EXPECT_EQ(placed.batch.commands.size(), 1u);
  Vec3 corner(placed.toWorld * Vec4(placed.batch.vertices[0].position, 0, 1));
  EXPECT_NEAR(corner.x, -2, 1e-3f);  // the left half's bottom-left corner
  EXPECT_NEAR(corner.y, -1, 1e-3f);
  EXPECT_NEAR(corner.z, 10, 1e-3f);

  // Nearer wins; a sign behind the camera is never hit; an overlay lies above everything in the scene.
  auto nearer = Sign({0, 0, 5});
  auto front = Box("Front", nearer, {200, 100}, {400, 200});
  auto behind = Sign({0, 0, -5});
  Box("Behind", behind, {200, 100}, {400, 200});
  EXPECT_EQ(HitAt({540 + 160, 960}), front);
  ASSERT_EQ(ui.RaycastAll({540 + 160, 960}).size(), 2u);
  auto overlay = Box("Overlay", root, {540, 960}, {100, 100});
  EXPECT_EQ(HitAt({540, 960}), overlay);
}

TEST_F(CanvasSpaceTest, CameraCanvasIsTouchedLikeAnOverlayAndDrawnByItsCamera) {
  auto eye = Eye();
  auto screen = Object::Create("Screen");
  auto c = screen->Add<Canvas>();
  c->renderMode = RenderMode::Camera;
  c->worldCamera = eye;
  c->planeDistance = 4;
  screen->Add<Raycaster>();
  auto button = Box("Button", screen, {540, 960}, {200, 200});
  Step();
  EXPECT_EQ(HitAt({540, 960}), button);
  EXPECT_TRUE(ui.OverlayBatch().commands.empty());
  ASSERT_EQ(ui.CameraCanvases().size(), 1u);
  const CameraCanvas& placed = ui.CameraCanvases()[0];
  EXPECT_EQ(placed.camera, eye);
  // The screen's middle lies on the camera's axis at the plane distance.
  Vec3 middle(placed.toWorld * Vec4(540, 960, 0, 1));
  EXPECT_NEAR(glm::distance(middle, Vec3(0, 0, 4)), 0, 1e-3f);

  // Without its camera it is an overlay.
  Object::Destroy(eye->OwnerRef());
  Step();
  EXPECT_TRUE(ui.CameraCanvases().empty());
  EXPECT_EQ(ui.OverlayBatch().commands.size(), 1u);
}

TEST_F(CanvasSpaceTest, ClicksOnLinksRaiseTheirIdsOnOverlayAndWorldCanvases) {
  Eye();
  auto sign = Sign({0, 0, 10});
  for (Ref<Object> parent : {root, sign}) {
    SCOPED_TRACE(parent->Name());
    auto o = Object::Create("Policy", parent);
    auto rect = o->Add<Rect>();
    rect->SetAnchors(Vec2(0), Vec2(0));
    rect->SetSizeDelta({400, 60});
    rect->SetAnchoredPosition({200, 100});
    auto text =
        o->Add<Text>("Read <link=terms>the terms</link> or <link=privacy>privacy</link>", TextStyle{.size = 24});
    std::vector<std::string> ids;
    o->Add<TextLinks>()->onLink += [&](const std::string& id) { ids.push_back(id); };
    Step();
    auto at = [&](const std::string& id) {
      for (auto& link : text->Layout().links)
        if (link.id == id) {
          auto& b = link.boxes.front();
          return rect->LocalToScreen(rect->LocalRect().min + (b.first + b.second) * 0.5f);
        }
      ADD_FAILURE() << "no link " << id;
      return Vec2(0);
    };
    Tap(at("privacy"));
    Tap(at("terms"));
    Tap(rect->LocalToScreen(rect->LocalRect().min + Vec2(4, rect->Size().y - 12)));  // on "Read"
    EXPECT_EQ(ids, (std::vector<std::string>{"privacy", "terms"}));
    Object::Destroy(o);
  }
}

// Records enter and exit.
class HoverLog : public Component, public PointerEnterHandler, public PointerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerEnter(PointerEvent&) override { log->push_back("enter"); }
  void OnPointerExit(PointerEvent&) override { log->push_back("exit"); }
};

TEST_F(CanvasSpaceTest, AnIdleMouseEntersAndLeavesWithoutAPress) {
  std::vector<std::string> log;
  auto box = Box("Box", root, {540, 960}, {200, 200});
  box->Add<HoverLog>()->log = &log;
  Step();
  Move({540, 960});  // no button down
  Move({560, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
  Move({900, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));

  // What moves under a still mouse is entered too.
  box->Get<Rect>()->SetAnchoredPosition({900, 300});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter"}));

  // A press takes the hover over without a second enter; a release leaves, as a finger does, and
  // nothing enters again until the pointer moves.
  log.clear();
  Tap({900, 300});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"exit"}));
  Move({905, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"exit", "enter"}));
}

TEST_F(CanvasSpaceTest, CanvasesOfEqualOrderFollowTheTree) {
  auto first = Object::Create("First");
  auto second = Object::Create("Second");
  // Enabled in the other order: the tree decides.
  for (auto o : {second, first}) {
    o->Add<Canvas>()->sortingOrder = 10;
    o->Add<Raycaster>();
    Box("Face", o, {540, 960}, {100, 100});
  }
  auto sorted = SortedCanvases();
  auto place = [&](Ref<Object> o) {
    return std::find_if(sorted.begin(), sorted.end(), [&](auto& c) { return c->OwnerRef() == o; }) - sorted.begin();
  };
  EXPECT_LT(place(first), place(second));
  EXPECT_EQ(HitAt({540, 960})->Parent(), second);
  second->SetAsFirstSibling();
  sorted = SortedCanvases();
  EXPECT_LT(place(second), place(first));
  EXPECT_EQ(HitAt({540, 960})->Parent(), first);
}

}  // namespace
}  // namespace dravik::ui
