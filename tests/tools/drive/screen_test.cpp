// What the script player counts as usable: a control a finger can reach and a text a player can read,
// in the window and under nothing of another canvas.
#include <gtest/gtest.h>

#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/theme.h"
#include "support/ui_fixture.h"
#include "tools/drive/screen.h"

namespace dravik::drive {
namespace {

class DriveScreenTest : public testing::UiTest {
 protected:
  // A button of the page at a centre and size in canvas units (the screen is 1080 x 1920 pixels).
  Ref<ui::Button> Button(const std::string& name, Vec2 centre, Vec2 size = {400, 120}) {
    auto o = Box(name, root, centre, size);
    return o->Add<ui::Button>();
  }
  std::optional<TapTarget> Target(const std::string& name) {
    Step();
    return FindTapTarget(ReadScreen(ui), name);
  }
  Vec2 screen{1080, 1920};
};

TEST_F(DriveScreenTest, AControlOutOfTheWindowOrUnderAnotherCanvasCantBeUsed) {
  Button("Inside", {540, 900});
  Button("Below", {540, -40});     // the settings row that stood at y = -0.12
  Button("Clipped", {1050, 300});  // half out at the right
  Button("Covered", {540, 1500});
  auto popup = ui::Node::Root("Popup", 60);
  popup.Panel("Dimmer", Color::Black().WithAlpha(0.5f)).Anchor({0, 0.7f}, {1, 1});

  auto inside = Target("Inside");
  ASSERT_TRUE(inside);
  EXPECT_EQ(WhyUnusable(ui, *inside, screen), "");
  for (const char* name : {"Below", "Clipped"}) {
    SCOPED_TRACE(name);
    auto target = Target(name);
    ASSERT_TRUE(target);
    EXPECT_NE(WhyUnusable(ui, *target, screen).find("out of the window"), std::string::npos);
  }
  auto covered = Target("Covered");
  ASSERT_TRUE(covered);
  EXPECT_NE(WhyUnusable(ui, *covered, screen).find("Popup/Dimmer"), std::string::npos);
}

TEST_F(DriveScreenTest, ATextUnderAnotherCanvasOrOutOfTheWindowCantBeRead) {
  ui::Node page(root);
  auto card = page.Panel("Card", Color::White());
  card.Anchor({0, 0}, {1, 1});
  auto place = [](Ref<ui::Text> t, Vec2 centre) {
    auto r = t->Owner().Get<ui::Rect>();
    r->SetAnchors(Vec2(0), Vec2(0));
    r->SetSizeDelta({300, 80});
    r->SetAnchoredPosition(centre);
  };
  auto open = card.Literal("Open", "Open", theme::BodyStyle());
  place(open, {540, 400});
  auto under = card.Literal("Under", "Under", theme::BodyStyle());
  place(under, {540, 1700});
  auto cut = card.Literal("Cut", "Cut", theme::BodyStyle());
  place(cut, {60, 900});
  auto header = ui::Node::Root("Header", 60);
  header.Panel("Strip", Color::Black()).Anchor({0, 0.8f}, {1, 1});
  // A fade that has only begun leaves what is beneath it readable.
  auto fade = ui::Node::Root("Fade", 70);
  fade.Panel("Black", Color::Black().WithAlpha(0.1f)).Anchor({0, 0}, {1, 0.3f});
  Step();

  auto texts = ReadScreen(ui).texts;
  auto why = [&](const char* words) {
    for (auto& t : texts)
      if (t.shown == words) return WhyUnreadable(ui, t, screen);
    return std::string("not drawn");
  };
  EXPECT_EQ(why("Open"), "");
  EXPECT_NE(why("Under").find("Header/Strip"), std::string::npos);
  EXPECT_NE(why("Cut").find("out of the window"), std::string::npos);
}

}  // namespace
}  // namespace dravik::drive
