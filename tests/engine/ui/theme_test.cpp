#include "engine/ui/theme.h"

#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class ThemeTest : public testing::UiTest {
 protected:
  ~ThemeTest() override { SetTextResolver(nullptr); }
};

bool Overlap(const Rectangle& a, const Rectangle& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

TEST_F(ThemeTest, ADialogLaysOutFingerSizedControlsWithoutOverlapAtPhoneShapes) {
  SetTextResolver([](std::string_view key) { return "[" + std::string(key) + "]"; });
  int played = 0;
  Node page(root);
  auto card = theme::Dialog(page, "SETTINGS_TITLE");
  auto list = theme::List(card, "List", 600);
  for (int i = 0; i < 20; ++i) {
    auto row = theme::ListRow(list.content, "Row");
    theme::IconLabel(row, "Icon", theme::Icon::Star, 56, theme::palette::ACCENT);
    theme::Body(row, "Name", "ROW_NAME");
  }
  auto field = theme::TextField(card, "Name", "NAME_HINT");
  auto buttons = card.Row("Buttons", {.gap = theme::GAP});
  auto play = theme::PrimaryButton(buttons, "Play", "PLAY", [&] { ++played; });
  auto close = theme::QuietButton(buttons, "Close", "CLOSE", [] {});

  for (Vec2i screen : {Vec2i{1080, 1920}, Vec2i{540, 960}, Vec2i{1080, 2400}, Vec2i{1536, 2048}}) {
    SCOPED_TRACE(screen.x);
    input.SetScreenSize(screen);
    Step();
    float k = canvas->ScaleFactor();
    Rectangle screenRect{Vec2(0), Vec2(screen)};
    Rectangle cardRect = card.GetRect()->ScreenRect();
    EXPECT_TRUE(screenRect.Contains(cardRect.min) && screenRect.Contains(cardRect.max));
    Rectangle a = play->Get<Rect>()->ScreenRect(), b = close->Get<Rect>()->ScreenRect();
    EXPECT_GE((a.max.y - a.min.y) / k, 120);
    EXPECT_FALSE(Overlap(a, b));
    EXPECT_FALSE(Overlap(a, field->Get<Rect>()->ScreenRect()));
    EXPECT_FALSE(Overlap(list.view->Get<Rect>()->ScreenRect(), field->Get<Rect>()->ScreenRect()));
  }
  EXPECT_EQ(card.Obj()->Find("Title/Heading")->Get<Text>()->GetText(), "[SETTINGS_TITLE]");
  EXPECT_EQ(field->placeholder->GetText(), "[NAME_HINT]");
  Rectangle a = play->Get<Rect>()->ScreenRect();
  Tap(a.Center());
  EXPECT_EQ(played, 1);
  // Something is drawn, in few commands for all those quads.
  const auto& batch = ui.OverlayBatch();
  EXPECT_GT(batch.indices.size(), 6u * 40);
  EXPECT_LT(batch.commands.size(), batch.indices.size() / 6 / 4);
}

// The settings dialog's shape: a heading, a long list and a button. Under the header it fits every
// screen: on a landscape one the list gives up rows, the heading and the button keep their size, and
// a dialog with nothing to give up is shrunk whole.
TEST_F(ThemeTest, ADialogStandsUnderTheHeaderAndItsListGivesUpHeightOnAShortScreen) {
  Node page(root);
  auto card = theme::Dialog(page, "SETTINGS_TITLE");
  auto list = theme::List(card, "List", 1180);
  for (int i = 0; i < 12; ++i) theme::Body(theme::ListRow(list.content, "Row"), "Name", "ROW_NAME");
  auto close = theme::PrimaryButton(card, "Close", "CLOSE", {});
  auto fixed = theme::Dialog(Node(Object::Create("Other", root)).Fill(), "OTHER_TITLE");
  auto tall = fixed.Child("Tall");
  tall.Size(-1, 1400);

  for (Vec2i screen : {Vec2i{1080, 1920}, Vec2i{1920, 1080}, Vec2i{960, 540}, Vec2i{1080, 2340}}) {
    SCOPED_TRACE(screen.x);
    input.SetScreenSize(screen);
    Step(3);
    float k = canvas->ScaleFactor();
    Rectangle cardRect = card.GetRect()->ScreenRect();
    EXPECT_GE(cardRect.min.y, 0);
    EXPECT_LE(cardRect.max.y, static_cast<float>(screen.y) - theme::HEADER_HEIGHT * k + 0.5f) << "under the header";
    float listHeight = list.view->Get<Rect>()->Size().y;
    bool landscape = screen.x > screen.y;
    if (landscape) {
      EXPECT_LT(listHeight, 1180);
      EXPECT_GE(listHeight, theme::ROW_HEIGHT * 1.5f - 0.5f);
    } else {
      EXPECT_FLOAT_EQ(listHeight, 1180);
    }
    EXPECT_FLOAT_EQ(card.Obj()->LocalScale().x, 1);
    EXPECT_GE(close->Get<Rect>()->Size().y, theme::BUTTON_HEIGHT - 0.5f);
    Rectangle fixedRect = fixed.GetRect()->ScreenRect();
    EXPECT_GE(fixedRect.min.y, -0.5f);
    EXPECT_LE(fixedRect.max.y, static_cast<float>(screen.y) - theme::HEADER_HEIGHT * k + 0.5f);
    EXPECT_EQ(fixed.Obj()->LocalScale().x < 1, landscape);
  }
}

TEST_F(ThemeTest, DropdownOpensAboveThePageAndSetsItsValue) {
  auto o = Box("Choice", root, {540, 1200}, {600, 132});
  auto d = o->Add<Dropdown>();
  d->options = {"Easy", "Medium", "Hard"};
  int heard = -1;
  d->onValueChanged += [&](int v) { heard = v; };
  d->SetValueWithoutNotify(1);
  EXPECT_EQ(heard, -1);
  Tap({540, 1200});
  ASSERT_TRUE(d->IsOpen());
  Step();
  // Its rows and the clear blocker keep their own colours: the buttons on them do not tint.
  auto colourOf = [&](const char* name) { return root->FindDeep(name, false)->Get<Image>()->GetColor(); };
  EXPECT_EQ(colourOf("Blocker"), Color::Clear());
  EXPECT_EQ(colourOf("Panel"), Color::Rgb(0x2e3a4b));
  EXPECT_EQ(colourOf("Item"), Color::Rgb(0x2e3a4b));
  // The list lies below the control, on a canvas above everything.
  auto hit = ui.Raycast({540, 1200 - 66 - 8 - 132 * 2.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->canvas->sortingOrder, 30000);
  Tap({540, 1200 - 66 - 8 - 132 * 2.5f - 8});
  EXPECT_FALSE(d->IsOpen());
  EXPECT_EQ(d->Value(), 2);
  EXPECT_EQ(heard, 2);
  // A tap outside the open list closes it without a change.
  Tap({540, 1200});
  Tap({100, 1800});
  EXPECT_FALSE(d->IsOpen());
  EXPECT_EQ(d->Value(), 2);
}

TEST_F(ThemeTest, ALongDropdownListStaysOnScreenWhereverItsControlSits) {
  // Twelve choices fit on the screen, below a control high up but on neither side of one further down.
  for (float y : {400.0f, 960.0f, 1800.0f}) {
    auto o = Box("Choice", root, {540, y}, {600, 132});
    auto d = o->Add<Dropdown>();
    for (int i = 0; i < 12; ++i) d->options.push_back("Option " + std::to_string(i));
    Tap({540, y});
    ASSERT_TRUE(d->IsOpen()) << y;
    auto panel = root->FindDeep("Panel", false);
    ASSERT_TRUE(panel) << y;
    Rectangle r = panel->Get<Rect>()->ScreenRect();
    EXPECT_GE(r.min.y, -0.5f) << y;
    EXPECT_LE(r.max.y, 1920.5f) << y;
    EXPECT_TRUE(ui.Raycast({540, r.max.y - 8 - 66})) << "the first choice takes a tap at " << y;
    Tap({540, r.max.y - 8 - 66});
    EXPECT_EQ(d->Value(), 0) << y;
    Object::Destroy(o);
    Step();
  }
}

}  // namespace
}  // namespace dravik::ui
