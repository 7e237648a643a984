#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "support/ui_fixture.h"

namespace dravik::ui {
namespace {

class ScrollViewTest : public testing::UiTest {
 protected:
  // A 400 x 600 viewport in the middle of the screen over a column of ten 200-unit rows with buttons.
  void SetUp() override {
    auto view = Box("View", root, {540, 960}, {400, 600});
    view->Add<RectMask>();
    scroll = view->Add<ScrollView>();
    auto contentObj = Object::Create("Content", view);
    content = contentObj->Add<Rect>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto col = contentObj->Add<VerticalLayout>();
    col->expandWidth = true;
    contentObj->Add<ContentSizeFitter>()->vertical = FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) {
      auto row = Object::Create("Row", contentObj);
      row->Add<Rect>();
      row->Add<Image>();
      row->Add<LayoutElement>()->preferredHeight = 200;
      auto b = row->Add<Button>();
      *b->onClick += [this] { ++clicks; };
    }
    scroll->content = content;
    Step();
  }
  Ref<ScrollView> scroll;
  Ref<Rect> content;
  int clicks = 0;
};

TEST_F(ScrollViewTest, HangsFromTheTopAndReportsNormalisedPosition) {
  EXPECT_NEAR(content->Size().y, 2000, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
  std::vector<float> seen;
  scroll->onValueChanged += [&](Vec2 v) { seen.push_back(v.y); };
  scroll->SetVerticalNormalizedPosition(0);
  // At the bottom the content has moved up by what was hidden: its y grows as the list advances.
  EXPECT_NEAR(content->AnchoredPosition().y, 1400, 1e-2);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 700, 1e-2);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.5f, 1e-3);
}

TEST_F(ScrollViewTest, DragCancelsTheRowsClickAndElasticEdgesBounceBack) {
  // A drag up moves the content up by as much, and the row under the finger does not click.
  Drag({540, 900}, {540, 1200}, 10);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->AnchoredPosition().y, 250);
  // A tap still clicks, and stops the list.
  Step(120);
  Tap({540, 900});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroll->Velocity(), Vec2(0));

  // Pulled down past the top, it follows less than the finger, then settles back inside.
  scroll->SetVerticalNormalizedPosition(1);
  Down({540, 900});
  for (int i = 1; i <= 10; ++i) Move({540, 900.0f - 40.0f * static_cast<float>(i)});
  float pulled = -content->AnchoredPosition().y;
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 400);
  Up({540, 500});
  Step(90);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3);

  // Clamped movement never leaves the limits.
  scroll->movementType = MovementType::Clamped;
  Drag({540, 900}, {540, 500}, 8);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
}

TEST_F(ScrollViewTest, InertiaDeceleratesByTheShareKeptPerSecond) {
  scroll->movementType = MovementType::Unrestricted;
  scroll->decelerationRate = 0.5f;
  scroll->SetVelocity({0, 1000});
  StepSeconds(1.0);
  EXPECT_NEAR(scroll->Velocity().y, 500, 15);
  scroll->Stop();
  float y = content->AnchoredPosition().y;
  Step(10);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, y);
  // The drag-start position is writable: moving it shifts the rest of the drag.
  Down({540, 900});
  Move({540, 950});
  Move({540, 1000});
  scroll->dragStartContentPosition += Vec2(0, 300);
  Move({540, 1010});
  // The drag began at 950, where the finger passed the threshold.
  EXPECT_NEAR(content->AnchoredPosition().y, y + 300 + 60, 1e-2);
  Up({540, 1010});
}

class InputFieldTest : public testing::UiTest {};

TEST_F(InputFieldTest, TypingLimitContentTypesSubmitAndCancel) {
  auto o = Box("Field", root, {540, 960}, {600, 120});
  auto field = o->Add<InputField>();
  auto textObj = Object::Create("Text", o);
  textObj->Add<Rect>()->Fill();
  field->textComponent = textObj->Add<Text>();
  field->characterLimit = 5;
  std::vector<std::string> changes, submits;
  int cancels = 0;
  field->onValueChanged += [&](const std::string& s) { changes.push_back(s); };
  field->onSubmit += [&](const std::string& s) { submits.push_back(s); };
  field->onEditCancelled += [&] { ++cancels; };

  Tap({540, 960});
  ASSERT_TRUE(field->IsEditing());
  Type("héllo wörld");
  Step();
  EXPECT_EQ(field->GetText(), "héllo");  // five code points, not bytes
  input.Feed({.kind = InputEventKind::KeyDown, .key = Key::Backspace});
  input.Feed({.kind = InputEventKind::KeyDown, .key = Key::Backspace});
  Step();
  EXPECT_EQ(field->GetText(), "hél");
  EXPECT_EQ(field->CaretPosition(), 3);
  Key(Key::Enter);
  Step();
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(submits, (std::vector<std::string>{"hél"}));

  // The back key restores the text from before the edit, and is not heard as "back" by the page.
  int backs = 0;
  ui.onBack += [&] { ++backs; };
  Tap({540, 960});
  Type("xy");
  Step();
  EXPECT_EQ(field->GetText(), "hélxy");
  Key(Key::Back);
  Step();
  EXPECT_EQ(field->GetText(), "hél");
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(backs, 0);

  // Setting the text from code raises the change event; the limit applies.
  changes.clear();
  field->SetText("1234567");
  EXPECT_EQ(changes, (std::vector<std::string>{"12345"}));

  field->SetText("");
  field->contentType = ContentType::Integer;
  Tap({540, 960});
  Type("-4a2-");
  Step();
  EXPECT_EQ(field->GetText(), "-42");
  field->EndEdit();

  field->SetText("");
  field->contentType = ContentType::Password;
  Tap({540, 960});
  Type("abc");
  Step();
  EXPECT_EQ(field->GetText(), "abc");
  EXPECT_EQ(field->textComponent->GetText(), "\u2022\u2022\u2022");
  // A press elsewhere ends the edit.
  Tap({100, 100});
  EXPECT_FALSE(field->IsEditing());
}

class ToggleSliderTest : public testing::UiTest {};

TEST_F(ToggleSliderTest, ToggleGroupKeepsOneOnAndSliderClamps) {
  auto group = root->Add<ToggleGroup>();
  std::vector<Ref<Toggle>> toggles;
  for (int i = 0; i < 3; ++i) {
    auto t = Box("Tab", root, {200.0f + 300.0f * static_cast<float>(i), 200}, {200, 120})->Add<Toggle>();
    t->SetGroup(group);
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  Tap({800, 200});
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  Tap({800, 200});  // the only one on stays on
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(group->ActiveToggle(), toggles[2]);

  auto track = Box("Slider", root, {540, 960}, {1000, 60});
  auto slider = track->Add<Slider>();
  auto fill = Box("Fill", track, {0, 0}, {0, 0})->Get<Rect>();
  slider->fillRect = fill;
  float heard = -1;
  slider->onValueChanged += [&](float v) { heard = v; };
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  Drag({290, 960}, {40, 960}, 4);  // from a quarter of the track to past its start
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_FLOAT_EQ(heard, 0);
  Tap({790, 960});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3);
  Step();
  EXPECT_NEAR(fill->Size().x, 750, 1e-2);
}

}  // namespace
}  // namespace dravik::ui
